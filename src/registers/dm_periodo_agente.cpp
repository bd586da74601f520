/*
 * Runs two registers that assign an agent to a budget unit for a period, through one base class.
 * PerfilPeriodoAgente supplies the table, texts and small differences in behaviour, and each
 * derived class supplies its controls through controles(). cdsLista shows the rows, cdsEdicao
 * holds the one being edited, and AtualCdsAgente carries the code from the first to the second
 * after the list is reopened. Qr is a shared work query for lookups, the bulk deletion and the
 * checks of CadastraTodos, so a result needed for longer has to be copied out before Qr is used
 * again.
 */
#include "registers/dm_periodo_agente.h"

#include "data/dm.h"
#include "registers/unidades_em_uso.h"
#include "shell/erros.h"

#include <QDate>

namespace velta {

namespace {

// A function static, so the reference handed to the base constructor stays valid for as long as
// the program runs.
const VocabularioTela& vocabularioGestor()
{
    static const VocabularioTela v{"PANEL/ATRIBUI", "PAGE/MUDA_PG",  "PAGE/PEGA_INDEX",
                                   "DATE/FOCO",     "DATE/VAZIO",    "EDIT/PEGA_TEXTO",
                                   "EDIT/FOCO",     "EDIT/HABILITA", "RADIO/PEGA_INDEX",
                                   "BOTAO/CLICK",   "MEMO/EXIBE",    "MEMO/ADD"};
    return v;
}

// Separate from the list above because the two screens send different commands; a command added to
// the shared base methods has to be covered by both.
const VocabularioTela& vocabularioOrdenador()
{
    static const VocabularioTela v{"EDIT/PEGA_TEXTO", "EDIT/FOCO", "BOTAO/CLICK", "PAGE/MUDA_PG",
                                   "DATE/*"};
    return v;
}

// Writes a date for the conflict lines of CadastraTodos, 5 March 2024 as "05.03.2024"; the queries
// receive their dates as parameters instead.
QString dataSql(const QDate& d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

// A typed date, dd/mm/yyyy or dd.mm.yyyy.
QDate dataDigitada(QString texto)
{
    // Turning slashes into dots lets one format read both spellings: "05/03/2024" becomes
    // "05.03.2024". Anything else gives an invalid date, which the caller has to test.
    texto.replace(QLatin1Char('/'), QLatin1Char('.'));
    return QDate::fromString(texto.trimmed(), QStringLiteral("dd.MM.yyyy"));
}

} // namespace

// Reopens qrCliente so that a changed exercise is seen, and leaves it closed, so callers must not
// count on it being open. The text is copied before the close. With no row, ConverteInteiro
// receives an empty string.
int AnoDoExercicio(Tdm& dm)
{
    dm.qrCliente.close();
    dm.qrCliente.open();
    const QString mexer = dm.qrCliente.isEmpty()
                              ? QString()
                              : dm.qrCliente.fieldByName(QStringLiteral("MEXER")).asString();
    dm.qrCliente.close();
    return ConverteInteiro(mexer.trimmed());
}

// The values are matched to the members by position, so a member added to the structure needs its
// value at the same place in both profiles. Here false makes _ExcluirTodos return without asking
// when the list is empty, and 20 cuts the unit names in the conflict lines to 20 characters.
const PerfilPeriodoAgente& PerfilPeriodoAgente::Gestor()
{
    static const PerfilPeriodoAgente p{
        QStringLiteral("MORPA_GESTOR"),
        QStringLiteral("cdsGESTOR"),
        UpdateMode::WhereKeyOnly,
        {QStringLiteral("Os registros não foram ser salvos! Erro!"),
         QStringLiteral("O Seguinte erro impediu que o registro fosse Gravado: ")},
        QStringLiteral("Registro Excluido com sucesso!"),
        QStringLiteral("Deseja Realmente Excluir Toda a Lista de Gestores?"),
        TipoMensagem::Confirmacao,
        false,
        TipoMensagem::Informacao,
        QStringLiteral("Deseja Cadastrar o Mesmo Gestor para Todas a Unidades Orçamentárias?"),
        QStringLiteral("As seguintes entidades ja tem este gestor cadastrado para este periodo! "
                       "Selecione outro ou exclua o atual e faça o processo novamente\r"),
        20,
        QStringLiteral("Registros gravados com sucesso!"),
        {QStringLiteral("Relatorio"),
         QStringLiteral("LISTA DOS AGENTES POLÍTICOS"),
         {{QStringLiteral("Nome"), QStringLiteral("NOME"), 52},
          {QStringLiteral("Documento"), QStringLiteral("CPF"), 27},
          {QStringLiteral("Unidade"), QStringLiteral("NOME_UNIDADE"), 42},
          {QStringLiteral("Dt. Ini"), QStringLiteral("DTINI"), 17},
          {QStringLiteral("Dt. Fim"), QStringLiteral("DTFIM"), 17},
          {QStringLiteral("Codigo Unidade:"), QStringLiteral("UNIDADE"), 25}},
         0}};
    return p;
}

// Differs from Gestor in more than its texts: the update mode is WhereAll, true lets _ExcluirTodos
// ask even over an empty list, and -1 keeps unit names whole in the conflict lines. The report has
// no CPF column.
const PerfilPeriodoAgente& PerfilPeriodoAgente::Ordenador()
{
    static const PerfilPeriodoAgente p{
        QStringLiteral("MORPA_ORDENADOR"),
        QStringLiteral("cdsORDENADOR"),
        UpdateMode::WhereAll,
        {QStringLiteral("Os registros não foram salvos! Erro!"), QString()},
        QStringLiteral("Ordenador excluido com sucesso!"),
        QStringLiteral("Deseja Realmente Excluir Toda a Lista de Ordenadores?"),
        TipoMensagem::Aviso,
        true,
        TipoMensagem::Aviso,
        QStringLiteral(
            "Deseja Cadastrar o Mesmo Ordenador de Despesa para Todas a Unidades Orçamentárias?"),
        QStringLiteral("As seguintes entidades ja tem este ordenador cadastrado para este periodo! "
                       "Selecione outro ou exclua o atual e faça o processo novamente\r"),
        -1,
        QStringLiteral("Ordenadores de Despesa Cadastrados Com Sucesso!"),
        {QStringLiteral("Relatorio"),
         QStringLiteral("LISTA DOS ORDENADORES"),
         {{QStringLiteral("Nome"), QStringLiteral("NOME"), 65},
          {QStringLiteral("Unidade"), QStringLiteral("NOME_UNIDADE"), 55},
          {QStringLiteral("Dt. Ini"), QStringLiteral("DTINI"), 18},
          {QStringLiteral("Dt. Fim"), QStringLiteral("DTFIM"), 18},
          {QStringLiteral("Cod. Unidade:"), QStringLiteral("UNIDADE"), 22}},
         1}};
    return p;
}

// The command texts come from sqlColunas, which reads m_perfil, so they are set in the body, once
// the members exist. controles() is left alone here, because the derived class that answers it is
// not built yet.
TDMPeriodoAgente::TDMPeriodoAgente(Tdm& dm, const PerfilPeriodoAgente& perfil,
                                   const VocabularioTela& vocabulario)
    : cdsLista(QStringLiteral("cdsLista"), dm.Conexao, [&dm] { dm.AbreConexao(); }),
      cdsEdicao(perfil.nomeEdicao, dm.Conexao, [&dm] { dm.AbreConexao(); }),
      Qr(QStringLiteral("Qr"), dm.Conexao, [&dm] { dm.AbreConexao(); }), m_dm(dm), m_perfil(perfil),
      m_vocabulario(vocabulario)
{
    cdsLista.setCommandText(sqlColunas());
    cdsEdicao.setCommandText(sqlColunas() + QStringLiteral("\nWHERE G.CODIGO = :CODIGO"));
    cdsEdicao.provedor().setTableName(perfil.tabela);
    cdsEdicao.provedor().setKeyFields(QStringLiteral("CODIGO"));
    cdsEdicao.provedor().setUpdateMode(perfil.modo);
    // These three columns come from the joined tables and not from the profile's own, so they must
    // stay out of the statements that write a row.
    cdsEdicao.provedor().setFieldsNotInUpdate(QStringLiteral("CPF;NOME;NOME_UNIDADE"));
    LigaEventosCadastro(cdsEdicao, true);
    LigaEventosCadastro(cdsLista, false);
}

// The INNER JOIN drops rows whose agent is no longer registered, while the LEFT JOIN keeps rows
// whose unit is not found, with NOME_UNIDADE null. Conditions added by callers have to use the
// aliases G, AG and U.
QString TDMPeriodoAgente::sqlColunas() const
{
    return QStringLiteral("SELECT G.CODIGO, G.CODIGO_AG, AG.CPF, AG.NOME, G.UNIDADE,\n"
                          "       U.NOME AS NOME_UNIDADE, G.DTINI, G.DTFIM\n"
                          "FROM %1 G\n"
                          "INNER JOIN MORPA_AGENTEPOLITICO AG ON AG.CODIGO = G.CODIGO_AG\n"
                          "LEFT JOIN TABUNIDADE U ON U.CODLO = G.UNIDADE")
        .arg(m_perfil.tabela);
}

bool TDMPeriodoAgente::Transacao(const QString& op, ConjuntoDm& cds, bool confirmacao)
{
    return velta::Transacao(m_dm, op, cds, confirmacao, m_perfil.textos);
}

QVariant TDMPeriodoAgente::ComandoTela(const QString& tipo, const QString& acao,
                                       const QVariant& valor, QObject* controle)
{
    return velta::ComandoTela(m_vocabulario, tipo, acao, valor, controle);
}

// True while the row accepts field values; the methods that copy a chosen agent or unit into it
// test this first.
bool TDMPeriodoAgente::emEdicao() const
{
    return cdsEdicao.state() == DataSetState::Edit || cdsEdicao.state() == DataSetState::Insert;
}

// A condicao that is not empty has to contain :VALOR, the one parameter bound here. An empty one
// restores the full list, since the text is rebuilt from sqlColunas on each call.
void TDMPeriodoAgente::abreLista(const QString& condicao, const Value& valor)
{
    cdsLista.close();
    cdsLista.setCommandText(
        sqlColunas() + (condicao.isEmpty() ? QString() : QStringLiteral("\nWHERE ") + condicao));
    if (!condicao.isEmpty())
        cdsLista.paramByName(QStringLiteral("VALOR")).value = valor;
    cdsLista.open();
}

// With a closed or empty list this does nothing and the edit chain keeps its former row; callers
// that need it emptied reopen it on code 0 themselves.
void TDMPeriodoAgente::AtualCdsAgente()
{
    if (!cdsLista.active() || cdsLista.isEmpty())
        return;
    ReabreNoCodigo(cdsEdicao, cdsLista.fieldByName(QStringLiteral("CODIGO")).value());
}

// Prints cdsLista as it stands, with the columns of the profile, so a search in force narrows the
// report as well.
void TDMPeriodoAgente::_Imprimir(const QString& arquivo)
{
    ImprimeListaCadastro(m_dm, cdsLista, m_perfil.relatorio, Tag, arquivo);
}

void TDMPeriodoAgente::_Show()
{
    abreLista({}, {});
    // AtualCdsAgente skips an empty list, so the chain is opened on code 0 here; otherwise it
    // could stay closed or keep an old row.
    if (cdsLista.isEmpty())
        ReabreNoCodigo(cdsEdicao, 0);
    AtualCdsAgente();
    ComandoTela(QStringLiteral("PAGE"), QStringLiteral("MUDA_PG"), 1, controles().paginas);
}

// The chain is reopened on code 0 before append, so the new row does not share the dataset with
// the one shown before.
void TDMPeriodoAgente::_Inserir()
{
    ComandoTela(QStringLiteral("PAGE"), QStringLiteral("MUDA_PG"), 0, controles().paginas);
    ReabreNoCodigo(cdsEdicao, 0);
    cdsEdicao.append();
    ComandoTela(QStringLiteral("EDIT"), QStringLiteral("FOCO"), {}, controles().agente);
}

// Edits the row already loaded in cdsEdicao and does not look at the list again. False means there
// was no row, and the page has not changed.
bool TDMPeriodoAgente::_Alterar()
{
    if (!cdsEdicao.active() || cdsEdicao.isEmpty())
        return false;
    ComandoTela(QStringLiteral("PAGE"), QStringLiteral("MUDA_PG"), 0, controles().paginas);
    cdsEdicao.edit();
    ComandoTela(QStringLiteral("EDIT"), QStringLiteral("FOCO"), {}, controles().agente);
    return true;
}

bool TDMPeriodoAgente::_Gravar()
{
    const bool gravou = Transacao(kGravar, cdsEdicao, true);
    abreLista({}, {});
    // Reloading after a refused save would replace the typed values with the list's current row,
    // so the chain is left alone and the user can correct them.
    if (gravou)
        AtualCdsAgente();
    return gravou;
}

// After the cancel the chain goes back to the list's current row, which also replaces the blank
// row left by an abandoned insertion.
void TDMPeriodoAgente::_Cancelar()
{
    Transacao(kCancelar, cdsEdicao, true);
    AtualCdsAgente();
}

bool TDMPeriodoAgente::_Excluir()
{
    if (!cdsEdicao.active() || cdsEdicao.isEmpty())
        return false;
    // The row leaves the dataset first, and Transacao then carries the deletion to the table. List
    // and chain are reloaded whether it was accepted or refused, so the screen shows what is
    // really stored.
    cdsEdicao.deleteRecord();
    const bool gravou = Transacao(kGravar, cdsEdicao, false);
    abreLista({}, {});
    AtualCdsAgente();
    // Success only once the deletion is committed; a refusal was shown by
    // the error translator and the row is back.
    if (gravou)
        Mensagem(m_perfil.excluido, TipoMensagem::Informacao);
    return gravou;
}

// Empties the profile's whole table: the DELETE has no condition, so a search in force on the list
// does not limit it. False covers a skipped question, a refusal by the user and a failed
// statement.
bool TDMPeriodoAgente::_ExcluirTodos()
{
    if (!m_perfil.perguntaComListaVazia && (!cdsLista.active() || cdsLista.isEmpty()))
        return false;
    if (Mensagem(m_perfil.perguntaExcluirTodos, m_perfil.tipoPerguntaExcluirTodos,
                 Botao::Sim | Botao::Nao, Botao::Sim) != Botao::Sim)
        return false;
    Qr.close();
    Qr.setCommandText(QStringLiteral("DELETE FROM %1").arg(m_perfil.tabela));
    try {
        Qr.ExecSQL();
    } catch (const std::exception& e) {
        Mensagem(m_perfil.textos.falha + QuebraLinha() + QString::fromUtf8(e.what()),
                 TipoMensagem::Aviso);
        return false;
    }
    abreLista({}, {});
    // AtualCdsAgente does nothing on the empty list that results, so this line is what removes the
    // deleted row from the edit chain.
    ReabreNoCodigo(cdsEdicao, 0);
    AtualCdsAgente();
    Mensagem(QStringLiteral("Operação Realizada com Sucesso!"), TipoMensagem::Informacao);
    return true;
}

// OP 0 searches the name, 1 the start date and any other value the end date. Names match on any
// part, whatever the case; dates have to be equal, so "05/03/2024" with OP 1 lists the periods
// starting on that very day.
void TDMPeriodoAgente::_Pesquisar(int OP, const QString& Valor)
{
    if (Valor.isEmpty()) {
        abreLista({}, {});
    } else if (OP == 0) {
        abreLista(QStringLiteral("UPPER(AG.NOME) LIKE '%' || UPPER(:VALOR) || '%'"), Valor);
    } else {
        const QDate data = dataDigitada(Valor);
        // Returns before abreLista, so a mistyped date leaves the list and the edit chain as they
        // were.
        if (!data.isValid()) {
            Mensagem(QStringLiteral("Data inválida! Informe a data como dd/mm/aaaa."),
                     TipoMensagem::Informacao);
            return;
        }
        abreLista(OP == 1 ? QStringLiteral("G.DTINI = :VALOR") : QStringLiteral("G.DTFIM = :VALOR"),
                  data);
    }
    AtualCdsAgente();
}

// An empty codigo clears the three fields together, so that no CPF or name stays beside a missing
// agent. CODIGO_AG is the value that gets saved; CPF and NOME are filled for display. Outside an
// edit the call has no effect.
void TDMPeriodoAgente::AgenteEscolhido(const std::optional<Value>& codigo, const QString& cpf,
                                       const QString& nome)
{
    if (!emEdicao())
        return;
    cdsEdicao.fieldByName(QStringLiteral("CODIGO_AG")).setValue(codigo ? *codigo : Value());
    cdsEdicao.fieldByName(QStringLiteral("CPF")).setValue(codigo ? Value(cpf) : Value());
    cdsEdicao.fieldByName(QStringLiteral("NOME")).setValue(codigo ? Value(nome) : Value());
}

// Works as AgenteEscolhido does for the agent: UNIDADE is what is saved, NOME_UNIDADE is shown
// beside it, and no value clears both.
void TDMPeriodoAgente::UnidadeEscolhida(const std::optional<QString>& unidade, const QString& nome)
{
    if (!emEdicao())
        return;
    cdsEdicao.fieldByName(QStringLiteral("UNIDADE")).setValue(unidade ? Value(*unidade) : Value());
    cdsEdicao.fieldByName(QStringLiteral("NOME_UNIDADE")).setValue(unidade ? Value(nome) : Value());
}

// Looks the typed code up and fills in the agent. Empty text is accepted and leaves the fields
// alone; text that is not a number skips the query and fails like an unknown code. On failure the
// agent is cleared and the search button is clicked for the user.
bool TDMPeriodoAgente::ValidaAgente(const QString& texto)
{
    const QString codigo = texto.trimmed();
    if (codigo.isEmpty())
        return true;
    bool numero = false;
    const int n = codigo.toInt(&numero);
    if (numero) {
        Qr.close();
        // COALESCE treats a null TIPO as '0', so agents without a type and those of type '0' are
        // not found, while '3' passes.
        Qr.setCommandText(QStringLiteral("SELECT CODIGO, CPF, NOME FROM MORPA_AGENTEPOLITICO\n"
                                         "WHERE CODIGO = :CODIGO AND COALESCE(TIPO, '0') > '0'"));
        Qr.paramByName(QStringLiteral("CODIGO")).value = n;
        Qr.open();
        if (!Qr.isEmpty()) {
            // The values are read out of Qr for the call, so Qr may be closed only after it.
            AgenteEscolhido(Qr.fieldByName(QStringLiteral("CODIGO")).value(),
                            Qr.fieldByName(QStringLiteral("CPF")).asString(),
                            Qr.fieldByName(QStringLiteral("NOME")).asString());
            Qr.close();
            return true;
        }
        Qr.close();
    }
    AgenteEscolhido(std::nullopt, {}, {});
    Mensagem(QStringLiteral("Código do Agente Político não Encontrada!"), TipoMensagem::Informacao);
    ComandoTela(QStringLiteral("BOTAO"), QStringLiteral("CLICK"), {}, controles().locAgente);
    return false;
}

// Accepts a unit only if the query for units in use finds it with DATA set to 1 January of the
// exercise. Unlike ValidaAgente it has no early exit for empty text, which is looked up like any
// other code. A failure clears the unit and clicks its search button.
bool TDMPeriodoAgente::ValidaUnidade(const QString& UNIDADE)
{
    const int ano = AnoDoExercicio(m_dm);
    Qr.close();
    // The function passed in receives the name of the code column and returns the extra condition,
    // which keeps the unit a parameter and not part of the SQL text.
    Qr.setCommandText(SqlUnidadesEmUso([](const QString& codigo, const QString&) {
        return codigo + QStringLiteral(" = :UNIDADE");
    }));
    Qr.paramByName(QStringLiteral("DATA")).value = QDate(ano, 1, 1);
    Qr.paramByName(QStringLiteral("UNIDADE")).value = UNIDADE;
    Qr.open();
    if (!Qr.isEmpty()) {
        UnidadeEscolhida(Qr.fieldByName(QStringLiteral("UNIDADE")).asString(),
                         Qr.fieldByName(QStringLiteral("NOME")).asString());
        Qr.close();
        return true;
    }
    Qr.close();
    UnidadeEscolhida(std::nullopt, {});
    Mensagem(QStringLiteral("Unidade Orçamentária não Encontrada!"),
             m_perfil.tipoUnidadeNaoEncontrada);
    ComandoTela(QStringLiteral("BOTAO"), QStringLiteral("CLICK"), {}, controles().locUnidade);
    return false;
}

// Repeats the agent and period of the current row for each unit in use and returns how many rows
// were saved. Agent and start date are required and checked before the question; 0 is returned
// when a check fails, the user declines or no unit is found. Units that already have the agent in
// that period are skipped and reported together at the end.
int TDMPeriodoAgente::CadastraTodos()
{
    // An inserted row counts even while still blank; outside an edit a loaded row is needed to
    // take the values from.
    if (!emEdicao() && (!cdsEdicao.active() || cdsEdicao.isEmpty()))
        return 0;
    // Agent and dates are copied out before the loop, because cdsEdicao is reopened for the second
    // unit onwards and these fields are then lost.
    const Value agente = cdsEdicao.fieldByName(QStringLiteral("CODIGO_AG")).value();
    if (agente.isNull()) {
        Mensagem(QStringLiteral("Selecione um Agente Político Antes de Continuar!, Operação "
                                "Cancelada."),
                 TipoMensagem::Informacao);
        return 0;
    }
    const QDate inicio = cdsEdicao.fieldByName(QStringLiteral("DTINI")).asDate();
    if (!inicio.isValid()) {
        Mensagem(QStringLiteral("Data Inicial não pode Ser Vázia!, Operação Cancelada."),
                 TipoMensagem::Informacao);
        return 0;
    }
    // An empty final date is an open period: saved without DTFIM, and
    // every period of the agent from the start on is inside it.
    const QDate fim = cdsEdicao.fieldByName(QStringLiteral("DTFIM")).asDate();
    if (Mensagem(m_perfil.perguntaCadastrarTodos, TipoMensagem::Confirmacao,
                 Botao::Sim | Botao::Nao, Botao::Sim) != Botao::Sim)
        return 0;

    struct Unidade
    {
        QString codigo;
        QString nome;
    };
    // The units are read into memory because the loop uses Qr again for its conflict query, which
    // would destroy the result being walked through.
    std::vector<Unidade> unidades;
    const int ano = AnoDoExercicio(m_dm);
    Qr.close();
    Qr.setCommandText(SqlUnidadesEmUso());
    Qr.paramByName(QStringLiteral("DATA")).value = QDate(ano, 1, 1);
    Qr.open();
    for (Qr.first(); !Qr.eof(); Qr.next())
        unidades.push_back({Qr.fieldByName(QStringLiteral("UNIDADE")).asString(),
                            Qr.fieldByName(QStringLiteral("NOME")).asString()});
    Qr.close();
    if (unidades.empty()) {
        Mensagem(QStringLiteral("Nenhuma Unidade Orçamentária Encontrada, Operação Cancelada!"),
                 TipoMensagem::Informacao);
        return 0;
    }

    QStringList conflitos;
    int gravadas = 0;
    int falhas = 0;
    try {
        bool primeira = true;
        for (const Unidade& u : unidades) {
            // The first unit uses the row already on the form, put into edit if it was only shown;
            // each later unit gets a newly appended row.
            if (!primeira) {
                ReabreNoCodigo(cdsEdicao, 0);
                cdsEdicao.append();
            } else if (!emEdicao()) {
                cdsEdicao.edit();
            }
            primeira = false;
            Qr.close();
            // Finds a stored period lying inside the new one. For 01.01.2024 to 31.12.2024, a
            // stored 01.03.2024 to 30.06.2024 is a conflict, while one starting on 15.12.2023 is
            // not. Without a final date the second limit is left out. Table name and condition go
            // into one arg call, which fills %1 and %2 together.
            Qr.setCommandText(
                QStringLiteral("SELECT FIRST 1 CODIGO FROM %1\n"
                               "WHERE CODIGO_AG = :AGENTE AND UNIDADE = :UNIDADE AND DTINI >= "
                               ":INICIO%2")
                    .arg(m_perfil.tabela,
                         fim.isValid() ? QStringLiteral(" AND DTFIM <= :FIM") : QString()));
            Qr.paramByName(QStringLiteral("AGENTE")).value = agente;
            Qr.paramByName(QStringLiteral("UNIDADE")).value = u.codigo;
            Qr.paramByName(QStringLiteral("INICIO")).value = inicio;
            // :FIM is in the text only when the final date is valid, so it may be bound only under
            // that same test.
            if (fim.isValid())
                Qr.paramByName(QStringLiteral("FIM")).value = fim;
            Qr.open();
            const bool existe = !Qr.isEmpty();
            Qr.close();
            if (existe) {
                const QString nome = m_perfil.corteNomeConflito < 0
                                         ? u.nome
                                         : u.nome.left(m_perfil.corteNomeConflito);
                conflitos << u.codigo + QStringLiteral(" - ") + nome +
                                 QStringLiteral(". Data Inicial: ") + dataSql(inicio) +
                                 QStringLiteral(". Data Final: ") +
                                 (fim.isValid() ? dataSql(fim) : QString()) + QStringLiteral("!");
                // The row opened for this unit is dropped before moving on, so that it is not
                // saved along with the next one.
                cdsEdicao.cancel();
                continue;
            }
            cdsEdicao.fieldByName(QStringLiteral("CODIGO")).setValue(0);
            cdsEdicao.fieldByName(QStringLiteral("CODIGO_AG")).setValue(agente);
            cdsEdicao.fieldByName(QStringLiteral("UNIDADE")).setValue(u.codigo);
            cdsEdicao.fieldByName(QStringLiteral("DTINI")).setValue(inicio);
            cdsEdicao.fieldByName(QStringLiteral("DTFIM"))
                .setValue(fim.isValid() ? Value(fim) : Value());
            // Each unit is saved by its own Transacao call. A refused row is counted and
            // cancelled, so its pending change does not reach the next unit, and the loop goes on.
            if (Transacao(kGravar, cdsEdicao, false))
                ++gravadas;
            else {
                ++falhas;
                Transacao(kCancelar, cdsEdicao, false);
            }
        }
    } catch (const std::exception& e) {
        // An exception ends the loop. The pending row is cancelled and the screen reloaded, and
        // the count returned still covers the units saved before it.
        Transacao(kCancelar, cdsEdicao, false);
        Mensagem(QStringLiteral("O Seguinte Erro ocorreu: ") + QString::fromUtf8(e.what()) +
                     QStringLiteral(". Repita o processo!"),
                 TipoMensagem::Aviso);
        abreLista({}, {});
        AtualCdsAgente();
        return gravadas;
    }
    if (!conflitos.isEmpty()) {
        QString texto = m_perfil.cabecalhoConflitos;
        for (const QString& linha : conflitos)
            texto += QStringLiteral("\r") + linha;
        Mensagem(texto, TipoMensagem::Informacao);
    }
    // Reopened even when nothing was saved, because the loop has moved cdsEdicao away from the row
    // the user had loaded.
    abreLista({}, {});
    cdsLista.first();
    AtualCdsAgente();
    // Success only when rows were committed and none failed.
    if (gravadas > 0 && falhas == 0)
        Mensagem(m_perfil.sucessoCadastrarTodos, TipoMensagem::Informacao);
    else if (falhas > 0)
        Mensagem(m_perfil.textos.falha, TipoMensagem::Aviso);
    // With 10 units, 3 in conflict and 7 saved, the user sees the conflict list and then the
    // success text, and 7 is returned. If all 10 conflict, the conflict list is the one message.
    ComandoTela(QStringLiteral("PAGE"), QStringLiteral("MUDA_PG"), 1, controles().paginas);
    return gravadas;
}

// The base class is built first, so cdsEdicao already exists when cdsGESTOR is initialised from
// it.
TDMAgPoliticoGestorUnidade::TDMAgPoliticoGestorUnidade(Tdm& dm)
    : TDMPeriodoAgente(dm, PerfilPeriodoAgente::Gestor(), vocabularioGestor()), cdsGESTOR(cdsEdicao)
{
}

// Matched by position to ControlesPeriodo, so the order matters. It is built anew on each call and
// so picks up controls assigned to Tela after construction.
ControlesPeriodo TDMAgPoliticoGestorUnidade::controles() const
{
    return {Tela.EdAgente, Tela.EdUnidade, Tela.DtIni, Tela.DtFim,
            Tela.BtnLocAg, Tela.BtnLocUni, Tela.Pg,    Tela.BtnOk};
}

// Unlike the Gestor screen, this one opens its datasets on construction: cdsEdicao on code 0 and
// cdsLista with the unfiltered command the base constructor has set. The base methods can then
// read both before _Show has run.
TDMAgPoliticoOrdenador::TDMAgPoliticoOrdenador(Tdm& dm)
    : TDMPeriodoAgente(dm, PerfilPeriodoAgente::Ordenador(), vocabularioOrdenador()),
      cdsORDENADOR(cdsEdicao)
{
    ReabreNoCodigo(cdsEdicao, 0);
    cdsLista.open();
}

// Same positions as in the Gestor version; the last one is null because this screen passes no
// control for it.
ControlesPeriodo TDMAgPoliticoOrdenador::controles() const
{
    return {Tela.EdAgente,
            Tela.EdUnidade,
            Tela.EdDataInicial,
            Tela.EdDataFinal,
            Tela.BtnLocAgente,
            Tela.BtnLocUnid,
            Tela.PG,
            nullptr};
}

} // namespace velta
