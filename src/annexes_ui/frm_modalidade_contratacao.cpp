#include "annexes_ui/frm_modalidade_contratacao.h"

#include "annexes_ui/frm_localiza_despesa.h"
#include "data/dm.h"
#include "platform/core/currency.h"
#include "platform/widgets/larguras_colunas.h"
#include "shell/app_exception.h"
#include "shell/mensagens.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace velta {

namespace {

QString dinheiro(const Currency& c)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(c.toDouble(), 'f', 2);
}

Currency leDinheiro(const QString& texto)
{
    QString t = texto.trimmed();
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return Currency::parse(t).value_or(Currency());
}

QLineEdit* edit(const QString& nome, int tamanho)
{
    auto* e = new QLineEdit;
    e->setObjectName(nome);
    e->setMaxLength(tamanho);
    return e;
}

QPushButton* botao(const QString& texto, const QString& nome)
{
    auto* b = new QPushButton(texto);
    b->setObjectName(nome);
    return b;
}

} // namespace

TFrmModalidadeContratacao::TFrmModalidadeContratacao(Tdm& dm, QWidget* parent)
    : TForm(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("FrmModalidadeContratacao"));
    setWindowTitle(QStringLiteral("Despesas por Modalidade de Contratação"));
    montaTela();
}

void TFrmModalidadeContratacao::montaTela()
{
    Grade = new QTableWidget(0, 8, this);
    Grade->setObjectName(QStringLiteral("Grade"));
    Grade->setHorizontalHeaderLabels({QStringLiteral("Emp"), QStringLiteral("Poder"),
                                      QStringLiteral("Órgão"), QStringLiteral("Unid"),
                                      QStringLiteral("Seq."), QStringLiteral("Exerc"),
                                      QStringLiteral("Valor Liq"), QStringLiteral("Valor Pag")});
    Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grade->setSelectionMode(QAbstractItemView::SingleSelection);
    Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grade->verticalHeader()->hide();
    Grade->setWordWrap(false);
    LargurasPeloConteudo(*Grade);

    ComboEmp = new QComboBox;
    ComboEmp->setObjectName(QStringLiteral("ComboEmp"));
    EdExercicio = edit(QStringLiteral("EdExercicio"), 4);
    EdPoder = edit(QStringLiteral("EdPoder"), 2);
    EdOrgao = edit(QStringLiteral("EdOrgao"), 3);
    EdUnidade = edit(QStringLiteral("EdUnidade"), 2);
    ComboSeq = new QComboBox;
    ComboSeq->setObjectName(QStringLiteral("ComboSeq"));
    ComboSeq->addItems(TdmModalidadeContratacao::ListaModalidades());
    ComboSeq->setCurrentIndex(-1);
    EdValorLiq = edit(QStringLiteral("EdValorLiq"), 20);
    EdValorPag = edit(QStringLiteral("EdValorPag"), 20);
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Entidade"), ComboEmp);
    campos->addRow(QStringLiteral("Exercício"), EdExercicio);
    const auto comPesquisa = [](QLineEdit* e, QToolButton*& b, const char* nome) {
        b = new QToolButton;
        b->setObjectName(QLatin1String(nome));
        b->setText(QStringLiteral("..."));
        b->setToolTip(QStringLiteral("Consulta tabela de Poder/Orgão"));
        b->setEnabled(false);
        auto* linha = new QHBoxLayout;
        linha->addWidget(e);
        linha->addWidget(b);
        linha->addStretch();
        return linha;
    };
    campos->addRow(QStringLiteral("Poder"), comPesquisa(EdPoder, btnpesqPoder, "btnpesqPoder"));
    campos->addRow(QStringLiteral("Órgão"), comPesquisa(EdOrgao, SpeedButton1, "SpeedButton1"));
    campos->addRow(QStringLiteral("Unidade"), comPesquisa(EdUnidade, SpeedButton2, "SpeedButton2"));
    campos->addRow(QStringLiteral("Modalidade"), ComboSeq);
    campos->addRow(QStringLiteral("Valor Liquidado"), EdValorLiq);
    campos->addRow(QStringLiteral("Valor Pago"), EdValorPag);

    BtnIncluir = botao(QStringLiteral("Incluir"), QStringLiteral("BtnIncluir"));
    BtnAlterar = botao(QStringLiteral("Alterar"), QStringLiteral("BtnAlterar"));
    BtnExcluir = botao(QStringLiteral("Excluir"), QStringLiteral("BtnExcluir"));
    BtnConfirma = botao(QStringLiteral("Confirmar"), QStringLiteral("BtnConfirma"));
    BtnFechar = botao(QStringLiteral("Fechar"), QStringLiteral("BtnFechar"));
    BtnImprime = botao(QStringLiteral("Imprimir"), QStringLiteral("BtnImprime"));
    BtnConfirma->setEnabled(false);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {BtnIncluir, BtnAlterar, BtnExcluir, BtnConfirma, BtnFechar, BtnImprime})
        botoes->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Grade, 1);
    layout->addLayout(campos);
    layout->addLayout(botoes);
    resize(760, 560);

    const auto liga = [this](QPushButton* b, void (TFrmModalidadeContratacao::*f)()) {
        connect(b, &QPushButton::clicked, this,
                [this, f] { ExecutaComTratador([this, f] { (this->*f)(); }); });
    };
    liga(BtnIncluir, &TFrmModalidadeContratacao::BtnIncluirClick);
    liga(BtnAlterar, &TFrmModalidadeContratacao::BtnAlterarClick);
    liga(BtnExcluir, &TFrmModalidadeContratacao::BtnExcluirClick);
    liga(BtnConfirma, &TFrmModalidadeContratacao::BtnConfirmaClick);
    liga(BtnFechar, &TFrmModalidadeContratacao::BtnFecharClick);
    liga(BtnImprime, &TFrmModalidadeContratacao::BtnImprimeClick);
    const auto pesquisa = [this](QToolButton* b, QLineEdit* e, const char* campo) {
        connect(b, &QToolButton::clicked, this, [this, e, campo] {
            ExecutaComTratador([this, e, campo] { botao_pesquisa(e, QLatin1String(campo)); });
        });
    };
    pesquisa(btnpesqPoder, EdPoder, "PODER");
    pesquisa(SpeedButton1, EdOrgao, "ORGAO");
    pesquisa(SpeedButton2, EdUnidade, "UNIDADE");
    connect(Grade, &QTableWidget::currentCellChanged, this, [this] {
        if (!m_editando)
            mostraAtual();
    });
}

