#include "annexes_ui/frm_anexo_va.h"

#include "annexes/dm_anexo_va.h"
#include "annexes_ui/frm_define_anexo_v.h"
#include "data/dm.h"
#include "data_ui/frm_define_assina.h"
#include "platform/report/format.h"
#include "platform/widgets/larguras_colunas.h"
#include "shell/formatacao.h"
#include "shell/mensagens.h"

#include <algorithm>
#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velta {

namespace {

const char* const kMeses[] = {"JANEIRO",  "FEVEREIRO", "MARÇO",    "ABRIL",
                              "MAIO",     "JUNHO",     "JULHO",    "AGOSTO",
                              "SETEMBRO", "OUTUBRO ",  "NOVEMBRO", "DEZEMBRO"};
const char* const kAnexos[][2] = {{"Anexo V - A", "ANEXOVA"},
                                  {"Anexo VI - A", "ANEXOVIA"},
                                  {"Anexo VII - A", "ANEXOVIIA"},
                                  {"Anexo VIII - A", "ANEXOVIIIA"}};
const QColor kCinza(225, 225, 225);
const int kValorMDE = 4;

QString valor(Currency v)
{
    return report::formatNumber(Value(v), QStringLiteral("###,###,###,###,#0.00"));
}

} // namespace

TFrmAnexoVA::TFrmAnexoVA(Tdm& dm, QWidget* parent)
    : TForm(parent), m_dm(dm), _DMAnexoVA(std::make_unique<TDMAnexoVA>(dm))
{
    setObjectName(QStringLiteral("FrmAnexoVA"));
    setWindowTitle(QStringLiteral("Anexos Educacao MDE para os Relatórios"));
    CbMes = new QComboBox(this);
    for (int i = 0; i < 12; ++i)
        CbMes->addItem(QString::fromUtf8(kMeses[i]), QString::number(i + 1));
    CbMes->setCurrentIndex(-1);
    CbAnexo = new QComboBox(this);
    for (const auto& a : kAnexos)
        CbAnexo->addItem(QString::fromUtf8(a[0]), QString::fromLatin1(a[1]));
    CbAnexo->setCurrentIndex(-1);
    LarguraPeloConteudo(*CbMes);
    LarguraPeloConteudo(*CbAnexo);
    grade = new QTableWidget(0, 5, this);
    grade->setHorizontalHeaderLabels({QStringLiteral("Descrições"), QStringLiteral("Fundamentos"),
                                      QStringLiteral("%"), QStringLiteral("Valor Arrecadações"),
                                      QStringLiteral("Valor MDE")});
    for (const auto& [coluna, largura] :
         std::vector<std::pair<int, int>>{{0, 400}, {1, 200}, {3, 110}, {4, 87}})
        grade->setColumnWidth(coluna, largura);
    btnAssinaturas = new QPushButton(QStringLiteral(" Assinaturas"), this);
    btnDefinicoes = new QPushButton(QStringLiteral("Definições"), this);
    btnGravar = new QPushButton(QStringLiteral("Gravar"), this);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnImprimir = new QPushButton(QStringLiteral("Imprimir"), this);

    auto* escolha = new QHBoxLayout;
    escolha->addWidget(new QLabel(QStringLiteral("Mês:"), this));
    escolha->addWidget(CbMes);
    escolha->addWidget(new QLabel(QStringLiteral("Anexo:"), this));
    escolha->addWidget(CbAnexo);
    escolha->addStretch(1);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b :
         {btnAssinaturas, btnDefinicoes, btnGravar, btnCancelar, btnImprimir, btnFechar})
        botoes->addWidget(b);
    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(escolha);
    tudo->addWidget(grade, 1);
    tudo->addLayout(botoes);
    resize(950, 560);
    habilita(false);

    connect(CbMes, &QComboBox::activated, this, &TFrmAnexoVA::Escolheu);
    connect(CbAnexo, &QComboBox::activated, this, &TFrmAnexoVA::Escolheu);
    connect(btnGravar, &QPushButton::clicked, this, &TFrmAnexoVA::Gravar);
    connect(btnCancelar, &QPushButton::clicked, this, &TFrmAnexoVA::Cancelar);
    connect(btnImprimir, &QPushButton::clicked, this, &TFrmAnexoVA::Imprimir);
    connect(btnFechar, &QPushButton::clicked, this, [this] {
        Cancelar();
        close();
    });
    connect(btnAssinaturas, &QPushButton::clicked, this, [this] {
        TFDefineAssina assina(m_dm, this);
        assina.dados().VarCodEMP = entidade;
        assina.exec();
    });
    connect(btnDefinicoes, &QPushButton::clicked, this, [this] {
        TFDefineAnexoV definicoes(m_dm, modulo(), this);
        definicoes.cod_emp = entidade;
        definicoes.exec();
    });
    connect(grade, &QTableWidget::cellChanged, this, [this](int linha, int coluna) {
        if (coluna != kValorMDE || linha >= static_cast<int>(modulo().CDS.size()))
            return;
        const auto v = Currency::parse(
            grade->item(linha, coluna)->text().remove(QLatin1Char('.')).replace(u',', u'.'));
        if (v)
            modulo().CDS[static_cast<std::size_t>(linha)].VALOR_MDE = *v;
        const QSignalBlocker bloqueio(grade);
        grade->item(linha, coluna)
            ->setText(valor(modulo().CDS[static_cast<std::size_t>(linha)].VALOR_MDE));
    });
}

