/*
 * Shows the print log in a grid with filters by description, user and period. Each search builds a
 * Consulta, the SQL text and its parameter values together, and abre runs it through cdsLog and
 * its provider, from where the table model feeds the grid. Showing the form runs the base query
 * and the Localizar button the filtered one. Both go through ExecutaComTratador, which wraps the
 * building of the query as well as its execution.
 */
#include "shell_ui/frm_log_impressao.h"

#include "platform/dataset/table_model.h"
#include "platform/db/connection.h"
#include "platform/widgets/ordena_coluna.h"
#include "platform/widgets/resultado_modal.h"
#include "shell/app_exception.h"
#include "shell/erros.h"

#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

namespace velta {

namespace {

const QString kMascaraData = QStringLiteral("99/99/9999;_");

QLineEdit* campoData(QWidget* pai, const char* nome)
{
    auto* campo = new QLineEdit(pai);
    campo->setObjectName(QLatin1String(nome));
    campo->setInputMask(kMascaraData);
    campo->setMaxLength(10);
    return campo;
}

// A date field counts as empty while it holds no digit at all.
bool dataVazia(const QLineEdit& campo)
{
    // The mask's slashes are part of text() even in an untouched field, so testing for an empty
    // text would not work.
    for (QChar c : campo.text())
        if (c.isDigit())
            return false;
    return true;
}

QDate dataDoCampo(const QLineEdit& campo)
{
    // The mask lets through digits that form no date, such as 31/02/2024; this is where they are
    // refused.
    const QDate data = QDate::fromString(campo.text(), QStringLiteral("dd/MM/yyyy"));
    if (!data.isValid())
        throw Erro(QStringLiteral("Data inválida: %1").arg(campo.text()));
    return data;
}

} // namespace

// The connection is kept by reference and must outlive the form. When conecta is given, abre calls
// it instead of opening the connection itself.
TfrmLogImp::TfrmLogImp(db::Connection& conexao, QWidget* parent, std::function<void()> conecta)
    : TForm(parent), dspLog(conexao), cdsLog(QStringLiteral("cdsLog")), m_conexao(conexao),
      m_conecta(std::move(conecta))
{
    setObjectName(QStringLiteral("frmLogImp"));
    setWindowTitle(QStringLiteral("Log de impressão de documentos"));
    // CustomizeWindowHint with the title alone leaves out the close button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    resize(760, 480);
    // abre supplies the SQL through the dataset, which the provider has to allow.
    dspLog.setAllowCommandText(true);
    cdsLog.setProvider(&dspLog);

    // No longer than the columns searched: a longer text cannot be in them.
    edDescr = new QLineEdit(this);
    edDescr->setObjectName(QStringLiteral("edDescr"));
    edDescr->setMaxLength(250);
    edUser = new QLineEdit(this);
    edUser->setObjectName(QStringLiteral("edUser"));
    edUser->setMaxLength(60);
    auto* periodo = new QGroupBox(QStringLiteral(" Período "), this);
    mskD1 = campoData(periodo, "mskD1");
    mskD2 = campoData(periodo, "mskD2");
    auto* linhaPeriodo = new QHBoxLayout(periodo);
    linhaPeriodo->addWidget(new QLabel(QStringLiteral("De"), periodo));
    linhaPeriodo->addWidget(mskD1);
    linhaPeriodo->addWidget(new QLabel(QStringLiteral("até"), periodo));
    linhaPeriodo->addWidget(mskD2);
    BtnLocalizar = new TRzBitBtn(QStringLiteral("&Localizar"), this);
    BtnLocalizar->setObjectName(QStringLiteral("BtnLocalizar"));

    auto* filtros = new QFormLayout;
    filtros->addRow(QStringLiteral("Descrição"), edDescr);
    filtros->addRow(QStringLiteral("Usuário"), edUser);
    auto* topo = new QHBoxLayout;
    topo->addLayout(filtros, 1);
    topo->addWidget(periodo);
    topo->addWidget(BtnLocalizar, 0, Qt::AlignBottom);

    dsLog = new DataSetTableModel(cdsLog, this);
    DBGrid1 = new TDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(dsLog);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setSectionsClickable(true);

    BtnSair = new TRzBitBtn(QStringLiteral("Sair (Esc)"), this);
    BtnSair->setObjectName(QStringLiteral("BtnSair"));
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(BtnSair);

    auto* coluna = new QVBoxLayout(this);
    coluna->addLayout(topo);
    coluna->addWidget(DBGrid1, 1);
    coluna->addLayout(rodape);

    connect(BtnLocalizar, &QPushButton::clicked, this, &TfrmLogImp::BtnLocalizarClick);
    connect(BtnSair, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int coluna) { OrdenaPelaColuna(dsLog, coluna); });
}

