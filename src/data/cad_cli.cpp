/*
 * Reads and writes the settings row of CADCLI, and the parameters of CONFIG_KOVA, for one entity
 * of a database that may hold several. refreshConnection takes the entity number, opens the
 * connection if needed, sets the database context and has carrega add missing columns and read the
 * row into members. The statements on both tables end with the condition from FiltraDB, which is
 * empty when DB() gives -1, so the same SQL serves databases without a DB column. FAtualizado,
 * m_parametrosLidos and vNROSCRIPT mark what has been read already; a change of entity or a write
 * through SetCampo renews what depends on it.
 */
#include "data/cad_cli.h"

#include "data/texto_campo.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "shell/erros.h"

#include <QStringList>

namespace velta {

namespace {

// From this script of the suite's database on, every table carries DB.
constexpr int kPrimeiroScriptComDB = 15344;

// tabela and coluna are compared with the catalogue in exact case, so they must be written in
// capitals, as the engine stores unquoted names.
struct ColunaNecessaria
{
    const char* tabela;
    const char* coluna;
    const char* comando;
};

// Columns that databases older than this module lack, in the order they
// are added.
constexpr ColunaNecessaria kColunasNecessarias[] = {
    {"CADCLI", "EST", "ALTER TABLE CADCLI ADD EST VARCHAR(2)"},
    {"CADCLI", "MEXER", "ALTER TABLE CADCLI ADD MEXER VARCHAR(4)"},
    {"CADCLI", "CGC", "ALTER TABLE CADCLI ADD CGC VARCHAR(18)"},
    {"CADCLI", "CLNT1", "ALTER TABLE CADCLI ADD CLNT1 VARCHAR(80)"},
    {"CADCLI", "CONTROLE_RESERVA", "ALTER TABLE CADCLI ADD CONTROLE_RESERVA VARCHAR(1)"},
    {"CADCLI", "CID", "ALTER TABLE CADCLI ADD CID VARCHAR(30)"},
    {"CADCLI", "SEMXML", "ALTER TABLE CADCLI ADD SEMXML VARCHAR(1)"},
    {"CADCLI", "CICLO_PPA", "ALTER TABLE CADCLI ADD CICLO_PPA INTEGER"},
    {"CADCLI", "PCASP", "ALTER TABLE CADCLI ADD PCASP VARCHAR(1)"},
    {"CADCLI", "CIDADE_IBGE", "ALTER TABLE CADCLI ADD CIDADE_IBGE VARCHAR(7)"},
    {"CADCLI", "CARREGA_XML", "ALTER TABLE CADCLI ADD CARREGA_XML VARCHAR(1)"},
    {"CADCLI", "EMPRESA", "ALTER TABLE CADCLI ADD EMPRESA INTEGER"},
    {"TABEMPRESA", "TIPO", "ALTER TABLE TABEMPRESA ADD TIPO INTEGER"},
};

// For the transactions that only select; updates, ALTER TABLE and the procedure call use the
// default options.
db::TransactionOptions leitura()
{
    return {db::Isolation::ReadCommitted, true};
}

// Only an exact "S" is true: null, an empty text and a small "s" all give false.
bool sim(const Value& valor)
{
    return !valor.isNull() && valor.toString() == QLatin1String("S");
}

// RDB$FIELDS.RDB$FIELD_TYPE of the date columns.
constexpr int kTipoData = 12;
// Timestamp columns get the same date conversion as plain date columns.
constexpr int kTipoTimestamp = 35;

// The text as a value for a column: NULL when empty; for a date column the
// program's own date form dd/mm/yyyy as the date it names, so that what
// GetCampo reads can be written back; any other text as it stands, for the
// engine to convert as it converts a literal.
Value valorParaColuna(const QString& valor, bool data)
{
    if (valor.isEmpty())
        return Value();
    if (data) {
        // "31/12/2023" becomes a date, while "2023-12-31" or a text with a time after the date
        // does not fit the form and goes on as text.
        const QDate d = QDate::fromString(valor.trimmed(), QStringLiteral("dd/MM/yyyy"));
        if (d.isValid())
            return d;
    }
    return valor;
}

// Shared by GetCampo and SetCampo, so that an unknown field is reported alike on reading and on
// writing.
QString erroCampoInexistente(const QString& campo)
{
    return QStringLiteral("Campo: ") + campo + QStringLiteral(" não encontrado na tabela cadcli.") +
           QLatin1Char('\n') +
           QStringLiteral("Por favor atualizar o sistema ou entra em contato com o nosso suporte");
}

} // namespace

// The connection is kept by address and not owned, so it must outlive this object.
TCadCli::TCadCli(db::Connection& _Conexao, int _db) : FConexao(&_Conexao), FDB(_db)
{
    refreshConnection(_db);
}

bool TCadCli::conectado() const
{
    return FConexao->isOpen();
}

void TCadCli::refreshConnection(int _db)
{
    // The same number again keeps the row already read; another one makes carrega read anew and
    // drop the cached parameters.
    if (_db != FDB)
        FAtualizado = false;
    FDB = _db;
    // A negative number does not open the connection, but one that is open already is still used
    // below. Resetting vNROSCRIPT makes EstruturaDB read VERSAO again when it is next needed.
    if (_db < 0)
        vNROSCRIPT = -1;
    else if (!conectado())
        FConexao->open();
    if (conectado()) {
        setContextoDB(*FConexao);
        carrega();
    }
}

// For entity 3, alias "CC" and "WHERE" the result is "  WHERE CC.DB = 3 ". The leading blanks let
// callers append it straight after a table name or alias. An empty result leaves the statement
// without a condition, so it covers the whole table.
QString TCadCli::FiltraDB(const QString& ALIAS, const QString& TPFILTRO)
{
    const int numero = DB();
    if (numero < 0)
        return QString();
    QString filtro = QStringLiteral(" ");
    if (!TPFILTRO.trimmed().isEmpty())
        filtro += QLatin1Char(' ') + TPFILTRO.trimmed() + QLatin1Char(' ');
    if (!ALIAS.trimmed().isEmpty())
        filtro += ALIAS.trimmed() + QLatin1Char('.');
    return filtro + QStringLiteral("DB = ") + QString::number(numero) + QLatin1Char(' ');
}

bool TCadCli::EstruturaDB()
{
    // A script number of 0 or more means VERSAO was read, and the earlier answer stands. A null
    // NROSCRIPT leaves -1 behind, so the next call asks again.
    if (!conectado() || vNROSCRIPT >= 0)
        return FEstruturaDB;
    FEstruturaDB = false;
    db::Transaction t(*FConexao, leitura());
    const Value nro = t.scalar(QStringLiteral("SELECT NROSCRIPT FROM VERSAO"));
    if (!nro.isNull()) {
        vNROSCRIPT = nro.toInt();
        // Script 15344 itself counts as having the column; 15343 does not.
        FEstruturaDB = vNROSCRIPT >= kPrimeiroScriptComDB;
    }
    return FEstruturaDB;
}

int TCadCli::DB()
{
    // Without an entity number the answer is -1 whatever the structure
    // says, so single-entity databases are spared the VERSAO read.
    if (FDB < 0)
        return -1;
    // An entity number on a database below that script also gives -1, which keeps a DB condition
    // out of tables that lack the column.
    return EstruturaDB() ? FDB : -1;
}

void TCadCli::setContextoDB(db::Connection& conexao)
{
    if (!conexao.isOpen())
        return;
    try {
        db::Transaction t(conexao);
        // The context gets FDB itself, as text, and not DB(), so it is set without reading VERSAO
        // and may be negative.
        t.execute(QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO('_DB', ?)"),
                  {QString::number(FDB)});
        t.commit();
    } catch (const std::exception&) {
        // Databases of older scripts have no SET_CONTEXTO: nothing to set.
    }
}

// The order matters: leRegistro names its columns in the SELECT, and one missing column would fail
// the whole statement, so atualizaColunas goes first.
void TCadCli::carrega()
{
    if (!conectado() || FAtualizado)
        return;
    FECHA_CDS_PARAMETRO();
    atualizaColunas();
    leRegistro();
}

void TCadCli::atualizaColunas()
{
    try {
        QStringList presentes;
        {
            db::Transaction t(*FConexao, leitura());
            // The catalogue pads its names with blanks; without TRIM the comparison with
            // "CADCLI.EST" would find nothing.
            db::ResultSet rs = t.query(QStringLiteral(
                "SELECT TRIM(RDB$RELATION_NAME) AS TBL, TRIM(RDB$FIELD_NAME) AS CLMN "
                "FROM RDB$RELATION_FIELDS "
                "WHERE RDB$RELATION_NAME IN ('CADCLI', 'TABEMPRESA')"));
            while (rs.next())
                presentes << rs.value(0).toString() + QLatin1Char('.') + rs.value(1).toString();
        }
        for (const ColunaNecessaria& c : kColunasNecessarias) {
            const QString nome =
                QLatin1String(c.tabela) + QLatin1Char('.') + QLatin1String(c.coluna);
            if (presentes.contains(nome))
                continue;
            // Each column has its own transaction, so those already added stay when a later one
            // fails. The first failure leaves the loop, and the columns after it are not tried.
            db::Transaction t(*FConexao);
            t.execute(QLatin1String(c.comando));
            t.commit();
        }
    } catch (const std::exception&) {
        // A database the login may not alter keeps its columns; the read
        // below reports what is really missing.
    }
}

void TCadCli::leRegistro()
{
    db::Transaction t(*FConexao, leitura());
    db::ResultSet rs = t.query(
        QStringLiteral("SELECT CC.EST, CC.MEXER, CC.CGC, CC.SEMXML, CC.CLNT1, CC.CICLO_PPA, "
                       "CC.CONTROLE_RESERVA, CC.CID, CC.ENDERE, CC.PCASP, CC.CIDADE_IBGE, "
                       "CC.CARREGA_XML, CC.EMPRESA, CC.ORDCRE FROM CADCLI CC") +
        FiltraDB(QStringLiteral("CC"), QStringLiteral("WHERE")));
    // Set once the query has run, so a statement that fails does not count as read; a table
    // without a row for the entity does.
    FAtualizado = true;
    const bool temLinha = rs.next();
    // Without a row each column gives a null Value, so the members are overwritten and nothing of
    // the entity read before remains.
    auto v = [&](const char* coluna) {
        return temLinha ? rs.value(QString::fromLatin1(coluna)) : Value();
    };
    m_estado = v("EST").toString();
    m_exercicio = v("MEXER").toString();
    m_cnpj = v("CGC").toString();
    m_semXml = sim(v("SEMXML"));
    m_clnt1 = v("CLNT1").toString();
    m_cicloPpa = v("CICLO_PPA").toInt();
    m_controleReserva = sim(v("CONTROLE_RESERVA"));
    m_cidade = v("CID").toString();
    m_endereco = v("ENDERE").toString();
    m_pcasp = sim(v("PCASP"));
    m_cidadeIbge = v("CIDADE_IBGE").toString();
    m_carregaXml = sim(v("CARREGA_XML"));
    m_ordemCredito = sim(v("ORDCRE"));
}

// The first request reads all the entity's parameters into m_parametros, and later ones are
// answered from memory until FECHA_CDS_PARAMETRO. An unknown pair, a blank value and a closed
// connection all give an empty text, which callers cannot tell apart.
QString TCadCli::RETORNA_PARAMETRO(const QString& MODULO, const QString& PARAMETRO)
{
    if (!conectado())
        return QString();
    if (!m_parametrosLidos) {
        m_parametros.clear();
        db::Transaction t(*FConexao, leitura());
        db::ResultSet rs =
            t.query(QStringLiteral("SELECT A.MODULO, A.PARAMETRO, A.VALOR FROM CONFIG_KOVA A ") +
                    FiltraDB(QStringLiteral("A"), QStringLiteral("WHERE")));
        while (rs.next()) {
            // The first row of a repeated pair wins, as a lookup on the
            // index found it.
            m_parametros.emplace(std::make_pair(rs.value(0).toString(), rs.value(1).toString()),
                                 rs.value(2).toString());
        }
        // Set after the last row, so a read broken off by an exception is started again, from an
        // emptied map, at the next request.
        m_parametrosLidos = true;
    }
    const auto it = m_parametros.find({MODULO, PARAMETRO});
    return it == m_parametros.end() ? QString() : it->second.trimmed();
}

// Only forgets the values; the next RETORNA_PARAMETRO reads the table again.
void TCadCli::FECHA_CDS_PARAMETRO()
{
    m_parametrosLidos = false;
    m_parametros.clear();
}

// For queries of one value; a closed connection gives an empty text instead of an error.
QString TCadCli::primeiroValor(const QString& sql)
{
    if (!conectado())
        return QString();
    db::Transaction t(*FConexao, leitura());
    return TextoDoCampo(t.scalar(sql));
}

QString TCadCli::Empresa()
{
    return primeiroValor(QStringLiteral("select empresa from cadcli ") +
                         FiltraDB(QStringLiteral("CADCLI"), QStringLiteral("WHERE")));
}

QString TCadCli::EmpresaTipo()
{
    // The condition is joined with AND because it continues the ON clause of the join; with an
    // inner join it limits the rows as a WHERE would.
    return primeiroValor(QStringLiteral("select a.tipo from tabempresa a inner join cadcli b on "
                                        "b.empresa = a.empresa ") +
                         FiltraDB(QStringLiteral("B"), QStringLiteral("AND")));
}

bool TCadCli::Implantado()
{
    // A null ORCAMENTO counts as implanted through the coalesce, whereas a missing row or a closed
    // connection gives an empty text and so false.
    return primeiroValor(QStringLiteral("select coalesce(orcamento, 'IMPLANTADO') as orcamento "
                                        "from cadcli ") +
                         FiltraDB(QString(), QStringLiteral("WHERE"))) ==
           QLatin1String("IMPLANTADO");
}

QString TCadCli::GetCampo(const QString& campo)
{
    if (!conectado())
        return QString();
    db::Transaction t(*FConexao, leitura());
    db::ResultSet rs = t.query(QStringLiteral("select * from cadcli ") +
                               FiltraDB(QString(), QStringLiteral("WHERE")));
    // The field is looked up among the columns of the result and never put into the SQL. This
    // happens before the first fetch, so an unknown name throws even when there is no row.
    const int indice = rs.indexOf(campo.trimmed());
    if (indice < 0)
        throw Erro(erroCampoInexistente(campo));
    return rs.next() ? TextoDoCampo(rs.value(indice)) : QString();
}

// Finds the column whatever the case of the name given, and returns it as the catalogue spells it:
// SetCampo quotes the name, and a quoted name must match in case. An empty nome means there is no
// such column.
TCadCli::Coluna TCadCli::colunaReal(const QString& campo)
{
    db::Transaction t(*FConexao, leitura());
    db::ResultSet rs = t.query(QStringLiteral(
        "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE FROM RDB$RELATION_FIELDS RF "
        "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "WHERE RF.RDB$RELATION_NAME = 'CADCLI'"));
    while (rs.next()) {
        const QString nome = rs.value(0).toString();
        if (nome.compare(campo.trimmed(), Qt::CaseInsensitive) == 0)
            return {nome,
                    rs.value(1).toInt() == kTipoData || rs.value(1).toInt() == kTipoTimestamp};
    }
    return {};
}

void TCadCli::SetCampo(const QString& campo, const QString& valor)
{
    if (!conectado())
        return;
    const Coluna coluna = colunaReal(campo);
    if (coluna.nome.isEmpty())
        throw Erro(erroCampoInexistente(campo));
    // A column name cannot be a parameter, so it goes into the statement as a quoted identifier
    // with inner quotes doubled; the value is passed as a parameter.
    QString identificador = coluna.nome;
    identificador.replace(QLatin1Char('"'), QLatin1String("\"\""));
    {
        db::Transaction t(*FConexao);
        // When FiltraDB gives an empty text, the update reaches every row of CADCLI.
        t.execute(QStringLiteral("UPDATE CADCLI SET \"") + identificador +
                      QStringLiteral("\" = ?") + FiltraDB(QString(), QStringLiteral("WHERE")),
                  {valorParaColuna(valor, coluna.data)});
        t.commit();
    }
    // What was cached must not outlive what was written.
    FTRAVA.clear();
    FTRAVADIARIO.clear();
    // An object that has not loaded its row yet is left so; otherwise the members are read again
    // to match what was written.
    if (FAtualizado)
        leRegistro();
}

// A blank cache means not read yet, so a value that is blank in the table is asked for at each
// call. coluna goes into the SQL as it is and must be a fixed column name, as in the two callers
// below.
QString TCadCli::trava(const char* coluna, QString& cache)
{
    if (cache.trimmed().isEmpty() && conectado()) {
        cache = primeiroValor(QStringLiteral("select ") + QLatin1String(coluna) +
                              QStringLiteral(" FROM CADCLI ") +
                              FiltraDB(QString(), QStringLiteral("WHERE")));
    }
    return cache;
}

QString TCadCli::TRAVA()
{
    return trava("TRAVA", FTRAVA);
}

QString TCadCli::TRAVADIARIO()
{
    return trava("TRAVADIARIO", FTRAVADIARIO);
}

// The new value is not put into FTRAVA: SetCampo empties both caches, and the next TRAVA() reads
// what the table holds. An empty text stores NULL.
void TCadCli::setTRAVA(const QString& valor)
{
    SetCampo(QStringLiteral("TRAVA"), valor);
}

void TCadCli::setTRAVADIARIO(const QString& valor)
{
    SetCampo(QStringLiteral("TRAVADIARIO"), valor);
}

} // namespace velta
