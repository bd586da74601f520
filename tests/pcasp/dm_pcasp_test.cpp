/*
 * Checks how TdmPCASP turns the client record, the version tables and the reference database into
 * answers: the court system, the budget sources in use, version gates and account filters. A test
 * writes the rows it needs, builds a module through modulo(), which replaces the client record,
 * and then questions it. Messages land in a recording list, so a test can count them and compare
 * their text. The databases and that list belong to the fixture, so a later step in a test sees
 * what earlier steps left behind.
 */
#include "pcasp/bancos_pcasp.h"
#include "pcasp/dm_pcasp.h"
#include "pcasp/pcasp_service.h"
#include "pcasp/qt_print.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "shell/erros.h"
#include "shell/mensagens.h"

#include <gtest/gtest.h>

namespace velta {
namespace {

using test::BancosPCASP;

class DataModulePCASP : public ::testing::Test
{
protected:
    DataModulePCASP() : escopo(mensagens) {}

    // Clears CADCLI before inserting, so the table holds one client however often a test calls
    // this. A second call changes the client under a module built earlier; tests that keep two
    // modules finish with the first before making the next.
    std::unique_ptr<TdmPCASP> modulo(const char* est, const char* mexer, const char* pcasp = "S")
    {
        bancos.contabil.execute(QStringLiteral("DELETE FROM CADCLI"));
        bancos.cliente(est, mexer, pcasp);
        auto dm = std::make_unique<TdmPCASP>(bancos.conexao, bancos.conexaoPCASP);
        // What the shared data module hands over: a service built before the
        // client record was read, with no state and no year.
        dm->PCASP_OBJ = TPCASP::Create(QString(), QString(), bancos.acesso, -1);
        return dm;
    }

    void versaoDoScript(int nroScript)
    {
        bancos.contabil.execute(QStringLiteral("DELETE FROM VERSAO"));
        bancos.contabil.insert(QStringLiteral("VERSAO"),
                               {{QStringLiteral("NROSCRIPT"), Value(nroScript)}});
    }

    // Replaces the row instead of adding one, as versaoDoScript does. Both columns get the same
    // number, so tests built on this do not tell which of the two is compared.
    void versaoDosEventos(int nroVersao)
    {
        bancos.referencia.execute(QStringLiteral("DELETE FROM VERSAO"));
        bancos.referencia.insert(QStringLiteral("VERSAO"),
                                 {{QStringLiteral("NROVERSAO"), Value(nroVersao)},
                                  {QStringLiteral("NROVERSAOEVENTO"), Value(nroVersao)}});
    }

