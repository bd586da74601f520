/*
 * Runs PossuiMovimentoMes for an RR client of 2023 against one small set of rows at a time and
 * checks whether the month counts as having movement. The helpers insert the rows that one kind of
 * movement needs, and each case wraps them in a function that receives the accounting database.
 * The loop gives every case a fresh BancosPCASP, registers the client, inserts the rows and then
 * creates the service and asks. Since nothing survives from one case to the next, the helpers can
 * reuse fixed keys such as 1 and 10.
 */
#include "pcasp/bancos_pcasp.h"
#include "pcasp/pcasp_service.h"
#include "pcasp/qt_print.h"
#include "shell/erros.h"

#include <functional>
#include <gtest/gtest.h>

namespace velta {
namespace {

using test::BancosPCASP;
using test::TestDatabase;

using Dados = std::function<void(TestDatabase&)>;

// The three dates and flags arrive as Value so that a case can leave any of them null. The cases
// show that a null ABERTURA_DIARIO counts as open while "N" does not.
void entidade(TestDatabase& b, int empresa, Value abertura, Value inicio, Value fim)
{
    b.insert(QStringLiteral("TABEMPRESA"), {{QStringLiteral("EMPRESA"), Value(empresa)},
                                            {QStringLiteral("ABERTURA_DIARIO"), abertura},
                                            {QStringLiteral("DATA_INICIO"), inicio},
                                            {QStringLiteral("DATA_EXT"), fim}});
}

// The budget line ties a movement to entity 1 and carries the EXTRA flag. The same commitment of
// 10 counts with "N" and is left out with "S".
void ficha(TestDatabase& b, int numero, const char* extra)
{
    b.insert(QStringLiteral("DESDIS"), {{QStringLiteral("FICHA"), Value(numero)},
                                        {QStringLiteral("EMPRESA"), Value(1)},
                                        {QStringLiteral("EXTRA"), Value(extra)}});
}

// DESPES has no entity or EXTRA of its own here, so the budget line it points to through FICHA
// must be inserted with it. The keys are fixed at 1, which allows one call per database.
void empenho(TestDatabase& b, const char* extra, QDate data, Currency valor)
{
    ficha(b, 1, extra);
    b.insert(QStringLiteral("DESPES"), {{QStringLiteral("PKEMP"), Value(1)},
                                        {QStringLiteral("FICHA"), Value(1)},
                                        {QStringLiteral("DATAE"), Value(data)},
                                        {QStringLiteral("VADEM"), Value(valor)}});
}

// The cash entry itself names no entity. EMPRESA is set only on DESCON, so a query for entity 1
// has to get there from ORDCAI through account 10.
void caixa(TestDatabase& b, QDate data)
{
    b.insert(QStringLiteral("DESCON"), {{QStringLiteral("PK_DESCON"), Value(1)},
                                        {QStringLiteral("CONTA"), Value(10)},
                                        {QStringLiteral("EMPRESA"), Value(1)}});
    b.insert(QStringLiteral("DESCON_DETALHE"), {{QStringLiteral("PK_DESCON_DETALHE"), Value(1)},
                                                {QStringLiteral("FK_DESCON"), Value(1)},
                                                {QStringLiteral("CONTA"), Value(10)},
                                                {QStringLiteral("CONTAD"), Value(1)}});
    b.insert(QStringLiteral("ORDCAI"), {{QStringLiteral("REG"), Value(1)},
                                        {QStringLiteral("CONTA"), Value(10)},
                                        {QStringLiteral("CONTAD"), Value(1)},
                                        {QStringLiteral("DTLAN"), Value(data)},
                                        {QStringLiteral("DEBIT"), Value(Currency::fromInt(5))}});
}

const Value kNulo;

TEST(MovimentoDoMes, EachKindOfMovementCountsInItsMonth)
{
    const struct
    {
        // Month 0 asks about the opening, 1 to 12 about calendar months and 13 about a closing
        // month. An empty entity code sets no filter, and "01" still finds entity 1, so the code
        // is matched by number rather than as text. The code with a quote must match nothing;
        // pasted raw into the SQL it would make the condition true for entity 1.
        const char* caso;
        Dados dados;
        int mes;
        const char* entidade;
        bool tem;
    } casos[] = {
        {"entity open on 1 January, nothing set",
         [](TestDatabase& b) { entidade(b, 1, kNulo, kNulo, kNulo); }, 0, "", true},
        {"journal not opened", [](TestDatabase& b) { entidade(b, 1, Value("N"), kNulo, kNulo); }, 0,
         "", false},
        {"closed before the year",
         [](TestDatabase& b) { entidade(b, 1, Value("S"), kNulo, Value(QDate(2022, 12, 31))); }, 0,
         "", false},
        {"started during the year",
         [](TestDatabase& b) { entidade(b, 1, Value("S"), Value(QDate(2023, 3, 1)), kNulo); }, 0,
         "", false},
        {"another entity", [](TestDatabase& b) { entidade(b, 1, kNulo, kNulo, kNulo); }, 0, "2",
         false},
        {"the entity asked for", [](TestDatabase& b) { entidade(b, 1, kNulo, kNulo, kNulo); }, 0,
         "01", true},
        {"a quote in the entity code", [](TestDatabase& b) { entidade(b, 1, kNulo, kNulo, kNulo); },
         0, "1' OR '1'='1", false},
        {"commitment in March",
         [](TestDatabase& b) { empenho(b, "N", QDate(2023, 3, 10), Currency::fromInt(10)); }, 3, "",
         true},
        {"commitment of zero",
         [](TestDatabase& b) { empenho(b, "N", QDate(2023, 3, 10), Currency()); }, 3, "", false},
        {"extra-budgetary commitment",
         [](TestDatabase& b) { empenho(b, "S", QDate(2023, 3, 10), Currency::fromInt(10)); }, 3, "",
         false},
        {"commitment in another month",
         [](TestDatabase& b) { empenho(b, "N", QDate(2023, 4, 10), Currency::fromInt(10)); }, 3, "",
         false},
        {"cash entry of 1 January", [](TestDatabase& b) { caixa(b, QDate(2023, 1, 1)); }, 1, "",
         false},
        {"cash entry of 2 January", [](TestDatabase& b) { caixa(b, QDate(2023, 1, 2)); }, 1, "",
         true},
        {"cash entry of 2 January, entity 1", [](TestDatabase& b) { caixa(b, QDate(2023, 1, 2)); },
         1, "1", true},
        {"liquidation in May",
         [](TestDatabase& b) {
             // The commitment is zero and dated April, so it cannot make May true by itself. The
             // liquidation of 3 on 2 May is the one amount left to be found.
             empenho(b, "N", QDate(2023, 4, 10), Currency());
             b.insert(QStringLiteral("DESSUB"),
                      {{QStringLiteral("PKEMP"), Value(1)},
                       {QStringLiteral("NUMSUB"), Value(1)},
                       {QStringLiteral("DATAL"), Value(QDate(2023, 5, 2))},
                       {QStringLiteral("VALIQ"), Value(Currency::fromInt(3))}});
         },
         5, "", true},
        {"budget addition in June",
         [](TestDatabase& b) {
             ficha(b, 1, "N");
             b.insert(QStringLiteral("DESALD"),
                      {{QStringLiteral("NLANC"), Value(1)},
                       {QStringLiteral("FICHA"), Value(1)},
                       {QStringLiteral("DTLAN"), Value(QDate(2023, 6, 2))},
                       {QStringLiteral("VALOR"), Value(Currency::fromInt(3))}});
         },
         6, "", true},
        {"revenue in July",
         [](TestDatabase& b) {
             // Revenue has its own budget table. RECALP finds its entity and EXTRA flag through
             // this row, as a commitment does through DESDIS.
             b.insert(QStringLiteral("RECDIS"), {{QStringLiteral("FICHA"), Value(1)},
                                                 {QStringLiteral("EMPRESA"), Value(1)},
                                                 {QStringLiteral("EXTRA"), Value("N")}});
             b.insert(QStringLiteral("RECALP"),
                      {{QStringLiteral("NLANC"), Value(1)},
                       {QStringLiteral("FICHA"), Value(1)},
                       {QStringLiteral("DTLAN"), Value(QDate(2023, 7, 2))},
                       {QStringLiteral("VALOR"), Value(Currency::fromInt(3))}});
         },
         7, "", true},
        {"closing months",
         [](TestDatabase& b) { empenho(b, "N", QDate(2023, 12, 31), Currency::fromInt(10)); }, 13,
         "", false},
    };
    for (const auto& c : casos) {
        BancosPCASP bancos;
        bancos.cliente("RR", "2023");
        // The rows go in before the service is created, so the answer does not depend on whether
        // the service reads anything while it is being built.
        c.dados(bancos.contabil);
        const auto s =
            TPCASP::Create(QStringLiteral("RR"), QStringLiteral("2023"), bancos.acesso, -1);
        // The month is narrowed to the eight-bit type the method takes. The case name is printed
        // on failure because the line number is the same for all cases.
        EXPECT_EQ(s->PossuiMovimentoMes(static_cast<std::uint8_t>(c.mes),
                                        QString::fromLatin1(c.entidade)),
                  c.tem)
            << c.caso;
    }
}

// Month 13 is answered with false in the table above, but 15 is an error of the caller and must
// raise ErroPCASP instead of looking like a month without movement.
TEST(MovimentoDoMes, AMonthBeyondTheClosingOnesIsRefused)
{
    BancosPCASP bancos;
    bancos.cliente("RR", "2023");
    const auto s = TPCASP::Create(QStringLiteral("RR"), QStringLiteral("2023"), bancos.acesso, -1);
    EXPECT_THROW(s->PossuiMovimentoMes(15, QString()), ErroPCASP);
}

} // namespace
} // namespace velta
