#include "platform/widgets/form_base.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace velta {

namespace {

QFrame* painel(QWidget* pai, const QString& nome)
{
    auto* p = new QFrame(pai);
    p->setObjectName(nome);
    return p;
}

TRzBitBtn* botaoEmPainel(QWidget* pai, QHBoxLayout* linha, const QString& nome,
                         const QString& texto)
{
    QFrame* p = painel(pai, QStringLiteral("pn") + nome.mid(3));
    auto* dentro = new QHBoxLayout(p);
    dentro->setContentsMargins(0, 0, 0, 0);
    auto* botao = new TRzBitBtn(texto, p);
    botao->setObjectName(nome);
    dentro->addWidget(botao);
    linha->addWidget(p);
    return botao;
}

} // namespace

PainelTitulo::PainelTitulo(const QString& texto, QWidget* parent) : QLabel(texto, parent)
{
    QFont fonte = font();
    fonte.setBold(true);
    fonte.setPointSizeF(fonte.pointSizeF() * 1.2);
    setFont(fonte);
    setMinimumHeight(32);
    setIndent(8);
    QPalette paleta = palette();
    paleta.setColor(QPalette::WindowText, Qt::white);
    setPalette(paleta);
}

void PainelTitulo::paintEvent(QPaintEvent* evento)
{
    {
        QPainter pintor(this);
        QLinearGradient degrade(rect().topLeft(), rect().topRight());
        degrade.setColorAt(0, QColor(0, 51, 102));
        degrade.setColorAt(1, QColor(102, 153, 204));
        pintor.fillRect(rect(), degrade);
    }
    QLabel::paintEvent(evento);
}

TFormBase::TFormBase(QWidget* parent) : TForm(parent)
{
    setWindowTitle(QStringLiteral("Contas"));

    PnTitulo = new PainelTitulo(windowTitle(), this);
    PnTitulo->setObjectName(QStringLiteral("PnTitulo"));

    PnInc = painel(this, QStringLiteral("PnInc"));
    auto* comandos = new QHBoxLayout(PnInc);
    BtnIncluir =
        botaoEmPainel(PnInc, comandos, QStringLiteral("BtnIncluir"), QStringLiteral("&Inserir"));
    BtnAlterar =
        botaoEmPainel(PnInc, comandos, QStringLiteral("BtnAlterar"), QStringLiteral("&Alterar"));
    BtnExcluir =
        botaoEmPainel(PnInc, comandos, QStringLiteral("BtnExcluir"), QStringLiteral("&Excluir"));
    BtnLocalizar = botaoEmPainel(PnInc, comandos, QStringLiteral("BtnLocalizar"),
                                 QStringLiteral("&Localizar"));
    BtnImprimir =
        botaoEmPainel(PnInc, comandos, QStringLiteral("BtnImprimir"), QStringLiteral("Im&primir"));
    comandos->addStretch();

    PnConteudo = painel(this, QStringLiteral("PnConteudo"));

    PnConf = painel(this, QStringLiteral("PnConf"));
    auto* rodape = new QHBoxLayout(PnConf);
    rodape->addStretch();
    pnButton = painel(PnConf, QStringLiteral("pnButton"));
    auto* confirma = new QHBoxLayout(pnButton);
    confirma->setContentsMargins(0, 0, 0, 0);
    BtnOk = new TRzBitBtn(QStringLiteral("&Confirmar"), pnButton);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnCancel = new TRzBitBtn(QStringLiteral("Cancela&r"), pnButton);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    confirma->addWidget(BtnOk);
    confirma->addWidget(BtnCancel);
    rodape->addWidget(pnButton);
    pnlBtnSair = painel(PnConf, QStringLiteral("pnlBtnSair"));
    auto* sair = new QHBoxLayout(pnlBtnSair);
    sair->setContentsMargins(0, 0, 0, 0);
    BtnSair = new TRzBitBtn(QStringLiteral("Sair (Esc)"), pnlBtnSair);
    BtnSair->setObjectName(QStringLiteral("BtnSair"));
    sair->addWidget(BtnSair);
    rodape->addWidget(pnlBtnSair);
    pnlBtnSair->hide();
    connect(BtnSair, &QPushButton::clicked, this, &TFormBase::BtnSairClick);

    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->addWidget(PnTitulo);
    coluna->addWidget(PnInc);
    coluna->addWidget(PnConteudo, 1);
    coluna->addWidget(PnConf);
}

void TFormBase::BtnSairClick()
{
    reject();
}

} // namespace velta