TFrmAnexoVA::~TFrmAnexoVA() = default;

QString TFrmAnexoVA::mesTexto() const
{
    return CbMes->currentText();
}

void TFrmAnexoVA::habilita(bool linhas)
{
    for (QWidget* w : std::initializer_list<QWidget*>{btnImprimir, btnGravar, btnCancelar, grade})
        w->setEnabled(linhas);
    QPalette p = grade->palette();
    p.setColor(QPalette::Base, linhas ? palette().color(QPalette::Window) : kCinza);
    grade->setPalette(p);
}

void TFrmAnexoVA::mostraLinhas()
{
    const QSignalBlocker bloqueio(grade);
    const auto& linhas = modulo().CDS;
    grade->setRowCount(static_cast<int>(linhas.size()));
    for (int i = 0; i < static_cast<int>(linhas.size()); ++i) {
        const LinhaValoresEdu& l = linhas[static_cast<std::size_t>(i)];
        const QString textos[] = {l.DESCRICAO, l.FUNDAMENTO, l.PORCENTAGEM,
                                  valor(l.VALOR_ARRECADADO), valor(l.VALOR_MDE)};
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(textos[c]);
            if (c != kValorMDE)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            grade->setItem(i, c, item);
        }
    }
    habilita(!linhas.empty());
}

void TFrmAnexoVA::Escolheu()
{
    if (CbMes->currentIndex() < 0 || CbAnexo->currentIndex() < 0) {
        modulo().Fecha();
        mostraLinhas();
        return;
    }
    const QString mes = CbMes->currentData().toString();
    const QString chave = CbAnexo->currentData().toString();
    TDMAnexoVA& m = modulo();
    switch (CbAnexo->currentIndex()) {
    case 0:
        m.TrocaSQL = [&m](const QString& x) { return m.AnexoVA(x); };
        break;
    case 1:
        m.TrocaSQL = [&m](const QString& x) { return m.AnexoVIA(x); };
        break;
    case 2:
        m.TrocaSQL = [&m](const QString& x) { return m.AnexoVIIA(x); };
        break;
    default:
        m.TrocaSQL = [&m](const QString& x) { return m.AnexoVIIIA(x); };
    }
    m.cod_emp = entidade;
    QString opcao = QStringLiteral("RECALCULAR");
    if (m._VerificaMes(mes, chave) &&
        MensagemComTitulo(QStringLiteral(" Informe "),
                          QStringLiteral("O mês ") + mesTexto() +
                              QStringLiteral(" já foi preenchido ") + QStringLiteral("\r") +
                              QStringLiteral(" Pressione \"sim\" para Exibir, e \"não\" para "
                                             "apagar o valores e preencher novamente. "),
                          TipoMensagem::Confirmacao, Botao::Sim | Botao::Nao,
                          Botao::Sim) == Botao::Sim)
        opcao = QStringLiteral("EXIBIR");
    m._CarregarValores(mes, opcao, chave);
    mostraLinhas();
}

void TFrmAnexoVA::Gravar()
{
    if (modulo()._MDEVazio() &&
        MensagemComTitulo(QStringLiteral("Atenção!"),
                          QStringLiteral("Atenção, alguns valores MDE ficaram vazios, deseja "
                                         "gravar mesmo assim? "),
                          TipoMensagem::Aviso, Botao::Sim | Botao::Nao, Botao::Nao) != Botao::Sim)
        return;
    if (modulo()._Gravar(CbMes->currentData().toString(), CbAnexo->currentData().toString())) {
        MensagemComTitulo(QStringLiteral("Atenção!"),
                          QStringLiteral("Mês: ") + mesTexto() +
                              QStringLiteral(" Registrado corretamente. "),
                          TipoMensagem::Informacao, Botao::OK, Botao::OK);
        mostraLinhas();
    } else {
        MensagemComTitulo(QStringLiteral("Atenção"),
                          QStringLiteral("Ocorreram erros e o mês ") + mesTexto() +
                              QStringLiteral(" não foi registrado. "),
                          TipoMensagem::Informacao, Botao::OK, Botao::OK);
    }
}

void TFrmAnexoVA::Cancelar()
{
    if (m_dm.EmTransacao())
        m_dm.ConcluiTransacao(false);
    modulo().Fecha();
    CbMes->setCurrentIndex(-1);
    CbAnexo->setCurrentIndex(-1);
    mostraLinhas();
}

void TFrmAnexoVA::Imprimir()
{
    modulo().Imprime();
}

} // namespace velta