void TFrmModalidadeContratacao::showEvent(QShowEvent* evento)
{
    TForm::showEvent(evento);
    if (m_mostrada)
        return;
    m_mostrada = true;
    ExecutaComTratador([this] { FormShow(); });
}

void TFrmModalidadeContratacao::FormShow()
{
    ComboEmp->clear();
    Tdm& dm = m_dm.dmCompartilhado();
    dm.CdsEntidade.close();
    dm.CdsEntidade.open();
    for (dm.CdsEntidade.first(); !dm.CdsEntidade.eof(); dm.CdsEntidade.next()) {
        const int empresa = dm.CdsEntidade.fieldByName(QStringLiteral("EMPRESA")).asInteger();
        ComboEmp->addItem(QStringLiteral("%1 - %2")
                              .arg(empresa, 4, 10, QLatin1Char('0'))
                              .arg(dm.CdsEntidade.fieldByName(QStringLiteral("NOME")).asString()),
                          empresa);
    }
    BtnFechar->setEnabled(true);
    recarrega();
}

void TFrmModalidadeContratacao::recarrega()
{
    m_registros = m_dm.Registros();
    Grade->setRowCount(static_cast<int>(m_registros.size()));
    for (int i = 0; i < Grade->rowCount(); ++i) {
        const RegistroModalidade& r = m_registros[static_cast<std::size_t>(i)];
        const QStringList textos{QString::number(r.empresa),
                                 r.poder,
                                 r.orgao,
                                 r.unidade,
                                 r.sequencia,
                                 r.exercicio,
                                 dinheiro(r.valorLiq),
                                 dinheiro(r.valorPag)};
        for (int c = 0; c < textos.size(); ++c)
            Grade->setItem(i, c, new QTableWidgetItem(textos[c]));
    }
    if (Grade->rowCount() > 0)
        Grade->setCurrentCell(0, 0);
    mostraAtual();
}

void TFrmModalidadeContratacao::mostraAtual()
{
    const int i = Grade->currentRow();
    if (i < 0 || i >= static_cast<int>(m_registros.size()))
        return;
    const RegistroModalidade& r = m_registros[static_cast<std::size_t>(i)];
    ComboEmp->setCurrentIndex(ComboEmp->findData(r.empresa));
    EdExercicio->setText(r.exercicio);
    EdPoder->setText(r.poder);
    EdOrgao->setText(r.orgao);
    EdUnidade->setText(r.unidade);
    int seq = -1;
    for (int k = 0; k < ComboSeq->count(); ++k)
        if (ComboSeq->itemText(k).startsWith(r.sequencia))
            seq = k;
    ComboSeq->setCurrentIndex(seq);
    EdValorLiq->setText(dinheiro(r.valorLiq));
    EdValorPag->setText(dinheiro(r.valorPag));
}

void TFrmModalidadeContratacao::modoEdicao(bool editando, bool chaves)
{
    m_editando = editando;
    BtnIncluir->setEnabled(!editando);
    BtnAlterar->setEnabled(!editando);
    BtnConfirma->setEnabled(editando);
    BtnFechar->setText(editando ? QStringLiteral("Cancelar") : QStringLiteral("Fechar"));
    for (QWidget* w : std::initializer_list<QWidget*>{ComboEmp, EdExercicio, EdPoder, EdOrgao,
                                                      EdUnidade, ComboSeq})
        w->setEnabled(chaves);
    // the key of a record being entered
    for (QToolButton* b : {btnpesqPoder, SpeedButton1, SpeedButton2})
        b->setEnabled(editando && chaves);
}

