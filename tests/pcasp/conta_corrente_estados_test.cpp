/*
 * Runs the catalogue fragments of fifteen states against a database, for the years 2012 to 2024
 * and the types from 0 to one past the state's highest. Each row of kEstados becomes one test
 * instance, whose fixture stores a debit and a credit of one account. The test asks the service
 * for a select and a group-by list, wraps them in a grouped query or, without a group-by list, in
 * a query of the single items, and hands the text to roda. roda runs each distinct statement once
 * and checks the number of rows. A separate test covers the default lists with two units whose
 * codes differ in width.
 */
#include "pcasp/bancos_pcasp.h"
#include "pcasp/pcasp_service.h"
#include "pcasp/qt_print.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

#include <gtest/gtest.h>
#include <set>

namespace velta {
namespace {

using test::BancosPCASP;

// A chart state, the highest type its court numbered, and the tables its
// fragments name besides the journal frame, as a generator of that state
// joins them.
struct EstadoDoCatalogo
{
    const char* uf;
    // The loop goes one type further than this, to reach the place where the catalogue ends.
    int maiorTipo;
    // Spliced in directly before WHERE, so a text with joins has to end in a blank.
    const char* juncoes;
};

constexpr const char* kSemJuncoes = "";

// Outer joins keep the journal lines when the joined table has no match, which matters because
// SetUp adds no rows to these tables. AM joins DESFOR three times, so two of the joins need the
// aliases its fragments use. A row added here becomes a test instance of its own.
const EstadoDoCatalogo kEstados[] = {
    {"AC", 9, kSemJuncoes},
    {"AM", 33,
     "LEFT JOIN DESFOR ON DESFOR.CODIF = CONDIA_TCE.CODIF "
     "LEFT JOIN DESFOR DF_CONTR ON DF_CONTR.AUDESP_NUMERO = CONDIA_TCE.CONTRATO "
     "LEFT JOIN DESFOR DF_CONC ON DF_CONC.AUDESP_NUMERO = CONDIA_TCE.CONVENIO "
     "LEFT JOIN RECTAB ON RECTAB.CODRENUMERO = CONDIA_TCE.CODRE "},
    {"BA", 99, kSemJuncoes},
    {"MG", 32, "LEFT JOIN TABUNIDADE ON TABUNIDADE.CODLO = CONDIA_TCE.CODLO "},
    {"MT", 84, kSemJuncoes},
    {"PA", 18, kSemJuncoes},
    {"PB", 10,
     "LEFT JOIN VINCODIGO ON VINCODIGO.VINGRUPO = CONDIA_TCE.VINGRUPO AND "
     "VINCODIGO.VINCODIGO = CONDIA_TCE.VINCODIGO "
     "LEFT JOIN DESCON ON DESCON.CONTA = CONDIA_TCE.CONTA "
     "LEFT JOIN DESCON_DETALHE ON DESCON_DETALHE.CONTA = CONDIA_TCE.CONTA "},
    {"PE", 7,
     "LEFT JOIN VINCODIGO ON VINCODIGO.VINGRUPO = CONDIA_TCE.VINGRUPO AND "
     "VINCODIGO.VINCODIGO = CONDIA_TCE.VINCODIGO "},
    {"PI", 21, kSemJuncoes},
    {"PR", 15, kSemJuncoes},
    {"RO", 17, kSemJuncoes},
    {"RR", 21, kSemJuncoes},
    {"SE", 21, kSemJuncoes},
    // The standard chart's catalogue, for SP and for GO.
    {"SP", 38, kSemJuncoes},
    {"GO", 38, kSemJuncoes},
};

// The code is selected and grouped but not filtered on, so one account marked "(1)" can serve the
// fragments of every type.
const QString kCodigoDoTipo =
    QStringLiteral("CASE WHEN COALESCE(CONPLA_TCE.ESPECIFIC, '') = '' THEN '(0)' ELSE "
                   "TRIM(SUBSTRING(CONPLA_TCE.ESPECIFIC FROM 1 FOR POSITION(')' IN "
                   "CONPLA_TCE.ESPECIFIC))) END");
const QString kValor = QStringLiteral("CAST(SUM(COALESCE(CONDIA_TCE.CREDI, 0) - "
                                      "COALESCE(CONDIA_TCE.DEBIT, 0)) AS NUMERIC(14,2))");

// Joins the entity and the source group for each state, whether its fragments name them or not.
// There is one placeholder, the entry number; the type is not part of the condition.
QString frame(const EstadoDoCatalogo& estado)
{
    return QStringLiteral("FROM CONDIA_TCE INNER JOIN CONPLA_TCE ON CONPLA_TCE.BALCO = "
                          "CONDIA_TCE.BALCO INNER JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = "
                          "CONDIA_TCE.UG LEFT JOIN FONGRUPO ON FONGRUPO.FONGRUPO = "
                          "CONDIA_TCE.FONGRUPO ") +
           QString::fromLatin1(estado.juncoes) + QStringLiteral("WHERE CONDIA_TCE.SEQ_SAGRES = ? ");
}

// The item query of a current-account section around the two fragments.
QString consultaAgrupada(const EstadoDoCatalogo& estado, const QString& selecao,
                         const QString& agrupamento)
{
    // VALOR is the third column, after the nature and the type code. The test of the default lists
    // sorts by that position, so a column put before it would change the sort.
    return QStringLiteral("SELECT CASE WHEN ") + kValor +
           QStringLiteral(" < 0 THEN '1' ELSE '2' END AS TIPONATULANCAMENTO, ") + kCodigoDoTipo +
           QStringLiteral(" AS ESPECIFIC, ") + kValor + QStringLiteral(" AS VALOR, ") + selecao +
           QLatin1Char(' ') + frame(estado) + QStringLiteral("GROUP BY ") + kCodigoDoTipo +
           QStringLiteral(", ") + agrupamento;
}

// A court without group-by lists reads the items one by one.
QString consultaDosItens(const EstadoDoCatalogo& estado, const QString& selecao)
{
    // Without an aggregate the two journal lines stay apart and there is no VALOR column, so the
    // debit and the credit are selected as they stand.
    return QStringLiteral("SELECT CONDIA_TCE.DEBIT, CONDIA_TCE.CREDI, ") + selecao +
           QLatin1Char(' ') + frame(estado);
}

// GoogleTest finds this function through the namespace of the parameter type and prints the
// state's letters in messages; without it the struct would appear as raw bytes.
void PrintTo(const EstadoDoCatalogo& estado, std::ostream* saida)
{
    *saida << estado.uf;
}

class CatalogoDoEstado : public ::testing::TestWithParam<EstadoDoCatalogo>
{
protected:
    void SetUp() override
    {
        const EstadoDoCatalogo& estado = GetParam();
        // The state's row of the reference database as the script delivers it.
        bancos.cliente(estado.uf, "2023");
        bancos.contabil.insert(QStringLiteral("TABEMPRESA"),
                               {{QStringLiteral("EMPRESA"), Value(1)},
                                {QStringLiteral("CODLO_TCE"), Value("000001")}});
        // One account is enough for every type, because the queries do not filter on the type
        // code.
        bancos.contabil.insert(QStringLiteral("CONPLA_TCE"),
                               {{QStringLiteral("BALCO"), Value("111110100")},
                                {QStringLiteral("ESPECIFIC"), Value("(1) CONTA CORRENTE")},
                                {QStringLiteral("IDENTIFICADOR_SUP_FINAN"), Value("F")}});
        // A debit and a credit of one current account: a grouped query gives
        // one group of 150.00 to the credit, a query of the items two rows.
        for (const auto& [debito, credito] : {std::pair{100, 0}, std::pair{0, 250}}) {
            // Both lines carry the same codes and differ in the amounts alone. A fragment that
            // groups by any of these columns must therefore still give one row: 250 - 100 = 150.
            bancos.contabil.insert(QStringLiteral("CONDIA_TCE"),
                                   {{QStringLiteral("SEQ_SAGRES"), Value(1)},
                                    {QStringLiteral("UG"), Value(1)},
                                    {QStringLiteral("BALCO"), Value("111110100")},
                                    {QStringLiteral("FONINDUSO"), Value("1")},
                                    {QStringLiteral("FONGRUPO"), Value("500")},
                                    {QStringLiteral("FONCODIGO"), Value("0000")},
                                    {QStringLiteral("VINGRUPO"), Value("001")},
                                    {QStringLiteral("CODLO"), Value("000002")},
                                    {QStringLiteral("CODRE"), Value("1.1.1.2.50.0.0")},
                                    {QStringLiteral("ANO_DOC"), Value("2023")},
                                    {QStringLiteral("DEBIT"), Value(Currency::fromInt(debito))},
                                    {QStringLiteral("CREDI"), Value(Currency::fromInt(credito))}});
        }
    }