TfrmLogImp::~TfrmLogImp()
{
    // Runs before the members are destroyed, so the dataset closes while its provider still
    // exists.
    cdsLog.close();
}

TfrmLogImp::Consulta TfrmLogImp::consultaBase() const
{
    Consulta c;
    c.sql = QStringLiteral("SELECT * FROM LOGIMPRESSAO WHERE SISTEMA = 'KOVA8'");
    const QString origem = _Origem.trimmed();
    // A blank _Origem puts no condition on the origin.
    if (!origem.isEmpty()) {
        c.sql += QStringLiteral(" AND ORIGEM = ?");
        c.parametros.emplace_back(origem);
    }
    return c;
}

TfrmLogImp::Consulta TfrmLogImp::consultaFiltrada() const
{
    // Each condition adds its ? and its value in step, because abre binds by position: origin,
    // description, user, then dates.
    Consulta c = consultaBase();
    // The filters are searched for as typed: POSITION finds the text
    // itself, where LIKE would read % and _ as patterns.
    const QString descricao = edDescr->text().trimmed();
    if (!descricao.isEmpty()) {
        // The CAST gives the parameter an explicit type, as long as the 250 characters the field
        // accepts.
        c.sql += QStringLiteral(" AND POSITION(CAST(? AS VARCHAR(250)) IN DESCRICAO) > 0");
        c.parametros.emplace_back(descricao);
    }
    const QString usuario = edUser->text().trimmed();
    if (!usuario.isEmpty()) {
        c.sql += QStringLiteral(" AND POSITION(CAST(? AS VARCHAR(60)) IN USUARIO) > 0");
        c.parametros.emplace_back(usuario);
    }
    // DATA holds the time of the print too: a day is every moment of it.
    if (!dataVazia(*mskD1)) {
        const QDate de = dataDoCampo(*mskD1);
        // 01/03/2024 with the second field blank means that day alone. The end date is looked at
        // only when there is a start date.
        if (!dataVazia(*mskD2)) {
            c.sql += QStringLiteral(" AND CAST(DATA AS DATE) BETWEEN ? AND ?");
            c.parametros.emplace_back(de);
            c.parametros.emplace_back(dataDoCampo(*mskD2));
        } else {
            c.sql += QStringLiteral(" AND CAST(DATA AS DATE) = ?");
            c.parametros.emplace_back(de);
        }
    }
    return c;
}

void TfrmLogImp::abre(const Consulta& consulta)
{
    if (m_conecta)
        m_conecta();
    else if (!m_conexao.isOpen())
        m_conexao.open();
    // SQL keeps the base query without the screen's filters or ordering; the dataset gets the full
    // one.
    SQL = consultaBase().sql;
    Ordem = QStringLiteral(" ORDER BY DATA DESC");
    cdsLog.close();
    cdsLog.setCommandText(consulta.sql + Ordem);
    // Taken after setCommandText, since the values are matched to the ? of the new text.
    Params& params = cdsLog.params();
    for (std::size_t i = 0; i < consulta.parametros.size(); ++i)
        params[static_cast<int>(i)].value = consulta.parametros[i];
    cdsLog.open();
}

void TfrmLogImp::showEvent(QShowEvent* evento)
{
    TForm::showEvent(evento);
    // Spontaneous show events come from the window system, as on restoring a minimized window;
    // querying then would drop the user's filter.
    if (!evento->spontaneous())
        ExecutaComTratador([this] { abre(consultaBase()); });
}

void TfrmLogImp::BtnLocalizarClick()
{
    // A bad date throws before abre starts, so the list on screen stays as it was.
    ExecutaComTratador([this] { abre(consultaFiltrada()); });
}

} // namespace velta
