/*
 * Searches the chart of accounts and shows each account with its balance. Query1 lists the
 * accounts, QSALDO holds one sum per BALCO, and a calculated field of Query1 looks its value up
 * there, so balances should be opened before accounts. Ativa and Procura build different
 * conditions but open through abreContas. CALCULA_SALDOS remembers its entity and date, which
 * Ativa uses to recalculate.
 */
#include "statements/localiza_balco.h"

#include "data/dm.h"
#include "platform/dataset/field.h"
#include "statements/condicoes_sql.h"

namespace velta {

namespace {

// BALCO has to stay in this list: the index and the balance lookup both use it.
const QString kColunas = QStringLiteral(
    "CONPLA_TCE.BALCO,TIPO,CONPLA_TCE.TITCO,CONPLA_TCE.D_C,CONPLA_TCE.GRUPO,CONPLA_TCE."
    "ESPECIFIC,USUARIO,CAST(SUBSTRING(FUNCAO FROM 1 FOR 400) AS VARCHAR(500)) FUNCAO, "
    "CONPLA_TCE.IDENTIFICADOR_SUP_FINAN");

// Replaces the command of the dataset it is given and leaves it closed. The list comes in the
// order of the server, as neither caller's SQL sorts.
QStringList distintos(ClientDataSet& q, const QString& sql)
{
    AbreComValores(q, sql, {});
    QStringList lista;
    for (q.first(); !q.eof(); q.next())
        lista << q.field(0).asString();
    q.close();
    return lista;
}

} // namespace

// The main connection is opened before its parameters are copied. Conexao is declared ahead of the
// datasets, so it is already built when they receive it.
TLocalizaBalco::TLocalizaBalco(Tdm& dm)
    : Conexao([&dm] {
          dm.AbreConexao();
          return dm.Conexao.params();
      }()),
      Query1(QStringLiteral("Query1"), Conexao,
             [this] {
                 if (!Conexao.isOpen())
                     Conexao.open();
             }),
      QSALDO(QStringLiteral("QSALDO"), Conexao,
             [this] {
                 if (!Conexao.isOpen())
                     Conexao.open();
             }),
      sqlcorrente(
          QStringLiteral("sqlcorrente"), Conexao,
          [this] {
              if (!Conexao.isOpen())
                  Conexao.open();
          },
          QStringLiteral("SELECT DISTINCT CONPLA_TCE.ESPECIFIC FROM CONPLA_TCE"))
{
    // SALDO is not in the SQL; it is filled row by row by the handler below.
    FieldDef saldo(QStringLiteral("SALDO"), FieldType::Currency);
    saldo.kind = FieldKind::Calculated;
    Query1.declareField(saldo);
    Query1.onCalcFields = [this](ClientDataSet& q) {
        // While QSALDO is closed, or when the account has no journal entry, SALDO is null and not
        // zero.
        const std::vector<Value> achado =
            QSALDO.active() ? QSALDO.lookup(QStringLiteral("BALCO"),
                                            {q.fieldByName(QStringLiteral("BALCO")).value()},
                                            QStringLiteral("SALDO"))
                            : std::vector<Value>{};
        q.fieldByName(QStringLiteral("SALDO")).setValue(achado.empty() ? Value() : achado.front());
    };
}

TLocalizaBalco::~TLocalizaBalco()
{
    // Query1 closes first because its handler reads QSALDO, and the members are destroyed in
    // reverse order, QSALDO before Query1.
    Query1.close();
    QSALDO.close();
    sqlcorrente.close();
}

void TLocalizaBalco::abreContas(const QString& sql, const std::vector<Value>& valores)
{
    AbreComValores(Query1, sql, valores);
    Query1.addIndex(QStringLiteral("idxBalco"), QStringLiteral("BALCO"));
    Query1.setIndexName(QStringLiteral("idxBalco"));
    Query1.first();
}

void TLocalizaBalco::Ativa()
{
    // Tag 0 is a plain lookup: the opener's conditions are dropped and balances already open are
    // reused. Another Tag keeps the conditions and recalculates the balances each time.
    // FiltroGeral_where is written without the word WHERE, which is added here.
    if (Tag == 0) {
        FiltroGeral_where.clear();
        FiltroGeral_and.clear();
        if (!QSALDO.active())
            CALCULA_SALDOS(m_entidade, m_data);
        abreContas(QStringLiteral("select ") + kColunas +
                       QStringLiteral(" from CONPLA_TCE ORDER BY BALCO"),
                   {});
    } else {
        CALCULA_SALDOS(m_entidade, m_data);
        abreContas(QStringLiteral("select ") + kColunas + QStringLiteral(" from CONPLA_TCE") +
                       (FiltroGeral_where.isEmpty()
                            ? QString()
                            : QStringLiteral(" WHERE ") + FiltroGeral_where) +
                       QStringLiteral(" ORDER BY BALCO"),
                   {});
    }
}

QStringList TLocalizaBalco::Sistemas()
{
    return distintos(
        sqlcorrente,
        QStringLiteral("select distinct grupo from CONPLA_tce where grupo is not null"));
}

QStringList TLocalizaBalco::Detalhes()
{
    return distintos(sqlcorrente,
                     QStringLiteral("SELECT DISTINCT CONPLA_TCE.ESPECIFIC FROM CONPLA_TCE"));
}

// Blank fields add no condition, so an empty search lists the whole chart unless FiltroGeral_and
// limits it.
void TLocalizaBalco::Procura(const BuscaConta& busca)
{
    CondicoesSql c;
    // Accounts with an empty GRUPO stay in the result whatever system is chosen; those with a null
    // GRUPO do not.
    if (!busca.sistema.trimmed().isEmpty())
        c.e(QStringLiteral("(GRUPO='' OR GRUPO=CAST(? AS VARCHAR(100)))"),
            {Value(busca.sistema.trimmed())});
    if (!busca.isf.trimmed().isEmpty())
        c.e(QStringLiteral("(IDENTIFICADOR_SUP_FINAN=CAST(? AS VARCHAR(100)))"),
            {Value(busca.isf.trimmed())});
    if (!busca.descricao.trimmed().isEmpty())
        c.palavras(QStringLiteral("TITCO"), busca.descricao);
    if (!busca.codigo.trimmed().isEmpty())
        c.comecaCom(QStringLiteral("CONPLA_TCE.BALCO"), busca.codigo.trimmed());
    // Compared as received, with its spaces; the trim only tests for a blank field.
    if (!busca.detalhe.trimmed().isEmpty())
        c.e(QStringLiteral(" ESPECIFIC =CAST(? AS VARCHAR(100))"), {Value(busca.detalhe)});
    // Enters as SQL without values, so it must not contain a "?", which would shift the
    // parameters.
    if (!FiltroGeral_and.isEmpty())
        c.e(FiltroGeral_and);
    abreContas(QStringLiteral("select ") + kColunas + QStringLiteral(" from CONPLA_TCE  ") +
                   c.comWhere() + QStringLiteral(" ORDER BY BALCO"),
               c.valores());
}

void TLocalizaBalco::CALCULA_SALDOS(std::optional<int> entidade, const QDate& data)
{
    m_entidade = entidade;
    m_data = data;
    CondicoesSql c;
    if (entidade)
        c.e(QStringLiteral("C.UG=?"), {Value(*entidade)});
    // A balance date holds for one entity and for all of them alike.
    if (data.isValid())
        c.e(QStringLiteral("C.DATAE<=?"), {Value(data)});
    // The opener's condition limits the balances only for a single entity and another Tag, and not
    // when it mentions CONPLA_TCE.ESPECIFIC.
    if (entidade) {
        if (Tag != 0 && !FiltroGeral_and.isEmpty() &&
            !FiltroGeral_and.contains(QLatin1String("CONPLA_TCE.ESPECIFIC"), Qt::CaseInsensitive))
            c.e(FiltroGeral_and);
    }
    // The balance is debits minus credits: 150 against 200 gives -50. COALESCE turns a sum of
    // nulls into 0 so that the other side still counts.
    AbreComValores(QSALDO,
                   QStringLiteral("SELECT C.BALCO, CAST(COALESCE(SUM(C.DEBIT),0)-COALESCE(SUM(C."
                                  "CREDI),0) AS NUMERIC(14,2)) SALDO FROM CONDIA_TCE C INNER JOIN "
                                  "CONPLA_TCE  ON CONPLA_TCE.BALCO=C.BALCO ") +
                       c.comWhere() + QStringLiteral(" GROUP BY  1 "),
                   c.valores());
    // Reopening makes the calculated SALDO of each row read the new sums.
    if (Query1.active()) {
        Query1.close();
        Query1.open();
    }
}

void TLocalizaBalco::FiltraUsuario(bool somenteDoUsuario)
{
    if (somenteDoUsuario) {
        // The expression is set before the filter is turned on, and below it is turned off before
        // the expression is cleared.
        Query1.setFilter(QStringLiteral("usuario is not null"));
        Query1.setFiltered(true);
    } else {
        Query1.setFiltered(false);
        Query1.setFilter(QString());
    }
}

} // namespace velta