    // Runs the statement; a fragment the database refuses fails the test
    // with the statement.
    void roda(const QString& sql, const QString& contexto, int linhasEsperadas)
    {
        // Many years and types share the same text, and insert reports false for one already run.
        // Skipping it is sound because the expected row count follows from the form of the
        // statement. The context in a message names the first combination that produced the text.
        if (!executadas.insert(sql).second)
            return;
        db::Transaction t(bancos.conexao);
        int linhas = 0;
        try {
            db::ResultSet r = t.query(sql, {Value(1)});
            while (r.next()) {
                ++linhas;
                // One expected row means a grouped query; the item query has no VALOR column to
                // read.
                if (linhasEsperadas == 1) {
                    EXPECT_EQ(r.value(QStringLiteral("VALOR")).toCurrency(), Currency::fromInt(150))
                        << contexto.toStdString();
                }
            }
        } catch (const db::Error& erro) {
            // ADD_FAILURE does not end the test, so the remaining fragments still run and one pass
            // reports every refused statement. The return skips the row count, which would mean
            // nothing here, and the commit.
            ADD_FAILURE() << contexto.toStdString() << ": " << erro.message().toStdString() << "\n"
                          << sql.toStdString();
            return;
        }
        EXPECT_EQ(linhas, linhasEsperadas) << contexto.toStdString() << "\n" << sql.toStdString();
        t.commit();
    }

