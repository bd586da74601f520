#include "statements_ui/frm_balco.h"

#include "data/dm.h"
#include "platform/dataset/field.h"
#include "shell/mensagens.h"
#include "shell/utilitarios.h"
#include "statements_ui/frm_imprime_plano.h"
#include "statements_ui/frm_localiza_balco.h"
#include "statements_ui/grade_consulta.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace velta {

namespace {

void opcoes(QComboBox* combo, const std::vector<std::pair<const char*, const char*>>& itens)
{
    for (const auto& [texto, valor] : itens)
        combo->addItem(QString::fromUtf8(texto), QString::fromLatin1(valor));
}

void escolhe(QComboBox* combo, const QString& valor)
{
    const int i = combo->findData(valor);
    combo->setCurrentIndex(i);
}

QString valorDe(const QComboBox* combo)
{
    return combo->currentData().toString();
}

// Analytic accounts on one colour, title accounts on another; the selected
// row navy with white text.
CoresConsulta coresDoPlano()
{
    CoresConsulta c;
    c.selecionada = CorDaSuite(0x800000);
    c.textoSelecionado = Qt::white;
    c.fundo = [](ClientDataSet& d) {
        return d.fieldByName(QStringLiteral("TIPO")).asString() == u"S" ? CorDaSuite(0x9CDEF7)
                                                                        : CorDaSuite(0xE6EFEF);
    };
    return c;
}

void aviso(const QString& texto)
{
    MensagemComTitulo(QStringLiteral("Atenção"), texto, TipoMensagem::Aviso);
}

} // namespace