void TFrmModalidadeContratacao::botao_pesquisa(QLineEdit* edit, const QString& campo)
{
    if (!m_editando || !edit->isEnabled())
        return;
    const std::optional<QString> escolhido = LocalizaUnidadeDespesa(
        m_dm.dmCompartilhado(), this, campo, EdPoder->text().trimmed(), EdOrgao->text().trimmed());
    if (escolhido)
        edit->setText(escolhido->trimmed());
    edit->setFocus();
}

RegistroModalidade TFrmModalidadeContratacao::doFormulario() const
{
    RegistroModalidade r;
    r.empresa = ComboEmp->currentIndex() < 0 ? 0 : ComboEmp->currentData().toInt();
    r.exercicio = EdExercicio->text().trimmed();
    r.poder = EdPoder->text().trimmed();
    r.orgao = EdOrgao->text().trimmed();
    r.unidade = EdUnidade->text().trimmed();
    r.sequencia = ComboSeq->currentText().left(3);
    r.valorLiq = leDinheiro(EdValorLiq->text());
    r.valorPag = leDinheiro(EdValorPag->text());
    return r;
}

void TFrmModalidadeContratacao::BtnIncluirClick()
{
    m_original.reset();
    modoEdicao(true, true);
    ComboEmp->setCurrentIndex(-1);
    for (QLineEdit* e : {EdExercicio, EdPoder, EdOrgao, EdUnidade, EdValorLiq, EdValorPag})
        e->clear();
    ComboSeq->setCurrentIndex(-1);
    ComboEmp->setFocus();
}

void TFrmModalidadeContratacao::BtnAlterarClick()
{
    const int i = Grade->currentRow();
    if (i < 0 || i >= static_cast<int>(m_registros.size())) {
        Mensagem(QStringLiteral("Não há Registros para Alterar!"), TipoMensagem::Aviso);
        return;
    }
    m_original = m_registros[static_cast<std::size_t>(i)];
    modoEdicao(true, false);
    EdValorLiq->setFocus();
}

void TFrmModalidadeContratacao::BtnConfirmaClick()
{
    const RegistroModalidade r = doFormulario();
    const std::pair<QWidget*, QString> ordem[] = {
        {ComboEmp, r.empresa > 0 ? QString() : QStringLiteral("x")},
        {EdExercicio, r.exercicio},
        {EdPoder, r.poder},
        {EdOrgao, r.orgao},
        {EdUnidade, r.unidade},
        {ComboSeq, r.sequencia}};
    const QString faltando = TdmModalidadeContratacao::CampoFaltando(r);
    if (!faltando.isEmpty()) {
        Mensagem(faltando, TipoMensagem::Aviso);
        for (const auto& [controle, valor] : ordem)
            if (valor.trimmed().isEmpty()) {
                controle->setFocus();
                break;
            }
        return;
    }
    try {
        m_dm.Grava(r, m_original ? &*m_original : nullptr);
    } catch (const std::exception&) {
        // nothing was kept: the record stays on the screen to confirm again
        MensagemComTitulo(QStringLiteral("Erro"), QStringLiteral("Erro ao Gravar o Registro!"),
                          TipoMensagem::Erro);
        return;
    }
    modoEdicao(false, true);
    m_original.reset();
    recarrega();
}

void TFrmModalidadeContratacao::BtnExcluirClick()
{
    const int i = Grade->currentRow();
    if (i < 0 || i >= static_cast<int>(m_registros.size())) {
        Mensagem(QStringLiteral("Não há Registros para Excluir!"), TipoMensagem::Aviso);
        return;
    }
    if (Mensagem(QStringLiteral("Deseja realmente Excluir o Registro?"), TipoMensagem::Confirmacao,
                 Botao::Sim | Botao::Nao, Botao::Nao) != Botao::Sim)
        return;
    try {
        m_dm.Exclui(m_registros[static_cast<std::size_t>(i)]);
    } catch (const std::exception&) {
        MensagemComTitulo(QStringLiteral("Erro"), QStringLiteral("Erro ao Excluir o Registro!"),
                          TipoMensagem::Erro);
        return;
    }
    recarrega();
}

void TFrmModalidadeContratacao::BtnFecharClick()
{
    if (m_editando) {
        modoEdicao(false, true);
        m_original.reset();
        mostraAtual();
        return;
    }
    close();
}

void TFrmModalidadeContratacao::BtnImprimeClick()
{
    TdmModalidadeContratacao q(m_dm.dmCompartilhado());
    q.Ano = Ano;
    q.Entidade = Entidade;
    q.Secretaria = Secretaria;
    q.ArquivoSaida = ArquivoSaida;
    q.Imprime();
}

} // namespace velta
