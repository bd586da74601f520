/*
 * Covers how TPCASP is configured by state, year and optional entity number, and what its answers
 * are once configured. Each test first writes client and state rows through BancosPCASP and then
 * creates the service, because creation already counts clients and may read the year. After that
 * the tests ask for table states, PCASP use, revenue levels and masks, or look up expense, revenue
 * and closing-event accounts in the reference database. Several tests build a second service after
 * changing rows, to show which data an answer came from.
 */
#include "pcasp/bancos_pcasp.h"
#include "pcasp/pcasp_service.h"
#include "pcasp/qt_print.h"
#include "shell/erros.h"

#include <gtest/gtest.h>
#include <typeinfo>

namespace velta {
namespace {

using test::BancosPCASP;
using test::ConsultasContadas;

class ServicoPCASP : public ::testing::Test
{
protected:
    // A db of -1 stands for no entity number. Any other value selects the client row with that DB.
    std::shared_ptr<IPCASP> servico(const char* est, const char* exercicio, int db = -1)
    {
        return TPCASP::Create(QString::fromLatin1(est), QString::fromLatin1(exercicio),
                              bancos.acesso, db);
    }

    BancosPCASP bancos;
};

TEST_F(ServicoPCASP, RefusesAClientTableWithTwoClientsWithoutAnEntityNumber)
{
    bancos.cliente("RR", "2023");
    // The second client differs from the first in its CNPJ, which makes two counted clients.
    bancos.cliente("RR", "2023", "S", "98765432/0001-10");
    // EXPECT_THROW cannot look at the message, so the exception is caught by hand. FAIL is reached
    // only if creation succeeds.
    try {
        servico("RR", "2023");
        FAIL() << "two clients were accepted";
    } catch (const ErroPCASP& erro) {
        EXPECT_EQ(erro.mensagem(),
                  QStringLiteral("Necessário informar o DB no construtor da classe "
                                 "“TPCASP” do Projeto!"));
    }
    // With an entity number the table may hold several clients.
    EXPECT_NO_THROW(servico("RR", "2023", 1));
}

TEST_F(ServicoPCASP, ClientsWithoutACnpjAreNotCounted)
{
    bancos.cliente("RR", "2023");
    // A null CNPJ keeps this row out of the count, so one client remains and creation succeeds.
    bancos.cliente("RR", "2023", "S", nullptr);
    EXPECT_NO_THROW(servico("RR", "2023"));
}

TEST_F(ServicoPCASP, ShellServiceWithEmptyStateAndYearAnswersAsForNoState)
{
    bancos.cliente("RR", "2023");
    const auto s = servico("", "");
    EXPECT_FALSE(s->UtilizaPlanoPadrao());
    EXPECT_EQ(s->Retorna_UF_RECEITA(), QString());
    EXPECT_EQ(s->Retorna_UF_DESPESA(), QString());
    EXPECT_EQ(s->Retorna_UF_PLANO(), QString());
    // The grouping list is valid here even though there is no state, and it takes the form with
    // ISF.
    EXPECT_EQ(s->RetornaCamposContaCorrente(1, QStringLiteral("G")).toString(),
              QStringLiteral("CONDIA_TCE.UG, CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, "
                             "CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)"));
    // These raised a conversion error on the empty year and ended whatever
    // the user was doing; no year now reads as before every layout.
    EXPECT_FALSE(s->PCASP2018());
    // Seven levels and the short source mask are also what RR gets for years before 2018.
    EXPECT_EQ(s->NiveisCodigoReceita(), 7);
    EXPECT_EQ(s->MascaraFonte(), QStringLiteral("9.999;1;"));
}

TEST_F(ServicoPCASP, StatesWhoseTablesFollowFixedRules)
{
    bancos.cliente("RR", "2023");
    // The three flags tell, in order, whether revenue, expense and chart use the standard SP
    // tables. Fixed year rules come first: MA 2020 answers MA although all its flags are "S", and
    // RR 2013 answers SP although all are "N". PE in 2014 follows its flags, giving PE, SP, PE,
    // while in 2013 its chart is still SP. XX has no state row and keeps its own code.
    bancos.estado("MA", "S", "S", "S");
    bancos.estado("RR", "N", "N", "N");
    bancos.estado("PE", "N", "S", "N");
    const struct
    {
        const char* est;
        const char* ano;
        const char* receita;
        const char* despesa;
        const char* plano;
        bool padrao;
    } casos[] = {
        {"MA", "2019", "SP", "SP", "SP", true},  {"MA", "2020", "MA", "MA", "MA", false},
        {"RR", "2013", "SP", "SP", "SP", true},  {"RR", "2014", "RR", "RR", "RR", false},
        {"PE", "2013", "PE", "SP", "SP", true},  {"PE", "2014", "PE", "SP", "PE", false},
        {"XX", "2023", "XX", "XX", "XX", false},
    };
    for (const auto& c : casos) {
        const auto s = servico(c.est, c.ano);
        EXPECT_EQ(s->Retorna_UF_RECEITA(), QString::fromLatin1(c.receita)) << c.est << c.ano;
        EXPECT_EQ(s->Retorna_UF_DESPESA(), QString::fromLatin1(c.despesa)) << c.est << c.ano;
        EXPECT_EQ(s->Retorna_UF_PLANO(), QString::fromLatin1(c.plano)) << c.est << c.ano;
        // UtilizaPlanoPadrao follows the chart alone: PE 2013 is true with its own revenue table,
        // because its chart is SP.
        EXPECT_EQ(s->UtilizaPlanoPadrao(), c.padrao) << c.est << c.ano;
    }
}

TEST_F(ServicoPCASP, RrClientOnTheStandardChartGetsTheStandardCatalogue)
{
    bancos.cliente("RR", "2023");
    // Only the chart flag is "S", so the catalogue is seen to depend on the chart state and not on
    // the client's state.
    bancos.estado("RR", "N", "N", "S");
    const auto s = servico("RR", "2023");
    EXPECT_EQ(s->Retorna_UF_PLANO(), QStringLiteral("SP"));
    // The standard catalogue has no grouping list for type 1 and ends its field list with
    // CA_COMPLETO, whereas the state's own ends with ISF.
    EXPECT_FALSE(s->RetornaCamposContaCorrente(1, QStringLiteral("G")).isValid());
    EXPECT_EQ(s->RetornaCamposContaCorrente(1, QStringLiteral("A")).toStringList().last(),
              QStringLiteral("CA_COMPLETO"));

    // The state row now says "N" and a new service is created to read it, leaving the earlier one
    // as it was configured.
    bancos.estado("RR", "N", "N", "N");
    const auto proprio = servico("RR", "2023");
    EXPECT_EQ(proprio->RetornaCamposContaCorrente(1, QStringLiteral("A")).toStringList().last(),
              QStringLiteral("ISF"));
}

TEST_F(ServicoPCASP, YearOfLettersFailsOnlyWhereTheStateRuleReadsIt)
{
    bancos.cliente("RR", "2023");
    // RR and MA have rules that compare the year, at 2014 and 2020, so creation has to convert it
    // and fails on letters. SC can be created because no such rule reads its year.
    EXPECT_THROW(servico("RR", "ano"), ErroConversao);
    EXPECT_THROW(servico("MA", "ano"), ErroConversao);
    EXPECT_NO_THROW(servico("SC", "ano"));
}

TEST_F(ServicoPCASP, EntityNumberFiltersTheClientRow)
{
    // The rows are written directly because this test needs control of the DB column. They are
    // alike except for DB and the PCASP flag.
    bancos.contabil.insert(QStringLiteral("CADCLI"), {{QStringLiteral("EST"), Value("PA")},
                                                      {QStringLiteral("MEXER"), Value("2014")},
                                                      {QStringLiteral("PCASP"), Value("N")},
                                                      {QStringLiteral("DB"), Value(3)}});
    bancos.contabil.insert(QStringLiteral("CADCLI"), {{QStringLiteral("EST"), Value("PA")},
                                                      {QStringLiteral("MEXER"), Value("2014")},
                                                      {QStringLiteral("PCASP"), Value("S")},
                                                      {QStringLiteral("DB"), Value(4)}});
    // The state starts in 2015, so by the state alone 2014 would be false. A true answer for
    // entity 4 can come only from its own client row.
    bancos.estado("PA", "N", "N", "N", "2015");
    // PA in 2014 uses the PCASP when its client says so, whatever the state's
    // first year: so the answer shows which client row was read.
    EXPECT_TRUE(servico("PA", "2014", 4)->UtilizaPcasp());
    EXPECT_FALSE(servico("PA", "2014", 3)->UtilizaPcasp());
}

TEST_F(ServicoPCASP, PcaspInUseByFirstYearOfTheState)
{
    bancos.cliente("RR", "2023", "N");
    bancos.estado("RR", "N", "N", "N", "2015");
    // The client says "N" in both years, yet 2015 is true: for RR the state's first year decides,
    // and that year itself is included.
    EXPECT_FALSE(servico("RR", "2014")->UtilizaPcasp());
    EXPECT_TRUE(servico("RR", "2015")->UtilizaPcasp());
    // A state without a row has no first year to wait for, and counts as using the PCASP.
    EXPECT_TRUE(servico("XX", "2015")->UtilizaPcasp());
    bancos.estado("PA", "N", "N", "N", "2016");
    // The only client is from RR, so there is no PA row to say yes, and 2014 lies before the first
    // year of 2016.
    EXPECT_FALSE(servico("PA", "2014")->UtilizaPcasp());
    bancos.estado("PR", "N", "N", "N", "2013");
    EXPECT_TRUE(servico("PR", "2014")->UtilizaPcaspEstado());
    // The two questions are separate: for RR in 2015 UtilizaPcasp is true while UtilizaPcaspEstado
    // is false.
    EXPECT_FALSE(servico("RR", "2015")->UtilizaPcaspEstado());
}

TEST_F(ServicoPCASP, PaIn2014FollowsItsClient)
{
    bancos.cliente("PA", "2014", "S");
    bancos.estado("PA", "N", "N", "N", "2016");
    // With first year 2016 the state rule would say no, so the true answer comes from the "S" of
    // the PA client.
    EXPECT_TRUE(servico("PA", "2014")->UtilizaPcasp());
}

TEST_F(ServicoPCASP, PcaspInUseIsAskedOncePerInstanceAndCopiedByAssign)
{
    bancos.cliente("RR", "2023");
    auto contadas = std::make_shared<ConsultasContadas>(bancos.acesso);
    const auto s = TPCASP::Create(QStringLiteral("RR"), QStringLiteral("2023"), contadas, -1);
    // Creating the service runs queries too, so the count is taken afterwards and only the
    // difference is compared.
    const int depoisDeCriar = contadas->consultas;
    EXPECT_TRUE(s->UtilizaPcasp());
    EXPECT_TRUE(s->UtilizaPcasp());
    // Two calls cost one query, which means the first answer is kept in the instance.
    EXPECT_EQ(contadas->consultas, depoisDeCriar + 1);

    std::shared_ptr<IPCASP> copia;
    // The target pointer is empty, so Assign has to create the service it fills. The ASSERT below
    // stops the test before a null pointer is used.
    s->Assign(copia);
    ASSERT_TRUE(copia);
    EXPECT_TRUE(copia->UtilizaPcasp());
    EXPECT_EQ(copia->Retorna_UF_PLANO(), QStringLiteral("RR"));
    EXPECT_EQ(copia->RetornaCamposContaCorrente(9, QStringLiteral("S")),
              s->RetornaCamposContaCorrente(9, QStringLiteral("S")));
    // The count has not moved since the second call on the original. The copy took over the
    // remembered answer, and its chart state and field lists need no query either.
    EXPECT_EQ(contadas->consultas, depoisDeCriar + 1);
}

TEST_F(ServicoPCASP, AssignOntoAnExistingServiceReplacesItsConfiguration)
{
    bancos.cliente("RR", "2023");
    bancos.estado("RR", "N", "N", "N");
    const auto s = servico("RR", "2023");
    // The target starts with another state and another year, so both answers below show that its
    // old configuration was replaced.
    std::shared_ptr<IPCASP> alvo = servico("SP", "2017");
    s->Assign(alvo);
    EXPECT_EQ(alvo->Retorna_UF_PLANO(), QStringLiteral("RR"));
    EXPECT_TRUE(alvo->PCASP2018());
}

TEST_F(ServicoPCASP, EventTableVersion)
{
    bancos.cliente("RR", "2023");
    const auto s = servico("RR", "2023");
    // An empty version table reads as version 0, which satisfies a request for 0 but not for 1.
    bancos.referencia.execute(QStringLiteral("DELETE FROM VERSAO"));
    EXPECT_EQ(s->RetornaVersaoEvento(), 0);
    EXPECT_FALSE(s->VersaoEventoAtualizada(1));
    EXPECT_TRUE(s->VersaoEventoAtualizada(0));
    bancos.referencia.insert(QStringLiteral("VERSAO"),
                             {{QStringLiteral("NROVERSAOEVENTO"), Value(2700)}});
    // The same service now sees 2700, so the version is read again on each call and is not
    // remembered.
    EXPECT_EQ(s->RetornaVersaoEvento(), 2700);
    EXPECT_TRUE(s->VersaoEventoAtualizada(2700));
}

TEST_F(ServicoPCASP, UnreachableReferenceDatabaseIsNotAnUpToDateVersion)
{
    bancos.cliente("RR", "2023");
    const auto s = servico("RR", "2023");
    db::ConnectionParams perdido = bancos.referencia.params();
    perdido.database += QStringLiteral(".inexistente");
    // The connection is closed before its parameters change, so that the next query has to open
    // the database that does not exist.
    bancos.conexaoPCASP.close();
    bancos.conexaoPCASP.setParams(perdido);
    // Asking for version 0 would be true with an empty table. False here shows that a failed read
    // is kept apart from version 0, while RetornaVersaoEvento lets the database error through to
    // its caller.
    EXPECT_FALSE(s->VersaoEventoAtualizada(0));
    EXPECT_THROW(s->RetornaVersaoEvento(), db::Error);
}

// One state and year with the three answers that must agree: the 2018 layout flag, the number of
// levels and the input mask.
struct CasoNiveis
{
    const char* est;
    const char* ano;
    bool pcasp2018;
    int niveis;
    const char* mascara;
};

TEST_F(ServicoPCASP, RevenueCodeLevelsAndMasks)
{
    bancos.cliente("RR", "2023");
    bancos.estado("SP", "N", "N", "N");
    // The mask and the level count follow from each other: the first four digits are one level
    // each, and every group after them is one more. RR 2017 has three groups after 0000, so 4 + 3
    // = 7; TO 2018 has seven, so 11. Where the 2018 flag is true, the third and fourth groups of
    // the mask have one digit instead of two. A change to either method must keep the other in
    // step.
    const CasoNiveis casos[] = {
        {"RR", "2017", false, 7, R"(0000\.00\.00\.00;1;_)"},
        {"RR", "2018", true, 8, R"(0000\.00\.0\.0\.00;1;_)"},
        {"RR", "2023", true, 8, R"(0000\.00\.0\.0\.00;1;_)"},
        {"TO", "2018", false, 11, R"(0000\.00\.00\.00\.00\.00\.00\.00;1;_)"},
        {"TO", "2019", true, 11, R"(0000\.00\.0\.0\.00\.00\.00\.00;1;_)"},
        {"MS", "2020", true, 8, R"(0000\.00\.0\.0\.00;1;_)"},
        {"MS", "2021", true, 10, R"(0000\.00\.0\.0\.00\.00\.00;1;_)"},
        {"SP", "2018", true, 8, R"(0000\.00\.0\.0\.00;1;_)"},
        {"SP", "2019", true, 9, R"(0000\.00\.0\.0\.00\.00;1;_)"},
        {"BA", "2018", true, 10, R"(0000\.00\.0\.0\.00\.00\.00;1;_)"},
        {"RO", "2017", false, 10, R"(0000\.00\.00\.00\.00\.00\.00;1;_)"},
        {"PR", "2017", false, 9, R"(0000\.00\.00\.00\.00\.00;1;_)"},
        {"AC", "2017", false, 8, R"(0000\.00\.00\.00\.00;1;_)"},
        {"MA", "2019", true, 9, R"(0000\.00\.0\.0\.00\.00;1;_)"},
        {"MA", "2018", true, 8, R"(0000\.00\.0\.0\.00;1;_)"},
    };
    for (const CasoNiveis& c : casos) {
        const auto s = servico(c.est, c.ano);
        EXPECT_EQ(s->PCASP2018(), c.pcasp2018) << c.est << c.ano;
        EXPECT_EQ(s->NiveisCodigoReceita(), c.niveis) << c.est << c.ano;
        EXPECT_EQ(s->MascaraCodigoReceita(), QString::fromLatin1(c.mascara)) << c.est << c.ano;
    }
}

TEST_F(ServicoPCASP, SourceMaskAndStateWidths)
{
    bancos.cliente("RR", "2023");
    const struct
    {
        const char* ano;
        const char* mascara;
    } casos[] = {{"2018", "9.999;1;"},
                 {"2019", "9.999.9999;1;"},
                 {"2021", "9.999.9999;1;"},
                 {"2022", "9.999;1;"},
                 {"2023", "9.999;1;"}};
    for (const auto& c : casos)
        EXPECT_EQ(servico("RR", c.ano)->MascaraFonte(), QString::fromLatin1(c.mascara)) << c.ano;
    const auto s = servico("RR", "2023");
    // The state code is accepted in lower case, and an unknown state gives 0 rather than an error.
    EXPECT_EQ(s->DigitosUF(QStringLiteral("rs")), 6);
    EXPECT_EQ(s->DigitosUF(QStringLiteral("TO")), 8);
    EXPECT_EQ(s->DigitosUF(QStringLiteral("RR")), 2);
    EXPECT_EQ(s->DigitosUF(QStringLiteral("XX")), 0);
    EXPECT_THROW(servico("RR", "ano"), ErroConversao);
}

TEST_F(ServicoPCASP, ExpenseNatureAccounts)
{
    bancos.cliente("RR", "2023");
    bancos.estado("RR", "N", "N", "N");
    bancos.referencia.insert(
        QStringLiteral("TABCATEC"),
        {{QStringLiteral("CATEC"), Value("3390300100")},
         {QStringLiteral("UF"), Value("RR")},
         {QStringLiteral("ANO"), Value("2023")},
         {QStringLiteral("EMPENHO_DEBITO"), Value("/*CONTA*/ LIKE '5221%' OR /*CONTA*/ = '6221'")},
         {QStringLiteral("EMPENHO_CREDITO"), Value("/*CONTA*/ LIKE '6221%'")},
         {QStringLiteral("CONTA_VARIACAO"), Value("331110100")},
         {QStringLiteral("CONTA_COMPETEN"), Value("213110100")}});
    const auto s = servico("RR", "2023");
    // Without its dots the code is 33903001, eight digits, and it must still find the ten-digit
    // row 3390300100.
    const auto d = s->RetornaDespesa(QStringLiteral("3.3.90.30.01"));
    EXPECT_EQ(d->FiltroDebito(), QStringLiteral("BALCO LIKE '5221%' OR BALCO = '6221'"));
    EXPECT_EQ(d->FiltroCredito(), QStringLiteral("BALCO LIKE '6221%'"));
    // CONTA_VARIACAO comes back as the debit account and CONTA_COMPETEN as the credit account.
    EXPECT_EQ(d->ContaDebito(), QStringLiteral("331110100"));
    EXPECT_EQ(d->ContaCredito(), QStringLiteral("213110100"));

    // A code without a row still gives an object, with empty texts, so callers can read it without
    // a null check.
    const auto nenhuma = s->RetornaDespesa(QStringLiteral("3.3.90.39.01"));
    EXPECT_EQ(nenhuma->FiltroDebito(), QString());
    EXPECT_EQ(nenhuma->ContaCredito(), QString());
    // Both objects are alive during the comparison, so different addresses prove that each call
    // returns a new one.
    EXPECT_NE(nenhuma.get(), s->RetornaDespesa(QStringLiteral("3.3.90.39.01")).get());
}

TEST_F(ServicoPCASP, RsFallsBackToItsOwnSubDetails)
{
    bancos.cliente("RS", "2023");
    bancos.estado("RS", "N", "N", "N");
    const auto s = servico("RS", "2023");
    const QString natureza = QStringLiteral("3.3.90.30.01.000001");
    // Neither table has the code yet, so the answer is empty. This also shows that the later
    // result comes from the row inserted next.
    EXPECT_EQ(s->RetornaDespesa(natureza)->ContaDebito(), QString());
    // The sub-details are in the accounting database, not the reference one, and keep the code
    // with its dots. The marker in the filter is replaced in the same way as for reference rows.
    bancos.contabil.insert(QStringLiteral("TABCATEC_SUB"),
                           {{QStringLiteral("CATECSUB"), Value(natureza)},
                            {QStringLiteral("VALIDO"), Value("S")},
                            {QStringLiteral("IMPORTADO"), Value("N")},
                            {QStringLiteral("EMPENHO_DEBITO"), Value("/*CONTA*/ = '522'")},
                            {QStringLiteral("CONTA_VARIACAO"), Value("331")}});
    // The same service finds the row after missing it once, so an empty result is not remembered.
    const auto d = s->RetornaDespesa(natureza);
    EXPECT_EQ(d->FiltroDebito(), QStringLiteral("BALCO = '522'"));
    EXPECT_EQ(d->ContaDebito(), QStringLiteral("331"));
}

TEST_F(ServicoPCASP, RevenueCodeAccounts)
{
    bancos.cliente("RR", "2023");
    bancos.estado("RR", "N", "N", "N");
    bancos.referencia.insert(QStringLiteral("TABRECEITA"),
                             {{QStringLiteral("CODRE"), Value("11125001")},
                              {QStringLiteral("UF"), Value("RR")},
                              {QStringLiteral("ANO"), Value("2023")},
                              {QStringLiteral("FILTRO_VARIACAO"), Value("/*CONTA*/ LIKE '4%'")},
                              {QStringLiteral("FILTRO_COMPETEN"), Value("/*CONTA*/ LIKE '1%'")},
                              {QStringLiteral("CONTA_VARIACAO"), Value("411")},
                              {QStringLiteral("CONTA_COMPETEN"), Value("112")}});
    // The dotted code has twelve digits, 111250010000, while the table keeps eight. The last two
    // pairs must be cut off to reach 11125001.
    const auto r = servico("RR", "2023")->RetornaReceita(QStringLiteral("1.1.1.2.50.0.1.00.00"));
    EXPECT_EQ(r->FILTRO_BALCO_PATRIM_V(), QStringLiteral("BALCO LIKE '4%'"));
    EXPECT_EQ(r->FILTRO_BALCO_PATRIM_C(), QStringLiteral("BALCO LIKE '1%'"));
    EXPECT_EQ(r->CONTA_BALCO_PATRIM_V(), QStringLiteral("411"));
    EXPECT_EQ(r->CONTA_BALCO_PATRIM_C(), QStringLiteral("112"));
    // This code is exactly the stored 11125001, so only the year differs. A row of 2023 must not
    // answer for 2022.
    EXPECT_EQ(servico("RR", "2022")
                  ->RetornaReceita(QStringLiteral("1.1.1.2.50.0.1"))
                  ->CONTA_BALCO_PATRIM_V(),
              QString());
}

TEST_F(ServicoPCASP, CodeLongerThanTheReferenceColumnHasNoRow)
{
    // A code of more parts than the court's tables keep is simply not there:
    // an empty answer, not a database error ending the caller's run.
    bancos.cliente("RS", "2023");
    bancos.estado("RS", "N", "N", "N");
    // A state outside the 27 has no stored length and keeps the whole code.
    const QString longa = QStringLiteral("3.3.90.30.01.99.99.99.99.99.99.99.99.99.99.99.99");
    // RS is a demanding case, since a miss in the reference table is followed by a search in its
    // own sub-details. The long code must come back empty from both.
    const auto despesa = servico("RS", "2023")->RetornaDespesa(longa);
    EXPECT_EQ(despesa->ContaDebito(), QString());
    EXPECT_EQ(despesa->FiltroCredito(), QString());

    const auto receita =
        servico("XX", "2023")->RetornaReceita(QStringLiteral("1.1.1.2.50.0.1.00.00.00.00.00.00"));
    EXPECT_EQ(receita->CONTA_BALCO_PATRIM_V(), QString());
    EXPECT_EQ(receita->FILTRO_BALCO_PATRIM_C(), QString());
}

TEST_F(ServicoPCASP, CounterpartAccountOfTheClosingEvent)
{
    bancos.cliente("RR", "2023");
    bancos.estado("RR", "N", "N", "N");
    // Every row belongs to the same event and state. What varies is the group number, the account,
    // the debit or credit side and the year.
    auto grupo = [&](int g, const char* conta, const char* dc, const char* ano) {
        bancos.referencia.insert(QStringLiteral("GRUPO"),
                                 {{QStringLiteral("GRUPO"), Value(g)},
                                  {QStringLiteral("CONTA"), Value(conta)},
                                  {QStringLiteral("D_C"), Value(dc)},
                                  {QStringLiteral("EVENTO"), Value("8.13-22")},
                                  {QStringLiteral("ANO"), Value(ano)},
                                  {QStringLiteral("UF"), Value("RR")}});
    };
    grupo(1, "211110100", "D", "2022");
    grupo(2, "212110100", "C", "2022");
    grupo(3, "221110100", "C", "2022");
    grupo(4, "231110100", "D", "2022");
    // This row repeats group 1 in the service's own year, to show which year the search uses.
    grupo(1, "299999999", "D", "2023");
    const auto s = servico("RR", "2023");
    // The account is found as a debit in group 1, and the answer is the account of the next row,
    // group 2.
    EXPECT_EQ(s->RetornaContaContrapartida(QStringLiteral("211110100")),
              QStringLiteral("212110100"));
    // This account stands on the credit side, so it is no starting point and has no counterpart.
    EXPECT_EQ(s->RetornaContaContrapartida(QStringLiteral("221110100")), QString());
    // The last debit row has no next row: its own account comes back.
    EXPECT_EQ(s->RetornaContaContrapartida(QStringLiteral("231110100")),
              QStringLiteral("231110100"));
    // The service is for 2023 but finds the rows of 2022 and not this one, so the search goes by
    // the year before the service's.
    EXPECT_EQ(s->RetornaContaContrapartida(QStringLiteral("299999999")), QString());
}

} // namespace
} // namespace velta