TFrmBalco::TFrmBalco(Tdm& dm, QWidget* parent) : TForm(parent), m_dm(dm), m_plano(dm)
{
    setObjectName(QStringLiteral("FrmBalco"));
    setWindowTitle(QStringLiteral("Diário Razão (") + VersaoExe() + u')');
    auto* layout = new QVBoxLayout(this);
    PnTitulo = new QLabel(QStringLiteral("   CADASTRO DE PLANO DE CONTAS"), this);
    PnTitulo->setObjectName(QStringLiteral("PnTitulo"));
    layout->addWidget(PnTitulo);
    Grade = CriaGradeConsulta(
        m_dm.cdsConpla,
        {{QStringLiteral("BALCO"), QStringLiteral("Conta Contábil")},
         {QStringLiteral("TITCO"), QStringLiteral("Descrição")},
         {QStringLiteral("TIPO"), QStringLiteral("Tipo")},
         {QStringLiteral("GRUPO"), QStringLiteral("Sistema")},
         {QStringLiteral("D_C"), QStringLiteral("Origem")},
         {QStringLiteral("IDENTIFICADOR_SUP_FINAN"), QStringLiteral("Identificador")},
         {QStringLiteral("ESPECIFIC"), QStringLiteral("Detalhamento")},
         {QStringLiteral("ENCERRA"), QStringLiteral("Encerra")},
         {QStringLiteral("INVERTE_SALDO"), QStringLiteral("Inverte Saldo")}},
        this, QStringLiteral("Grade"), coresDoPlano(), [](ClientDataSet& c) {
            const QString balco = c.fieldByName(QStringLiteral("BALCO")).asString();
            const QString classe = balco.left(1);
            if (classe == u"2")
                return QColor(Qt::darkGreen);
            if (classe == u"3" || classe == u"6")
                return QColor(Qt::blue);
            if (classe == u"4")
                return QColor(Qt::darkCyan);
            if (classe == u"5")
                return QColor(Qt::red);
            return QColor(Qt::black);
        });
    layout->addWidget(Grade, 1);
    PNMASC = new QWidget(this);
    PNMASC->setObjectName(QStringLiteral("PNMASC"));
    auto* mascara = new QHBoxLayout(PNMASC);
    for (int i = 0; i < 12; ++i) {
        E[i] = new QLineEdit(PNMASC);
        E[i]->setObjectName(QStringLiteral("E%1").arg(i + 1));
        E[i]->setMaxLength(i < 5 ? 1 : 2);
        E[i]->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), E[i]));
        E[i]->setFixedWidth(i < 5 ? 24 : 32);
        mascara->addWidget(E[i]);
        connect(E[i], &QLineEdit::editingFinished, this, [this, i] { saiSegmento(i); });
        connect(E[i], &QLineEdit::textEdited, this, [this, i](const QString& texto) {
            if (texto.size() < E[i]->maxLength())
                return;
            for (int n = i + 1; n < 12; ++n) {
                if (E[n]->isVisibleTo(PNMASC) && E[n]->isEnabled()) {
                    E[n]->setFocus();
                    return;
                }
            }
            DBEdit2->setFocus();
        });
    }
    mascara->addStretch();
    PNMASC->hide();
    layout->addWidget(PNMASC);
    auto* campos = new QFormLayout;
    Dbcodigo = new QLineEdit(this);
    Dbcodigo->setObjectName(QStringLiteral("Dbcodigo"));
    DBEdit2 = new QLineEdit(this);
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    DBEdit2->setMaxLength(90);
    CBTIPO = new QComboBox(this);
    CBTIPO->setObjectName(QStringLiteral("CBTIPO"));
    opcoes(CBTIPO, {{"SINTÉTICA(TÍTULO)", "S"}, {"ANALÍTICA", "A"}});
    CBORIGEM = new QComboBox(this);
    CBORIGEM->setObjectName(QStringLiteral("CBORIGEM"));
    opcoes(CBORIGEM, {{"DEVEDORA", "D"}, {"CREDORA", "C"}});
    CBSISTEMA = new QComboBox(this);
    CBSISTEMA->setObjectName(QStringLiteral("CBSISTEMA"));
    opcoes(CBSISTEMA,
           {{"ORÇAMENTÁRIO", "O"}, {"PATRIMONIAL", "P"}, {"COMPENSAÇÃO", "C"}, {"", ""}});
    CBISF = new QComboBox(this);
    CBISF->setObjectName(QStringLiteral("CBISF"));
    Funcao = new QPlainTextEdit(this);
    Funcao->setObjectName(QStringLiteral("Funcao"));
    Funcao->setReadOnly(true);
    Funcao->setMaximumHeight(60);
    campos->addRow(QStringLiteral("Conta Contábil"), Dbcodigo);
    campos->addRow(QStringLiteral("Descrição"), DBEdit2);
    campos->addRow(QStringLiteral("Tipo"), CBTIPO);
    campos->addRow(QStringLiteral("Origem"), CBORIGEM);
    campos->addRow(QStringLiteral("Sistema"), CBSISTEMA);
    campos->addRow(QStringLiteral("Identificador Sup. Financeiro"), CBISF);
    campos->addRow(Funcao);
    layout->addLayout(campos);
    auto* botoes = new QHBoxLayout;
    const auto botao = [this, botoes](const char* texto, const char* nome) {
        auto* b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QLatin1String(nome));
        botoes->addWidget(b);
        return b;
    };
    BtnIncluir = botao("&Inserir", "BtnIncluir");
    BtnAlterar = botao("&Alterar", "BtnAlterar");
    BtnExcluir = botao("&Excluir", "BtnExcluir");
    BtnLocalizar = botao("&Localizar", "BtnLocalizar");
    BtnImprimir = botao("Im&primir", "BtnImprimir");
    BtnOk = botao("&Confirmar", "BtnOk");
    BtnCancel = botao("Cancela&r", "BtnCancel");
    layout->addLayout(botoes);
    connect(BtnIncluir, &QPushButton::clicked, this, &TFrmBalco::Incluir);
    connect(BtnAlterar, &QPushButton::clicked, this, &TFrmBalco::Alterar);
    connect(BtnExcluir, &QPushButton::clicked, this, &TFrmBalco::Excluir);
    connect(BtnLocalizar, &QPushButton::clicked, this, &TFrmBalco::Localizar);
    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmBalco::Imprimir);
    connect(BtnOk, &QPushButton::clicked, this, &TFrmBalco::Confirmar);
    connect(BtnCancel, &QPushButton::clicked, this, &TFrmBalco::Cancelar);
    connect(Grade, &QAbstractItemView::clicked, this, &TFrmBalco::mostraAtual);
    connect(Dbcodigo, &QLineEdit::editingFinished, this, [this] {
        const QString recusa = m_plano.VerificaCodigoAL(Dbcodigo->text().trimmed());
        if (!recusa.isEmpty()) {
            aviso(recusa);
            Dbcodigo->setFocus();
        }
    });
    connect(CBTIPO, &QComboBox::activated, this, [this] {
        const bool titulo = valorDe(CBTIPO) == u"S";
        const QString uf = m_plano.Estado();
        if (uf == u"PR" || uf == u"TO") {
            // By the account's class, as a new account of Tocantins starts.
            if (titulo) {
                CBORIGEM->setCurrentIndex(-1);
                CBSISTEMA->setCurrentIndex(-1);
                CBISF->setCurrentIndex(-1);
            } else {
                const TPlanoContas::Padroes p =
                    TPlanoContas::PadroesDaClasse(Dbcodigo->text().trimmed());
                escolhe(CBORIGEM, p.d_c);
                escolhe(CBSISTEMA, p.grupo);
            }
            if (uf == u"PR")
                return;
        }
        if (titulo) {
            CBSISTEMA->setCurrentIndex(-1);
            CBORIGEM->setCurrentIndex(-1);
            CBISF->setCurrentIndex(-1);
        }
        CBSISTEMA->setEnabled(!titulo);
        CBORIGEM->setEnabled(!titulo);
        CBISF->setEnabled(!titulo);
    });
    resize(900, 600);
}