    BancosPCASP bancos;
    // Must stay declared before escopo, which is constructed on it: members are built in
    // declaration order and destroyed in reverse.
    MensagensGravadas mensagens;
    MensagensNoEscopo escopo;
};

// The system name follows the predicate that was asked, not the state alone: rr yields SAGRES
// through UsaSAGRES_RR, while RR asked through UsaSIM is false and leaves the name empty. Letter
// case matters for some states: mg and ma fail where MG and MA pass, yet rr and pr are accepted.
TEST_F(DataModulePCASP, CourtSystemOfTheClientsState)
{
    using Predicado = bool (TdmPCASP::*)();
    // Some rows sit on both sides of a year boundary: AL is true in 2021 and 2022 but its name
    // changes from SICAP to SIAP, and PR turns true between 2011 and 2012.
    const struct
    {
        const char* est;
        const char* mexer;
        Predicado predicado;
        bool esperado;
        const char* sistema;
    } casos[] = {
        {"rr", "2023", &TdmPCASP::UsaSAGRES_RR, true, "SAGRES"},
        {"mg", "2023", &TdmPCASP::UsaSICOM, false, ""},
        {"MG", "2023", &TdmPCASP::UsaSICOM, true, "SICOM"},
        {"ma", "2023", &TdmPCASP::UsaSAEMA, false, ""},
        {"MA", "2023", &TdmPCASP::UsaSAEMA, true, "SAEMA"},
        {"AL", "2021", &TdmPCASP::UsaSIAP, true, "SICAP"},
        {"AL", "2022", &TdmPCASP::UsaSIAP, true, "SIAP"},
        {"PR", "2011", &TdmPCASP::UsaSIMAM, false, ""},
        {"pr", "2012", &TdmPCASP::UsaSIMAM, true, "SIMAM"},
        {"PA", "2023", &TdmPCASP::UsaECONTAS, true, "ECONTAS"},
        {"TO", "2023", &TdmPCASP::UsaSICAP, true, "SICAP"},
        {"PE", "2023", &TdmPCASP::UsaSAGRES_PE, true, "SAGRES"},
        {"PI", "2023", &TdmPCASP::UsaSAGRES_PI, true, "SAGRES"},
        {"PB", "2023", &TdmPCASP::UsaSAGRES_PB, true, "SAGRES"},
        {"SE", "2023", &TdmPCASP::UsaSAGRES_SE, true, "SAGRES"},
        {"MT", "2023", &TdmPCASP::UsaAPLIC, true, "APLIC"},
        {"RS", "2023", &TdmPCASP::UsaSIAPC, true, "SIAPC"},
        {"RO", "2023", &TdmPCASP::UsaSIGAP, true, "SIGAP"},
        {"CE", "2023", &TdmPCASP::UsaSIM, true, "SIM"},
        {"RR", "2023", &TdmPCASP::UsaSIM, false, ""},
    };
    // A fresh module per row keeps a name set by one predicate out of the next row. The predicate
    // has to run before vSistemaPCASP is read.
    for (const auto& c : casos) {
        const auto dm = modulo(c.est, c.mexer);
        EXPECT_EQ(((*dm).*(c.predicado))(), c.esperado) << c.est << ' ' << c.mexer;
        EXPECT_EQ(dm->vSistemaPCASP(), QString::fromLatin1(c.sistema)) << c.est << ' ' << c.mexer;
    }
    EXPECT_TRUE(modulo("RR", "2023", "S")->PCASPAtivo());
    EXPECT_FALSE(modulo("RR", "2023", "N")->PCASPAtivo());
}

TEST_F(DataModulePCASP, BudgetModuleSourcesInUse)
{
    // The rows bracket a state's first year: PI turns true in 2020, PE in 2021, AL in 2022 and MG
    // in 2023. MT also depends on the PCASP setting: 2013 is true with N, but 2014 needs S.
    const struct
    {
        const char* est;
        const char* mexer;
        const char* pcasp;
        bool esperado;
    } casos[] = {
        {"PI", "2019", "S", false}, {"PI", "2020", "S", true},  {"PE", "2020", "S", false},
        {"PE", "2021", "S", true},  {"MT", "2014", "S", true},  {"MT", "2013", "N", true},
        {"MT", "2014", "N", false}, {"AL", "2021", "S", false}, {"AL", "2022", "S", true},
        {"MG", "2022", "S", false}, {"MG", "2023", "S", true},  {"RO", "2010", "N", true},
        {"pa", "2023", "S", true},  {"RS", "2023", "S", true},  {"SE", "2023", "S", true},
        {"CE", "2023", "S", true},  {"RR", "2023", "S", false}, {"SP", "2023", "S", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(modulo(c.est, c.mexer, c.pcasp)->Usa_Fonro(), c.esperado) << c.est << c.mexer;

    // This setting overrides state and year: PI in 2019 and RR in 2023 were false above and become
    // true. The value is accepted despite its trailing space. modulo() leaves CONFIG_KOVA alone,
    // so the row has to come after the loop, where it cannot upset the false cases.
    bancos.contabil.insert(QStringLiteral("CONFIG_KOVA"),
                           {{QStringLiteral("MODULO"), Value("CONTAS")},
                            {QStringLiteral("PARAMETRO"), Value("HABIL_FONRO")},
                            {QStringLiteral("VALOR"), Value("S ")}});
    EXPECT_TRUE(modulo("PI", "2019")->Usa_Fonro());
    EXPECT_TRUE(modulo("RR", "2023")->Usa_Fonro());
}

TEST_F(DataModulePCASP, MonthlyDetailOfABudgetLineInMt)
{
    auto ficha = [&](const char* numero, Value dotacao, const char* credito) {
        bancos.contabil.insert(QStringLiteral("DESDIS"),
                               {{QStringLiteral("FICHA"), Value(numero)},
                                {QStringLiteral("DOTAC"), dotacao},
                                {QStringLiteral("CREDITO"), Value(credito)}});
    };
    ficha("10", Value(Currency::fromInt(100)), "SU");
    ficha("11", Value(Currency::fromInt(0)), "OR");
    ficha("12", Value(), "SU");
    auto dm = modulo("MT", "2023");
    // Set after modulo(), which deletes and rewrites CADCLI. The module already exists, and the
    // same object answers differently once the level becomes A below, so the level is not fixed at
    // construction.
    bancos.contabil.execute(QStringLiteral("UPDATE CADCLI SET NURGA_NIVELDETALHA = 'M'"));
    EXPECT_TRUE(dm->AtivaNivelDetalha(QStringLiteral("10")));
    EXPECT_TRUE(dm->AtivaNivelDetalha(QStringLiteral("11")));
    EXPECT_FALSE(dm->AtivaNivelDetalha(QStringLiteral("12")));
    // A budget line that does not exist is not detailed (read as an empty
    // amount it used to count as one with an appropriation).
    EXPECT_FALSE(dm->AtivaNivelDetalha(QStringLiteral("99")));
    bancos.contabil.execute(QStringLiteral("UPDATE CADCLI SET NURGA_NIVELDETALHA = 'A'"));
    EXPECT_FALSE(dm->AtivaNivelDetalha(QStringLiteral("10")));

    auto rr = modulo("RR", "2023");
    bancos.contabil.execute(QStringLiteral("UPDATE CADCLI SET NURGA_NIVELDETALHA = 'M'"));
    EXPECT_FALSE(rr->AtivaNivelDetalha(QStringLiteral("10")));
}

TEST_F(DataModulePCASP, DatabaseScriptTooOld)
{
    // One below the required 18618. The result is false either way; for an outdated script the
    // argument decides whether a warning is recorded.
    versaoDoScript(18617);
    const auto dm = modulo("RR", "2023");
    EXPECT_FALSE(dm->GRENDA_OK_PCASP(false));
    EXPECT_TRUE(mensagens.registros().isEmpty());
    EXPECT_FALSE(dm->GRENDA_OK_PCASP(true));
    ASSERT_EQ(mensagens.registros().size(), 1);
    EXPECT_EQ(mensagens.registros()[0].tipo, TipoMensagem::Aviso);
    EXPECT_EQ(mensagens.registros()[0].texto,
              QStringLiteral("Para utilizar essa versão do contas será necessário ATUALIZAR O "
                             "GRENDA no mínimo para o script 18618 !\nO script atual do seu banco "
                             "de dados é 18617.\nO módulo será finalizado."));
}

TEST_F(DataModulePCASP, AccountingEventsTooOld)
{
    // Exactly the minimum script, so the answer now rests on the events version: 2622 fails and
    // 2623 passes. The module is kept while the row changes, so the version has to be read again
    // on a later call.
    versaoDoScript(18618);
    versaoDosEventos(2622);
    const auto dm = modulo("RR", "2023", "S");
    EXPECT_FALSE(dm->GRENDA_OK_PCASP(false));
    EXPECT_TRUE(mensagens.registros().isEmpty());
    EXPECT_FALSE(dm->GRENDA_OK_PCASP(true));
    ASSERT_EQ(mensagens.registros().size(), 1);
    EXPECT_EQ(mensagens.registros()[0].texto,
              QStringLiteral("Para utilizar esse módulo! É necessário ATUALIZAR OS \"Eventos "
                             "Contábeis\" no mínimo para a Versão 8.21.0.2623 !\nA versão atual é "
                             "8.21.0.2622.\nO módulo será finalizado!"));
    versaoDosEventos(2623);
    EXPECT_TRUE(dm->GRENDA_OK_PCASP(true));
    // Without the PCASP the reference database is not asked.
    versaoDosEventos(1);
    // Events version 1 would fail with S. With N the check passes and the message count stays at
    // the one recorded earlier.
    EXPECT_TRUE(modulo("RR", "2023", "N")->GRENDA_OK_PCASP(true));
    EXPECT_EQ(mensagens.registros().size(), 1);
}

TEST_F(DataModulePCASP, UnreadableReferenceDatabaseIsReportedWhateverTheFlag)
{
    // Well above the minimum, so the script check passes and the failure comes from the reference
    // connection.
    versaoDoScript(20000);
    const auto dm = modulo("RR", "2023", "S");
    // The database name is altered after the module is built but before the check opens it. The
    // failed open must end in a false result and a message, with the connection left closed.
    db::ConnectionParams perdido = bancos.referencia.params();
    perdido.database += QStringLiteral(".inexistente");
    bancos.conexaoPCASP.setParams(perdido);
    EXPECT_FALSE(dm->GRENDA_OK_PCASP(false));
    ASSERT_EQ(mensagens.registros().size(), 1);
    EXPECT_EQ(mensagens.registros()[0].tipo, TipoMensagem::Informacao);
    EXPECT_EQ(mensagens.registros()[0].texto,
              QStringLiteral("Para utilizar a versão desse módulo! É necessário ATUALIZAR O "
                             "\"Eventos Contábeis\" no mínimo para a Versão 8.21.0. 2623 !\nO "
                             "módulo será finalizado!"));
    EXPECT_FALSE(bancos.conexaoPCASP.isOpen());
}

class FiltroPCASP : public DataModulePCASP
{
protected:
    void SetUp() override
    {
        bancos.estado("RR", "N", "N", "N");
        bancos.estado("RS", "N", "N", "N");
        // These rows cover the fallbacks: 11125001 has a ready filter for V and nothing for C,
        // while 11125002 has a blank filter for V and an empty one for C, so its answers must come
        // from the account columns.
        receita("11125001", "2023", "/*CONTA*/ LIKE '4111%'", "", "411", "");
        receita("11125002", "2023", " ", "", "411'2", "112");
        // The last pair differs by state, 00 for RR and 99 for RS, which shows whether a lookup
        // cut or kept the digits it was given.
        natureza("3390300100", "RR");
        natureza("3390300199", "RS");
    }

    void receita(const char* codre, const char* ano, const char* filtroV, const char* filtroC,
                 const char* contaV, const char* contaC)
    {
        bancos.referencia.insert(QStringLiteral("TABRECEITA"),
                                 {{QStringLiteral("CODRE"), Value(codre)},
                                  {QStringLiteral("UF"), Value("RR")},
                                  {QStringLiteral("ANO"), Value(ano)},
                                  {QStringLiteral("FILTRO_VARIACAO"), Value(filtroV)},
                                  {QStringLiteral("FILTRO_COMPETEN"), Value(filtroC)},
                                  {QStringLiteral("CONTA_VARIACAO"), Value(contaV)},
                                  {QStringLiteral("CONTA_COMPETEN"), Value(contaC)}});
    }

    // CONTA_VARIACAO holds the state's letters instead of an account, so the DD case reveals whose
    // row was read. The debit and credit filters are the same in both rows and could not.
    void natureza(const char* catec, const char* uf)
    {
        bancos.referencia.insert(QStringLiteral("TABCATEC"),
                                 {{QStringLiteral("CATEC"), Value(catec)},
                                  {QStringLiteral("UF"), Value(uf)},
                                  {QStringLiteral("ANO"), Value("2023")},
                                  {QStringLiteral("EMPENHO_DEBITO"), Value("/*CONTA*/ LIKE '5%'")},
                                  {QStringLiteral("EMPENHO_CREDITO"), Value("/*CONTA*/ LIKE '6%'")},
                                  {QStringLiteral("CONTA_VARIACAO"), Value(uf)},
                                  {QStringLiteral("CONTA_COMPETEN"), Value("213")}});
    }

    QString filtro(TdmPCASP& dm, const char* tipo, const char* tp, const char* codigo,
                   const char* ficha = "")
    {
        return dm.RETORNA_FILTRO_PCASP(QString::fromLatin1(tipo), QString::fromLatin1(tp),
                                       QString::fromLatin1(codigo), QString::fromLatin1(ficha));
    }
};

TEST_F(FiltroPCASP, RevenueFiltersOfTheClientsStateAndYear)
{
    const auto dm = modulo("RR", "2023");
    // The code is looked up without its dots, 1.1.1.2.50.0.1 as 11125001, and the stored filter
    // comes back unchanged.
    EXPECT_EQ(filtro(*dm, "R", "V", "1.1.1.2.50.0.1"), QStringLiteral("/*CONTA*/ LIKE '4111%'"));
    // A blank filter gives way to the account; a quote in it is doubled.
    EXPECT_EQ(filtro(*dm, "R", "V", "1.1.1.2.50.0.2"), QStringLiteral("/*CONTA*/ LIKE '411''2' "));
    EXPECT_EQ(filtro(*dm, "R", "C", "1.1.1.2.50.0.2"), QStringLiteral("/*CONTA*/ LIKE '112' "));
    EXPECT_EQ(filtro(*dm, "R", "C", "1.1.1.2.50.0.1"), QString());
    EXPECT_EQ(filtro(*dm, "R", "V", "9.9.9.9.99.9.9"), QString());
    // No row set up here has the code 13210411; the 46511 pattern appears when ficha 99100001 is
    // passed.
    EXPECT_EQ(filtro(*dm, "R", "V", "1321.04.1.1", "99100001"),
              QStringLiteral(" /*CONTA*/ LIKE '46511%' "));
    EXPECT_EQ(filtro(*dm, "R", "V", "   "), QString());
    EXPECT_EQ(filtro(*dm, "X", "V", "1.1.1.2.50.0.1"), QString());
    EXPECT_TRUE(mensagens.registros().isEmpty());
    EXPECT_FALSE(bancos.conexaoPCASP.isOpen());
}

TEST_F(FiltroPCASP, ExpenseAccountsWithTheStatesSubDetail)
{
    const auto rr = modulo("RR", "2023");
    // RR turns the last pair into 00, so 3390300199 is looked up as 3390300100. ED and EC return
    // the EMPENHO columns, DD and CD the account columns.
    EXPECT_EQ(filtro(*rr, "D", "ED", "3.3.90.30.01.99"), QStringLiteral("/*CONTA*/ LIKE '5%'"));
    EXPECT_EQ(filtro(*rr, "D", "EC", "3.3.90.30.01.99"), QStringLiteral("/*CONTA*/ LIKE '6%'"));
    EXPECT_EQ(filtro(*rr, "D", "DD", "3.3.90.30.01.99"), QStringLiteral("RR"));
    EXPECT_EQ(filtro(*rr, "D", "CD", "3.3.90.30.01.99"), QStringLiteral("213"));
    // modulo() overwrites the client here, so RR's cases come first. RS searches all ten digits
    // and finds its own row.
    const auto rs = modulo("RS", "2023");
    EXPECT_EQ(filtro(*rs, "D", "DD", "3.3.90.30.01.99"), QStringLiteral("RS"));
    // RS keeps the whole code: one longer than the court's column has no
    // account, which is no failure of the reference database.
    EXPECT_EQ(filtro(*rs, "D", "DD", "3.3.90.30.01.99.99.99.99.99.99"), QString());
    EXPECT_TRUE(mensagens.registros().isEmpty());
}

TEST_F(FiltroPCASP, ReferenceDatabaseThatCannotAnswerGivesAnEmptyFilterAndAMessage)
{
    // The module starts with a working connection and loses it before the lookup. The error must
    // not reach the caller as an exception.
    const auto dm = modulo("RR", "2023");
    db::ConnectionParams perdido = bancos.referencia.params();
    perdido.database += QStringLiteral(".inexistente");
    bancos.conexaoPCASP.setParams(perdido);
    EXPECT_EQ(filtro(*dm, "R", "V", "1.1.1.2.50.0.1"), QString());
    ASSERT_EQ(mensagens.registros().size(), 1);
    EXPECT_EQ(mensagens.registros()[0].texto,
              QStringLiteral("Não foi possível retornar o filtro do PCASP."));
}

TEST_F(DataModulePCASP, CommandTextsOfTheDatasetChains)
{
    // Without a third constructor argument the CONPLA_TCE text has no condition; with 2 it ends in
    // WHERE DB = 2. The comparison is literal, so the spaces count too.
    TdmPCASP semEntidade(bancos.conexao, bancos.conexaoPCASP);
    EXPECT_EQ(semEntidade.QrValidaCatecBeforeOpen(),
              QStringLiteral("select catec, nome, TIPO_CAT from tabcatec where valido = 'S' and "
                             "coalesce(excluido, 'N') <> 'S' "));
    EXPECT_EQ(semEntidade.SQLCDSCONPLA_TCEBeforeOpen(),
              QStringLiteral("SELECT * FROM CONPLA_TCE "));
    TdmPCASP entidade2(bancos.conexao, bancos.conexaoPCASP, 2);
    EXPECT_EQ(entidade2.SQLCDSCONPLA_TCEBeforeOpen(),
              QStringLiteral("SELECT * FROM CONPLA_TCE   WHERE DB = 2 "));
    // The texts run on the accounting database as they stand.
    db::Transaction t(bancos.conexao);
    for (const TdmPCASP* dm : {&semEntidade, &entidade2}) {
        EXPECT_NO_THROW(t.query(dm->QrValidaCatecBeforeOpen()).close());
        EXPECT_NO_THROW(t.query(dm->SQLCDSCONPLA_TCEBeforeOpen()).close());
    }
}

} // namespace
} // namespace velta
