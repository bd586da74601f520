/*
 * Builds the funding-source validator and ties it to one entity. The constructor opens the
 * accounting database, stores the entity number there as context, refuses an ambiguous client and
 * loads the client's year, state and codes into members. The rule checks then hand those members,
 * gathered by contexto(), to free functions, so they depend on the constructor having finished.
 * The other two connections are only given their parameters here.
 */
#include "validation/verificacoes_cadastro.h"

#include "pcasp/regras_texto.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

namespace velta {

// Only the user is set; the other parameters keep the defaults of ConnectionParams until the
// installation's settings fill them.
db::ConnectionParams ConfiguracaoVerificacoes::padraoAcesso()
{
    db::ConnectionParams acesso;
    acesso.user = QStringLiteral("DRVKOVA8");
    return acesso;
}

namespace {

// Starts from a copy of the configured access, so the login is the same for all three connections
// and only the database differs. The character set given here replaces a configured one.
db::ConnectionParams parametros(const ConfiguracaoVerificacoes& configuracao, const QString& banco)
{
    db::ConnectionParams p = configuracao.acesso;
    p.database = banco;
    p.charset = db::Charset::Win1252;
    return p;
}

// The validator's connections hand CHAR columns out without their trailing
// blanks, as its rules were written against.
QString semBrancosFinais(const Value& valor)
{
    // Only blanks at the end are cut: " 05  " becomes " 05", and a text of blanks alone becomes
    // empty.
    QString texto = valor.toString();
    qsizetype fim = texto.size();
    while (fim > 0 && texto[fim - 1] == QLatin1Char(' '))
        --fim;
    texto.truncate(fim);
    return texto;
}

} // namespace

TVerificacoesCadastro::TVerificacoesCadastro(const QString& CodEmpresa, const QString& StrConn,
                                             const QString& StrConnPCASP, bool UtilizaPlanoPadrao,
                                             int _DB, const ConfiguracaoVerificacoes& configuracao)
    : m_empresa(CodEmpresa), m_db(_DB), m_utilizaPlanoPadrao(UtilizaPlanoPadrao),
      m_cnpjExcecaoMG(configuracao.cnpjExcecaoMG), m_conexao(parametros(configuracao, StrConn)),
      m_conexaoPCASP(parametros(configuracao, StrConnPCASP)),
      m_conexaoAnt(parametros(configuracao, QString()))
{
    m_conexao.open();
    {
        db::Transaction contexto(m_conexao);
        contexto.execute(QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO('_DB', ?)"),
                         {Value(QString::number(m_db))});
        contexto.commit();
    }
    // A negative number singles out no entity, and leCliente takes the first row it gets, so this
    // check has to come before it.
    if (m_db < 0)
        recusaVariosClientes();
    leCliente();
}

void TVerificacoesCadastro::recusaVariosClientes()
{
    db::Transaction leitura(m_conexao, {db::Isolation::ReadCommitted, true});
    const Value clientes = leitura.scalar(QStringLiteral("select count(CGC) from cadcli "));
    // Committed before the count is judged, so the transaction is already finished when the error
    // is thrown. One client or none is accepted.
    leitura.commit();
    if (clientes.toInt64() > 1)
        throw ErroVerificacoes(QStringLiteral("Necessário informar o DB no construtor da classe "
                                              "“TVerificacoesCadastro” do Projeto!"));
}

void TVerificacoesCadastro::leCliente()
{
    db::Transaction leitura(m_conexao, {db::Isolation::ReadCommitted, true});
    db::ResultSet cliente =
        leitura.query(QStringLiteral("select mexer, est, CGC, PCASP, CORR_EXTRA from cadcli ") +
                      RetornaFiltroDB(QString(), QStringLiteral("WHERE")));
    // A client table without the entity's row leaves the values empty.
    if (cliente.next()) {
        // The values are read by position, so the order of the select list and these indexes must
        // change together.
        m_mexer = semBrancosFinais(cliente.value(0));
        // Upper case is required: the rules compare the state with literals such as "MG" and "GO".
        m_uf = semBrancosFinais(cliente.value(1)).toUpper();
        m_cgc = semBrancosFinais(cliente.value(2));
        m_pcasp = semBrancosFinais(cliente.value(3));
        m_corrExtra = semBrancosFinais(cliente.value(4));
    }
    cliente.close();
    leitura.commit();
}

QString TVerificacoesCadastro::RetornaFiltroDB(const QString& alias, const QString& palavra) const
{
    return FiltroEntidade(m_db, alias, palavra);
}

bool TVerificacoesCadastro::Verifica_EntidadeExcecaoMG() const
{
    // The empty test keeps an entity whose CGC was not loaded from matching an unset exception.
    // The year is converted only after a match, so for other entities a bad year does not raise
    // here.
    if (m_cnpjExcecaoMG.isEmpty() || m_cgc != m_cnpjExcecaoMG)
        return false;
    return ConverteInteiroEstrito(m_mexer) <= 2017;
}

ContextoFonte TVerificacoesCadastro::contexto() const
{
    bool excecaoMG = false;
    // A year that cannot be read leaves excecaoMG false, so building the context does not fail
    // even for rules that never look at the year.
    try {
        excecaoMG = Verifica_EntidadeExcecaoMG();
    } catch (const ErroConversao&) {
        // The rules that compare the year refuse it themselves.
    }
    return {m_uf, m_mexer, m_utilizaPlanoPadrao, excecaoMG};
}

// Like the three checks below, works on a context built anew at each call and passes motivo on as
// given, null included.
bool TVerificacoesCadastro::VALIDA_FONRO_FR(const QString& X, QString* motivo) const
{
    return ValidaFonroFR(contexto(), X, motivo);
}

bool TVerificacoesCadastro::VALIDA_IDUSO_FR(const QString& X, QString* motivo) const
{
    return ValidaIdUsoFR(contexto(), X, motivo);
}

bool TVerificacoesCadastro::VALIDA_GRUPO_FR(const QString& X, QString* motivo) const
{
    return ValidaGrupoFR(contexto(), X, motivo);
}

bool TVerificacoesCadastro::VALIDA_CODIGO_FR(const QString& X, QString* motivo) const
{
    return ValidaCodigoFR(contexto(), X, motivo);
}

} // namespace velta