TFrmBalco::~TFrmBalco()
{
    if (m_dm.cdsConpla.active())
        m_dm.cdsConpla.cancel();
}

void TFrmBalco::showEvent(QShowEvent* evento)
{
    TForm::showEvent(evento);
    m_dm.cdsConpla.close();
    m_dm.cdsConpla.open();
    CBISF->clear();
    opcoes(CBISF, {{"", ""}, {"FINANCEIRO", "F"}, {"PERMANENTE", "P"}});
    if (m_plano.Estado() == u"RS")
        opcoes(CBISF, {{"MISTA", "X"}});
    modoEdicao(false);
    mostraAtual();
}

void TFrmBalco::modoEdicao(bool editando)
{
    for (QWidget* w :
         std::initializer_list<QWidget*>{Dbcodigo, DBEdit2, CBTIPO, CBORIGEM, CBSISTEMA, CBISF})
        w->setEnabled(editando);
    Grade->setEnabled(!editando);
    BtnOk->setEnabled(editando);
    BtnCancel->setEnabled(editando);
    for (QPushButton* b : {BtnIncluir, BtnAlterar, BtnExcluir, BtnLocalizar, BtnImprimir})
        b->setEnabled(!editando);
}

void TFrmBalco::mostraAtual()
{
    ClientDataSet& c = m_dm.cdsConpla;
    if (!c.active() || c.isEmpty())
        return;
    const auto campo = [&c](const char* nome) {
        return c.fieldByName(QLatin1String(nome)).asString();
    };
    Dbcodigo->setText(campo("BALCO"));
    DBEdit2->setText(campo("TITCO"));
    escolhe(CBTIPO, campo("TIPO"));
    escolhe(CBORIGEM, campo("D_C"));
    escolhe(CBSISTEMA, campo("GRUPO"));
    escolhe(CBISF, campo("IDENTIFICADOR_SUP_FINAN"));
    Funcao->setPlainText(campo("FUNCAO"));
}