    BancosPCASP bancos;
    // Statements already run for this instance. GoogleTest builds a new fixture for each state, so
    // the set is not shared between states.
    std::set<QString> executadas;
};

TEST_P(CatalogoDoEstado, EveryFragmentOfEveryYearAndTypeRunsInTheGeneratorsQuery)
{
    const EstadoDoCatalogo& estado = GetParam();
    // MG's second pair of lists reads the service's source expression.
    const bool comFonteDoServico = QLatin1String(estado.uf) == QLatin1String("MG");
    // Counts the select lists that reached roda, repeated texts included.
    int fragmentos = 0;
    // The MG client whose old source codes join group and code has a source
    // expression of its own up to 2017.
    std::vector<QString> clientes = {QString()};
    // The empty entry already in the list stands for an ordinary client, so MG goes through each
    // year twice and the other states once.
    if (comFonteDoServico)
        clientes.push_back(QStringLiteral("12345678/0001-95"));
    for (int ano = 2012; ano <= 2024; ++ano) {
        for (const QString& especial : clientes) {
            const auto servico = TPCASP::Create(QString::fromLatin1(estado.uf),
                                                QString::number(ano), bancos.acesso, -1, especial);
            // Before 2014 PB, PE, PI and RR kept the standard chart.
            if (servico->Retorna_UF_PLANO() != QLatin1String(estado.uf)) {
                // The fallback to another chart is accepted up to 2013; from 2014 on it fails the
                // test. Either way the year is skipped, since the lists would not be those of the
                // state.
                EXPECT_LT(ano, 2014) << estado.uf;
                continue;
            }
            // Starts at 0 and ends one past the highest type, for RR 0 to 22, so that both edges
            // of the catalogue are asked as well.
            for (int tipo = 0; tipo <= estado.maiorTipo + 1; ++tipo) {
                std::vector<std::pair<const char*, const char*>> pares = {{"S", "G"}};
                // The second pair of modes is asked for MG alone; each select mode must be paired
                // with its own group-by mode.
                if (comFonteDoServico)
                    pares.emplace_back("TCES", "TCEG");
                for (const auto& [modoSelecao, modoAgrupamento] : pares) {
                    const QString contexto =
                        QStringLiteral("%1%6, year %2, type %3, modes %4/%5")
                            .arg(QLatin1String(estado.uf))
                            .arg(ano)
                            .arg(tipo)
                            .arg(QLatin1String(modoSelecao), QLatin1String(modoAgrupamento),
                                 especial.isEmpty() ? QString()
                                                    : QStringLiteral(" (special client)"));
                    const QVariant selecao =
                        servico->RetornaCamposContaCorrente(tipo, QLatin1String(modoSelecao));
                    const QVariant agrupamento =
                        servico->RetornaCamposContaCorrente(tipo, QLatin1String(modoAgrupamento));
                    if (!selecao.isValid()) {
                        // A type without a select list must not have a group-by list, or a caller
                        // would get half a query.
                        EXPECT_FALSE(agrupamento.isValid()) << contexto.toStdString();
                        continue;
                    }
                    // An empty select list (AC's type 0) has nothing to read.
                    if (selecao.toString().trimmed().isEmpty())
                        continue;
                    ++fragmentos;
                    // An invalid group-by list means that the court has none: the items are then
                    // read singly and both journal lines come back. With a list they fold into one
                    // row.
                    if (agrupamento.isValid())
                        roda(consultaAgrupada(estado, selecao.toString(), agrupamento.toString()),
                             contexto, 1);
                    else
                        roda(consultaDosItens(estado, selecao.toString()), contexto, 2);
                }
            }
        }
    }
    // Skipped years and types make no noise, so a service that returned nothing would pass without
    // this check. For RR more than 21 select lists must have been tried.
    EXPECT_GT(fragmentos, estado.maiorTipo);
}

INSTANTIATE_TEST_SUITE_P(Estados, CatalogoDoEstado, ::testing::ValuesIn(kEstados),
                         [](const ::testing::TestParamInfo<EstadoDoCatalogo>& info) {
                             // Becomes the last part of the test name, so the state letters must
                             // be unique within kEstados.
                             return std::string(info.param.uf);
                         });

// A state without a catalogue of its own gets the default lists. Unit 1
// with account 23 and unit 12 with account 3 are two current accounts,
// which one concatenation of the codes would have joined.
TEST(CatalogoPadraoNoBanco, UnitsAndAccountsOfDifferentWidthsStayApart)
{
    BancosPCASP bancos;
    bancos.cliente("SC", "2023");
    const auto servico =
        TPCASP::Create(QStringLiteral("SC"), QStringLiteral("2023"), bancos.acesso, -1);
    ASSERT_EQ(servico->Retorna_UF_PLANO(), QStringLiteral("SC"));
    // Written one after the other, unit 1 with account 23 and unit 12 with account 3 both read
    // "123". The lists must keep the two codes as separate columns.
    for (const auto& [ug, conta] : {std::pair{1, "23"}, std::pair{12, "3"}}) {
        bancos.contabil.insert(QStringLiteral("TABEMPRESA"),
                               {{QStringLiteral("EMPRESA"), Value(ug)}});
        bancos.contabil.insert(QStringLiteral("CONPLA_TCE"),
                               {{QStringLiteral("BALCO"), Value(conta)},
                                {QStringLiteral("ESPECIFIC"), Value("(21) CONTA CORRENTE")}});
        // The credit equals the unit number, so each row can be recognised by its amount: 1.00 for
        // unit 1 and 12.00 for unit 12.
        bancos.contabil.insert(QStringLiteral("CONDIA_TCE"),
                               {{QStringLiteral("SEQ_SAGRES"), Value(1)},
                                {QStringLiteral("UG"), Value(ug)},
                                {QStringLiteral("BALCO"), Value(conta)},
                                {QStringLiteral("ISF"), Value("F")},
                                {QStringLiteral("CREDI"), Value(Currency::fromInt(ug))}});
    }
    // The query builder reads the joins alone; the highest type plays no part here.
    const EstadoDoCatalogo semCatalogo = {"SC", 0, kSemJuncoes};
    // Sorting by the third column, VALOR, puts 1.00 before 12.00, the order in which the loop
    // below expects the units.
    const QString sql =
        consultaAgrupada(semCatalogo,
                         servico->RetornaCamposContaCorrente(21, QStringLiteral("S")).toString(),
                         servico->RetornaCamposContaCorrente(21, QStringLiteral("G")).toString()) +
        QStringLiteral(" ORDER BY 3");
    db::Transaction t(bancos.conexao);
    db::ResultSet linhas = t.query(sql, {Value(1)});
    for (const int ug : {1, 12}) {
        ASSERT_TRUE(linhas.next());
        EXPECT_EQ(linhas.value(QStringLiteral("UG")).toInt(), ug);
        EXPECT_EQ(linhas.value(QStringLiteral("VALOR")).toCurrency(), Currency::fromInt(ug));
    }
    // Two groups and no more; had the units been joined, the loop would already have failed on its
    // first amount, 13.00.
    EXPECT_FALSE(linhas.next());
}

} // namespace
} // namespace velta