void TFrmBalco::Incluir()
{
    m_modo = QStringLiteral("I");
    const QString recusa = m_plano.Recusa(TPlanoContas::Operacao::Inclusao);
    if (!recusa.isEmpty()) {
        aviso(recusa);
        return;
    }
    PNMASC->show();
    Dbcodigo->setEnabled(false);
    Tfrmlocalizabalco lookup(m_dm, this);
    lookup.BtnNovo->hide();
    const QString candidatos = m_plano.FiltroCandidatos();
    if (!candidatos.isEmpty()) {
        lookup.Query1.setFilter(candidatos);
        lookup.Query1.setFiltered(true);
    }
    if (lookup.exec() != QDialog::Accepted || !lookup.Query1.active() || lookup.Query1.isEmpty()) {
        Cancelar();
        return;
    }
    const QString pai = lookup.Query1.fieldByName(QStringLiteral("BALCO")).asString().trimmed();
    const QString codigo = m_plano.ProximoCodigo(pai);
    if (codigo.isEmpty()) {
        aviso(QStringLiteral("Não há código livre sob a conta ") + pai + QStringLiteral("!"));
        Cancelar();
        return;
    }
    const TPlanoContas::Segmentos seg = TPlanoContas::SegmentosDe(pai, codigo);
    const TPlanoContas::Padroes padroes = m_plano.PadroesDaConta(pai);
    modoEdicao(true);
    m_contagem = seg.contagem;
    for (int i = 0; i < 12; ++i) {
        E[i]->setText(seg.valores[i]);
        E[i]->setVisible(i < seg.contagem && !(i == 11 && padroes.escondeE12));
        E[i]->setEnabled(!seg.fixos[i]);
    }
    ClientDataSet& c = m_dm.cdsConpla;
    c.append();
    c.fieldByName(QStringLiteral("TIPO")).setValue(QStringLiteral("A"));
    Dbcodigo->setText(codigo);
    Dbcodigo->setEnabled(false);
    DBEdit2->clear();
    escolhe(CBTIPO, QStringLiteral("A"));
    escolhe(CBORIGEM, padroes.d_c);
    escolhe(CBSISTEMA, padroes.grupo);
    if (!padroes.isf.isEmpty() && CBISF->findData(padroes.isf) < 0)
        CBISF->addItem(padroes.isf, padroes.isf);
    escolhe(CBISF, padroes.isf);
    c.fieldByName(QStringLiteral("ESPECIFIC"))
        .setValue(padroes.especific.isEmpty() ? Value() : Value(padroes.especific));
    CBISF->setEnabled(!padroes.fechaIsf);
    CBTIPO->setEnabled(!padroes.fechaTipo);
    CBSISTEMA->setEnabled(!padroes.fechaSistema);
    CBORIGEM->setEnabled(!padroes.fechaOrigem);
    DBEdit2->setFocus();
}

void TFrmBalco::saiSegmento(int i)
{
    const QString texto = E[i]->text().trimmed();
    if (i < 5)
        E[i]->setText(texto.isEmpty() ? QStringLiteral("0") : texto);
    else
        E[i]->setText(texto.rightJustified(2, u'0'));
}

QStringList TFrmBalco::segmentos() const
{
    QStringList lista;
    for (int i = 0; i < m_contagem; ++i)
        if (E[i]->isVisibleTo(PNMASC))
            lista << E[i]->text().trimmed();
    return lista;
}

void TFrmBalco::Alterar()
{
    m_modo = QStringLiteral("A");
    const QString recusa = m_plano.Recusa(TPlanoContas::Operacao::Alteracao);
    if (!recusa.isEmpty()) {
        aviso(recusa);
        return;
    }
    ClientDataSet& c = m_dm.cdsConpla;
    if (!c.active() || c.isEmpty())
        return;
    const bool padrao = c.fieldByName(QStringLiteral("USUARIO")).asString().trimmed().isEmpty();
    if (padrao)
        aviso(QStringLiteral("A conta a ser alterada é uma conta padrão do plano de contas ") +
              vSistemaTCE +
              QStringLiteral(". Portanto só será possível alterar o tipo da conta entre "
                             "\"Analitica\" ou \"Sintética\" as outras informações não poderão "
                             "sofrer alterações!"));
    c.edit();
    modoEdicao(true);
    Dbcodigo->setEnabled(false);
    if (padrao) {
        DBEdit2->setEnabled(m_plano.Estado() == u"AL");
        CBORIGEM->setEnabled(false);
    }
}

void TFrmBalco::Excluir()
{
    ClientDataSet& c = m_dm.cdsConpla;
    const QString balco =
        c.active() && !c.isEmpty() ? c.fieldByName(QStringLiteral("BALCO")).asString() : QString();
    const QString usuario = c.active() && !c.isEmpty()
                                ? c.fieldByName(QStringLiteral("USUARIO")).asString().trimmed()
                                : QString();
    const QString recusa = m_plano.Recusa(TPlanoContas::Operacao::Exclusao, balco, usuario);
    if (!recusa.isEmpty()) {
        aviso(recusa);
        return;
    }
    if (MensagemComTitulo(QStringLiteral("Confirma"), QStringLiteral("Excluir Codigo Patrimonial?"),
                          TipoMensagem::Confirmacao, Botao::OK | Botao::Cancelar,
                          Botao::Cancelar) != Botao::OK)
        return;
    const QString referencia = m_plano.VerificaExclusao(balco);
    if (!referencia.isEmpty()) {
        aviso(referencia);
        return;
    }
    c.deleteRecord();
    m_dm.AplicaNaTransacao(m_dm.cdsConpla, 0);
    mostraAtual();
}

void TFrmBalco::Localizar()
{
    Tfrmlocalizabalco lookup(m_dm, this);
    if (lookup.exec() == QDialog::Accepted && lookup.Query1.active() && !lookup.Query1.isEmpty()) {
        m_dm.cdsConpla.locate(QStringLiteral("BALCO"),
                              lookup.Query1.fieldByName(QStringLiteral("BALCO")).value());
        mostraAtual();
        SelecionaAtual(*Grade, m_dm.cdsConpla);
    }
}

void TFrmBalco::Imprimir()
{
    auto* existente = findChild<TFrmimprimeplano*>(QStringLiteral("frmimprimePlano"));
    std::unique_ptr<TFrmimprimeplano> proprio;
    if (!existente)
        proprio = std::make_unique<TFrmimprimeplano>(m_dm, this);
    (existente ? existente : proprio.get())->exec();
}

void TFrmBalco::gravaCampos()
{
    ClientDataSet& c = m_dm.cdsConpla;
    const QString balco = Dbcodigo->text().trimmed();
    const QString tipo = valorDe(CBTIPO);
    const auto grava = [&c](const char* campo, const QString& valor) {
        c.fieldByName(QLatin1String(campo)).setValue(valor.isEmpty() ? Value() : Value(valor));
    };
    grava("BALCO", balco);
    grava("TITCO", DBEdit2->text().trimmed());
    grava("TIPO", tipo);
    const bool titulo = tipo == u"S";
    grava("GRUPO", titulo ? QString() : valorDe(CBSISTEMA));
    grava("D_C", titulo ? QString() : valorDe(CBORIGEM));
    const bool semIsf = titulo || balco.startsWith(u'3') || balco.startsWith(u'4');
    grava("IDENTIFICADOR_SUP_FINAN", semIsf ? QString() : valorDe(CBISF));
    grava("USUARIO", m_modo == u"I" ? QStringLiteral("T") : QStringLiteral("A"));
    const QStringList niveis = TPlanoContas::Niveis(balco, m_plano.Estado());
    for (int i = 0; i < 11; ++i)
        grava(QStringLiteral("N%1").arg(i + 1).toLatin1().constData(), niveis[i]);
}

void TFrmBalco::Confirmar()
{
    if (m_modo == u"I" && PNMASC->isVisible()) {
        const QString faltando =
            m_plano.SegmentoFaltando(segmentos(), static_cast<int>(segmentos().size()));
        if (!faltando.isEmpty()) {
            aviso(faltando);
            return;
        }
        Dbcodigo->setText(TPlanoContas::Junta(segmentos()));
    }
    const QString problema =
        m_plano.VerificaGravacao(m_modo == u"I", Dbcodigo->text(), DBEdit2->text(), valorDe(CBTIPO),
                                 valorDe(CBORIGEM), valorDe(CBSISTEMA));
    if (!problema.isEmpty()) {
        aviso(problema);
        return;
    }
    gravaCampos();
    m_dm.cdsConpla.post();
    const QString balco = Dbcodigo->text().trimmed();
    if (m_dm.AplicaNaTransacao(m_dm.cdsConpla, 0) != 0)
        return;
    PNMASC->hide();
    modoEdicao(false);
    if (m_plano.Estado() == u"PR" && balco.startsWith(u'3') &&
        MensagemComTitulo(QStringLiteral("Confirma"),
                          QStringLiteral("Deseja atualiza a tabela de Categoria Econômica?"),
                          TipoMensagem::Confirmacao, Botao::OK | Botao::Cancelar,
                          Botao::Cancelar) == Botao::OK)
        m_plano.AtualizaCategoria(balco, DBEdit2->text().trimmed());
    m_dm.cdsConpla.locate(QStringLiteral("BALCO"), Value(balco));
    mostraAtual();
}

void TFrmBalco::Cancelar()
{
    ClientDataSet& c = m_dm.cdsConpla;
    if (c.active()) {
        c.cancel();
        c.cancelUpdates();
    }
    if (m_dm.EmTransacao())
        m_dm.ConcluiTransacao(false);
    PNMASC->hide();
    modoEdicao(false);
    mostraAtual();
}

} // namespace velta
