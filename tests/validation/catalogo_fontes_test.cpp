#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "shell/mensagens.h"
#include "validation/catalogo_teste.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

namespace velta {
namespace {

using test::TestDatabase;
using test_catalogo::CatalogoFontes;
using test_catalogo::Contagem;
using test_catalogo::kTabelas;
using test_catalogo::nomeContagem;
using test_catalogo::Retrato;

// Seeding an empty catalogue gives each list's rows; a second call right
// after changes no row of any table.
TEST_F(CatalogoFontes, SeedingAnEmptyCatalogueAndASecondCallThatChangesNothing)
{
    struct Caso
    {
        const char* uf;
        int ano;
        Contagem linhas; // FONTE_STN FONINDUSO FONGRUPO FONCODIGO FONRO VINGRUPO VINCODIGO
    };
    const Caso casos[] = {
        {"RR", 2017, {0, 0, 0, 0, 0, 0, 0}},
        {"RR", 2018, {0, 0, 43, 0, 0, 0, 0}},
        // The 2019 national edition rewrites an older table (short codes, or
        // 1.941.0000); an empty one stays empty.
        {"RR", 2019, {0, 2, 52, 0, 6, 0, 0}},
        {"RR", 2020, {130, 2, 52, 0, 6, 0, 0}},
        {"RR", 2021, {142, 2, 54, 0, 6, 0, 0}},
        // 2124 is written twice: 27 calls, 26 rows.
        {"RR", 2022, {237, 3, 78, 26, 1, 42, 42}},
        {"RR", 2023, {258, 3, 86, 28, 1, 42, 42}},
        {"RR", 2025, {264, 3, 88, 28, 1, 42, 42}},
        {"PB", 2019, {0, 0, 2, 37, 0, 0, 0}},
        {"PB", 2021, {142, 0, 2, 58, 0, 0, 0}},
        {"PB", 2022, {237, 3, 83, 26, 1, 42, 42}},
        {"PB", 2023, {258, 3, 86, 28, 1, 42, 42}},
        {"PB", 2024, {264, 3, 88, 28, 1, 42, 42}},
        {"BA", 2021, {142, 0, 0, 1, 0, 0, 0}},
        // The 28 detailed sources, written again at every call: the 7000 the
        // block's probe looks for is not among them.
        {"BA", 2023, {258, 3, 86, 1, 28, 0, 0}},
        {"BA", 2024, {264, 3, 88, 1, 28, 0, 0}},
        // 76 group calls name 54 groups; the 23 codes add 22 pairs (117/000
        // is the group's own).
        {"RN", 2019, {0, 2, 0, 0, 0, 54, 76}},
        {"RN", 2020, {130, 2, 0, 0, 0, 57, 63}},
        {"RN", 2021, {142, 2, 57, 4, 0, 0, 0}},
        {"RN", 2022, {237, 3, 79, 20, 0, 0, 0}},
        {"RN", 2023, {258, 3, 84, 21, 0, 0, 0}},
        {"RN", 2024, {264, 3, 88, 21, 0, 0, 0}},
        // RS keeps its sources in FONCODIGO (0500 to 0899) and the complement
        // in FONRO.
        {"RS", 2022, {237, 0, 0, 0, 0, 0, 0}},
        {"RS", 2023, {258, 0, 3, 86, 28, 0, 0}},
        {"RS", 2025, {264, 0, 3, 88, 28, 0, 0}},
        // CE: the second half of its detailed sources (year digit 2) lies
        // above 2^31 and is written as well; the 2019 application blocks,
        // whose probes look for the group 116 and the pair 116/040 that they
        // do not write, run at every call and change nothing the second time.
        {"CE", 2019, {0, 2, 0, 0, 62, 45, 49}},
        {"CE", 2021, {142, 2, 0, 0, 132, 49, 49}},
        {"CE", 2015, {0, 2, 0, 0, 132, 49, 49}},
        {"CE", 2022, {237, 0, 71, 0, 180, 0, 0}},
        {"CE", 2024, {264, 0, 85, 0, 202, 0, 0}},
        // A state without a list: the national table only.
        {"AC", 2023, {258, 0, 0, 0, 0, 0, 0}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.uf) + " " + std::to_string(caso.ano));
        for (const char* tabela : kTabelas)
            contabil.execute(QStringLiteral("DELETE FROM %1").arg(tabela));
        const auto v = cria(caso.uf, caso.ano);
        v->ATUALIZA_FONTES();
        EXPECT_EQ(v->Erros(), QString());
        EXPECT_EQ(nomeContagem(contagem()), nomeContagem(caso.linhas));
        const Retrato primeiro = retrato();
        v->ATUALIZA_FONTES();
        EXPECT_EQ(v->Erros(), QString());
        EXPECT_EQ(linhasDiferentes(primeiro, retrato()), 0);
    }
    EXPECT_TRUE(mensagens.registros().isEmpty());
}

TEST_F(CatalogoFontes, TellingRowsOfTheLists)
{
    auto v = cria("RR", 2022);
    v->ATUALIZA_FONTES();
    EXPECT_EQ(texto(QStringLiteral("SELECT FONCODIGODESC FROM FONCODIGO WHERE FONCODIGO = '2124'")),
              QStringLiteral("Benefícios Previdenciários - Ministério Público de Contas - Fundo em "
                             "Repartição (Plano Previdenciário)"));
    EXPECT_EQ(texto(QStringLiteral("SELECT COUNT(*) FROM FONCODIGO WHERE FONCODIGO IN ('3210', "
                                   "'3220')")),
              QStringLiteral("0"));
    EXPECT_EQ(
        texto(QStringLiteral("SELECT NOME FROM FONTE_STN WHERE FONTE_STN = '1.553'")),
        QStringLiteral("Transferências de Recursos do FNDE Referentes ao Programa Nacional de "
                       "Apoio ao Transporte Escolar (PNATE) (Exerc.Corrent"));
    EXPECT_EQ(texto(QStringLiteral("SELECT FUNCAO FROM FONTE_STN WHERE FONTE_STN = '9.500'")),
              QStringLiteral("Recursos de impostos e transferências de impostos de livre aplicação "
                             "- Em atendimento ao disposto no art. 4º, inciso X, "));
    // Each application group has its standard code under its own name.
    EXPECT_EQ(texto(QStringLiteral("SELECT COUNT(*) FROM VINGRUPO G JOIN VINCODIGO C ON "
                                   "C.VINGRUPO = G.VINGRUPO AND C.VINCODIGO = '000' AND "
                                   "C.PADRAO = 'S' AND C.VINCODIGONOME = G.VINGRUPONOME AND "
                                   "C.DETALHAMENTO = G.VINGRUPONOME")),
              QStringLiteral("42"));

    // A group that had a type comes out without one and with the list's title.
    contabil.execute(QStringLiteral("DELETE FROM FONGRUPO"));
    contabil.insert(QStringLiteral("FONGRUPO"), {{QStringLiteral("PK_FONGRUPO"), Value(0)},
                                                 {QStringLiteral("FONGRUPO"), Value("001")},
                                                 {QStringLiteral("FONGRUPODESC"), Value("X")},
                                                 {QStringLiteral("FONTIPO"), Value("LIVRE")}});
    v = cria("RR", 2021);
    v->ATUALIZA_FONTES();
    EXPECT_EQ(texto(QStringLiteral("SELECT COALESCE(FONTIPO, '<null>') || ' ' || FONGRUPODESC FROM "
                                   "FONGRUPO WHERE FONGRUPO = '001'")),
              QStringLiteral("<null> Recursos Ordinários"));
    EXPECT_EQ(texto(QStringLiteral("SELECT LIST(FONRO, ' ') FROM (SELECT FONRO FROM FONRO ORDER "
                                   "BY FONRO)")),
              QStringLiteral("0 2016 2017 2018 2019 2020"));

    // CE: codes above 2^31 are found and written like any other.
    for (const char* tabela : kTabelas)
        contabil.execute(QStringLiteral("DELETE FROM %1").arg(tabela));
    v = cria("CE", 2021);
    v->ATUALIZA_FONTES();
    EXPECT_EQ(v->Erros(), QString());
    EXPECT_EQ(texto(QStringLiteral("SELECT DESCRICAO FROM FONRO WHERE FONRO = 2990000003")),
              QStringLiteral("FUNDEF-Exerc.Ant."));
    EXPECT_EQ(texto(QStringLiteral("SELECT VINGRUPONOME FROM VINGRUPO WHERE VINGRUPO = '410'")),
              QStringLiteral("Recursos vinculados ao RPPS - Plano Previdenciário"));

    // The RN 2019 names: a repeated group keeps its last name, and a pair the
    // group call wrote is not renamed by the code block.
    for (const char* tabela : kTabelas)
        contabil.execute(QStringLiteral("DELETE FROM %1").arg(tabela));
    v = cria("RN", 2019);
    v->ATUALIZA_FONTES();
    EXPECT_EQ(texto(QStringLiteral("SELECT VINGRUPONOME FROM VINGRUPO WHERE VINGRUPO = '116'")),
              QStringLiteral("Transferências do FUNDEB - Destinação 40%"));
    EXPECT_EQ(
        texto(QStringLiteral("SELECT VINCODIGONOME FROM VINCODIGO WHERE VINGRUPO = '117' "
                             "AND VINCODIGO = '000'")),
        QStringLiteral("Transferências do FUNDEB – Complementação da União - Destinação 40%"));
}

// A whole-table list restores a title changed by hand and touches no other
// row; a probed list does so once its probe no longer finds its row.
TEST_F(CatalogoFontes, ARunOnAChangedTitleUpdatesJustThatRow)
{
    struct Caso
    {
        const char* uf;
        int ano;
        const char* muda;      // the hand change
        const char* tiraSonda; // what makes the probed block run again
    };
    const Caso casos[] = {
        {"RR", 2021, "UPDATE FONGRUPO SET FONGRUPODESC = 'Mudado' WHERE FONGRUPO = '520'", nullptr},
        {"RR", 2023, "UPDATE FONCODIGO SET FONCODIGODESC = 'Mudado' WHERE FONCODIGO = '1002'",
         "DELETE FROM FONGRUPO WHERE FONGRUPO = '605'"},
        {"PB", 2022, "UPDATE FONCODIGO SET FONCODIGODESC = 'Mudado' WHERE FONCODIGO = '3110'",
         nullptr},
        {"RN", 2022, "UPDATE FONGRUPO SET FONGRUPODESC = 'Mudado' WHERE FONGRUPO = '711'", nullptr},
        // Its detailed sources are written at every call.
        {"BA", 2023, "UPDATE FONRO SET DESCRICAO = 'Mudado' WHERE FONRO = 1070", nullptr},
        // 0502 present and 0605 missing: the whole list is written again.
        {"RS", 2023, "UPDATE FONRO SET DESCRICAO = 'Mudado' WHERE FONRO = 1111",
         "DELETE FROM FONCODIGO WHERE FONCODIGO = '0605'"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.uf) + " " + std::to_string(caso.ano));
        for (const char* tabela : kTabelas)
            contabil.execute(QStringLiteral("DELETE FROM %1").arg(tabela));
        const auto v = cria(caso.uf, caso.ano);
        v->ATUALIZA_FONTES();
        const Retrato semeado = retrato();
        contabil.execute(QString::fromUtf8(caso.muda));
        const Retrato mudado = retrato();
        ASSERT_EQ(linhasDiferentes(semeado, mudado), 1);
        if (caso.tiraSonda) {
            // While the probe finds its row, the changed title stays.
            v->ATUALIZA_FONTES();
            EXPECT_EQ(linhasDiferentes(mudado, retrato()), 0);
            contabil.execute(QString::fromUtf8(caso.tiraSonda));
        }
        v->ATUALIZA_FONTES();
        EXPECT_EQ(v->Erros(), QString());
        const Retrato depois = retrato();
        // Only the changed row is written anew (and the removed probe row
        // comes back, under a new key).
        EXPECT_EQ(linhasDiferentes(mudado, depois), caso.tiraSonda ? 2 : 1);
        if (!caso.tiraSonda) {
            EXPECT_EQ(linhasDiferentes(semeado, depois), 0);
        }
    }
}

// A row the database refuses is left out and named, with its cause; every
// other row is written; the next call starts with an empty text.
TEST_F(CatalogoFontes, EveryRefusedRowIsNamedInTheErrorText)
{
    contabil.execute(QStringLiteral("CREATE EXCEPTION CODIGO_VETADO 'código vetado pelo teste'"));
    contabil.execute(QStringLiteral(
        "CREATE TRIGGER VETA_FONGRUPO FOR FONGRUPO BEFORE INSERT OR UPDATE AS BEGIN "
        "IF (NEW.FONGRUPO IN ('540', '899', '112')) THEN EXCEPTION CODIGO_VETADO; END"));
    contabil.execute(
        QStringLiteral("CREATE TRIGGER VETA_FONRO FOR FONRO BEFORE INSERT OR UPDATE AS BEGIN "
                       "IF (NEW.FONRO IN (1070, 3220)) THEN EXCEPTION CODIGO_VETADO; END"));
    struct Caso
    {
        const char* uf;
        int ano;
        QStringList nomeados;
        const char* tabela;
        int linhas;
    };
    const Caso casos[] = {
        {"RR",
         2023,
         {QStringLiteral("FONGRUPO 540"), QStringLiteral("FONGRUPO 899")},
         "FONGRUPO",
         84},
        {"PB",
         2022,
         {QStringLiteral("FONGRUPO 540"), QStringLiteral("FONGRUPO 899")},
         "FONGRUPO",
         81},
        {"RN",
         2021,
         {QStringLiteral("FONGRUPO 112"), QStringLiteral("FONGRUPO 540")},
         "FONGRUPO",
         55},
        {"BA",
         2023,
         {QStringLiteral("FONGRUPO 540"), QStringLiteral("FONGRUPO 899"),
          QStringLiteral("FONRO 1070"), QStringLiteral("FONRO 3220")},
         "FONRO",
         26},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.uf);
        for (const char* tabela : kTabelas)
            contabil.execute(QStringLiteral("DELETE FROM %1").arg(tabela));
        const auto v = cria(caso.uf, caso.ano);
        v->ATUALIZA_FONTES();
        const QStringList linhas = v->Erros().split(QLatin1Char('\r'));
        ASSERT_EQ(linhas.size(), caso.nomeados.size()) << qPrintable(v->Erros());
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            EXPECT_TRUE(linhas[i].startsWith(QStringLiteral("Erro : ") + caso.nomeados[i]))
                << qPrintable(linhas[i]);
            EXPECT_TRUE(linhas[i].contains(QStringLiteral("código vetado pelo teste")))
                << qPrintable(linhas[i]);
        }
        EXPECT_EQ(
            contabil.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(caso.tabela)).toInt64(),
            caso.linhas);
        EXPECT_TRUE(mensagens.registros().isEmpty());
    }
    // BA: the next call writes the block again, and once nothing is refused
    // the rows left out are there.
    contabil.execute(QStringLiteral("DROP TRIGGER VETA_FONRO"));
    const auto v = cria("BA", 2023);
    v->ATUALIZA_FONTES();
    EXPECT_EQ(v->Erros(), QString());
    EXPECT_EQ(contabil.scalar(QStringLiteral("SELECT COUNT(*) FROM FONRO")).toInt64(), 28);
}

// A failure that is not a row's (here a column the update writes is gone)
// leaves every table as it was, the national one included, and is shown.
TEST_F(CatalogoFontes, AFailureInTheMiddleLeavesTheTablesAsTheyWere)
{
    struct Caso
    {
        const char* uf;
        int ano;
        const char* quebra;
    };
    const Caso casos[] = {
        {"RR", 2023, "ALTER TABLE FONCODIGO DROP FONCODIGODESC"},
        {"PB", 2022, "ALTER TABLE FONRO DROP DESCRICAO"},
        {"RN", 2021, "ALTER TABLE FONCODIGO DROP TIPO"},
        {"BA", 2023, "ALTER TABLE FONRO DROP DESCRICAO"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.uf);
        TestDatabase banco = TestDatabase::fromScript(QStringLiteral("db/accounting.sql"));
        std::swap(contabil, banco);
        // One row of the catalogue beforehand, which must stay as it is.
        contabil.insert(QStringLiteral("FONGRUPO"),
                        {{QStringLiteral("PK_FONGRUPO"), Value(0)},
                         {QStringLiteral("FONGRUPO"), Value("540")},
                         {QStringLiteral("FONGRUPODESC"), Value("Antigo")}});
        contabil.execute(QString::fromUtf8(caso.quebra));
        const auto v = cria(caso.uf, caso.ano);
        const Contagem antes = contagem();
        mensagens.limpa();
        v->ATUALIZA_FONTES();
        EXPECT_EQ(nomeContagem(contagem()), nomeContagem(antes));
        EXPECT_EQ(texto(QStringLiteral("SELECT FONGRUPODESC FROM FONGRUPO")),
                  QStringLiteral("Antigo"));
        EXPECT_TRUE(v->Erros().startsWith(QStringLiteral("Atualizando Fontes \rErro: ")))
            << qPrintable(v->Erros());
        ASSERT_EQ(mensagens.registros().size(), 1);
        EXPECT_EQ(mensagens.registros().front().texto, v->Erros());
        EXPECT_EQ(mensagens.registros().front().tipo, TipoMensagem::Erro);
    }
}

// The national table alone, and a year that is not a number.
TEST_F(CatalogoFontes, NationalTableEditions)
{
    // 2019: short codes are extended, 1.941.0000 goes.
    contabil.insert(QStringLiteral("FONTE_STN"), {{QStringLiteral("PK_FONTE_STN"), Value(0)},
                                                  {QStringLiteral("FONTE_STN"), Value("1.001")},
                                                  {QStringLiteral("NOME"), Value("Antigo")},
                                                  {QStringLiteral("FUNCAO"), Value("Mantida")}});
    contabil.insert(QStringLiteral("FONTE_STN"),
                    {{QStringLiteral("PK_FONTE_STN"), Value(0)},
                     {QStringLiteral("FONTE_STN"), Value("1.941.0000")}});
    auto v = cria("AC", 2019);
    v->ATUALIZA_FONTE_STN();
    EXPECT_EQ(v->Erros(), QString());
    EXPECT_EQ(contabil.scalar(QStringLiteral("SELECT COUNT(*) FROM FONTE_STN")).toInt64(), 186);
    EXPECT_EQ(
        texto(QStringLiteral("SELECT NOME || ' / ' || FUNCAO FROM FONTE_STN WHERE FONTE_STN = "
                             "'1.001.0000'")),
        QStringLiteral("Recursos Ordinários - Recursos do Exercício Corrente / Mantida"));
    EXPECT_EQ(texto(QStringLiteral("SELECT NOME FROM FONTE_STN WHERE FONTE_STN = '1.116.0060'")),
              QStringLiteral("Transferências do FUNDEB - Destinação 60% - Recursos do Exercício "
                             "Corrente"));

    // 2023: codes that no table uses go before the edition is written.
    contabil.execute(QStringLiteral("DELETE FROM FONTE_STN"));
    for (const char* codigo : {"1.940", "1.941"})
        contabil.insert(QStringLiteral("FONTE_STN"),
                        {{QStringLiteral("PK_FONTE_STN"), Value(0)},
                         {QStringLiteral("FONTE_STN"), Value(codigo)}});
    contabil.insert(
        QStringLiteral("CADCONV_DETALHE"),
        {{QStringLiteral("ID_DETALHE"), Value(1)}, {QStringLiteral("FONTE_STN"), Value("1.941")}});
    v = cria("AC", 2023);
    v->ATUALIZA_FONTE_STN();
    EXPECT_EQ(texto(QStringLiteral("SELECT LIST(FONTE_STN) FROM FONTE_STN WHERE FONTE_STN LIKE "
                                   "'1.94%'")),
              QStringLiteral("1.941"));
    EXPECT_EQ(contabil.scalar(QStringLiteral("SELECT COUNT(*) FROM FONTE_STN")).toInt64(), 259);
    // Titles are cut after 120 characters, suffix included.
    EXPECT_EQ(
        texto(QStringLiteral("SELECT NOME FROM FONTE_STN WHERE FONTE_STN = '9.573'")),
        QStringLiteral("Royalties e Participação Especial de Petróleo e Gás Natural Vinculados "
                       "à Educação - Lei nº 12.858/2013 (Recursos Condici"));
    v = cria("RR", 2024);
    v->ATUALIZA_FONTE_STN();
    EXPECT_EQ(
        texto(QStringLiteral("SELECT NOME FROM FONTE_STN WHERE FONTE_STN = '9.721'")),
        QStringLiteral("Transferências da União Referentes a Cessão Onerosa de Petróleo – Lei "
                       "nº 13.885/2019 (Recursos Condicionados)"));

    // A year that is not a number: shown once, nothing written.
    contabil.execute(QStringLiteral("DELETE FROM FONTE_STN"));
    v = cria("RR", QStringLiteral("20X3"));
    v->ATUALIZA_FONTES();
    EXPECT_TRUE(v->Erros().startsWith(QStringLiteral("Atualizando Fontes \rErro: ")));
    EXPECT_EQ(mensagens.registros().size(), 1);
    EXPECT_EQ(contabil.scalar(QStringLiteral("SELECT COUNT(*) FROM FONTE_STN")).toInt64(), 0);
}

// The row upserts, through a seed list of the test's own.
TEST_F(CatalogoFontes, RowUpsertsOfASeedList)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const auto escreve = [&](const QString& nome, const QString& texto) {
        QFile f(pasta.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto.toUtf8());
    };
    escreve(QStringLiteral("zz_2023.txt"), QStringLiteral("estado\tZZ\tanos\t2023\t*\n"
                                                          "bloco\tFONRO\n"
                                                          "0000\tZero\n"
                                                          "2190000000\tAcima de 32 bits\n"
                                                          "12A\tNão numérico\n"
                                                          "9223372036854775808\tAcima de 64 bits\n"
                                                          "bloco\tVINGRUPO\n"
                                                          "1\tX\n"
                                                          "2\tY\tVINCODIGO=40\n"
                                                          "bloco\tVINCODIGO\n"
                                                          "7/8\tPar como veio\n"
                                                          "bloco\tFONTE_STN\n"
                                                          "1.500\tNovo\n"
                                                          "fim\n"));
    contabil.insert(QStringLiteral("FONRO"), {{QStringLiteral("PK_FONRO"), Value(0)},
                                              {QStringLiteral("FONRO"), Value(0)},
                                              {QStringLiteral("DESCRICAO"), Value("Antigo")}});
    contabil.insert(QStringLiteral("FONTE_STN"), {{QStringLiteral("PK_FONTE_STN"), Value(0)},
                                                  {QStringLiteral("FONTE_STN"), Value("1.500")},
                                                  {QStringLiteral("NOME"), Value("Antigo")},
                                                  {QStringLiteral("FUNCAO"), Value("Mantida")}});
    auto v = cria("ZZ", 2023);
    v->DefinePastaCatalogos(pasta.path());
    v->ATUALIZA_FONTES();
    const QStringList erros = v->Erros().split(QLatin1Char('\r'));
    ASSERT_EQ(erros.size(), 2) << qPrintable(v->Erros());
    EXPECT_EQ(erros[0], QStringLiteral("Erro : FONRO 12A (lista zz_2023.txt, linha 5): “12A” não é "
                                       "um número inteiro"));
    EXPECT_TRUE(erros[1].startsWith(QStringLiteral("Erro : FONRO 9223372036854775808 (lista "
                                                   "zz_2023.txt, linha 6)")));
    EXPECT_EQ(texto(QStringLiteral("SELECT LIST(FONRO || '=' || DESCRICAO, '; ') FROM (SELECT * "
                                   "FROM FONRO ORDER BY FONRO)")),
              QStringLiteral("0=Zero; 2190000000=Acima de 32 bits"));
    EXPECT_EQ(
        texto(QStringLiteral("SELECT LIST(VINGRUPO || '/' || VINCODIGO || '=' || VINCODIGONOME "
                             "|| '/' || COALESCE(DETALHAMENTO, '') || '/' || "
                             "COALESCE(PADRAO, ''), '; ') FROM (SELECT * FROM VINCODIGO "
                             "ORDER BY VINGRUPO, VINCODIGO)")),
        QStringLiteral("001/000=X/X/S; 002/040=Y/Y/S; 7/8=Par como veio//"));
    EXPECT_EQ(texto(QStringLiteral("SELECT NOME || '/' || FUNCAO FROM FONTE_STN WHERE FONTE_STN = "
                                   "'1.500'")),
              QStringLiteral("Novo/Mantida"));
    // Run again: the 64-bit code is found, not added a second time, and the
    // text names this call's refusals only.
    v->ATUALIZA_FONTES();
    EXPECT_EQ(v->Erros().count(QLatin1Char('\r')), 1);
    EXPECT_EQ(contabil.scalar(QStringLiteral("SELECT COUNT(*) FROM FONRO")).toInt64(), 2);

    // A malformed list is a failure of the update, named by file and line.
    escreve(QStringLiteral("zz_2023.txt"),
            QStringLiteral("estado\tZZ\tanos\t2023\t*\nbloco\tFONX\nfim\n"));
    v->ATUALIZA_FONTES();
    EXPECT_EQ(v->Erros(), QStringLiteral("Atualizando Fontes \rErro: Lista de fontes zz_2023.txt, "
                                         "linha 2: tabela desconhecida"));
}

// The developer command runs the operations on a database file: the
// catalogue, the national table alone, the chart check; refused rows and
// failures go to stderr and the exit status tells them.
TEST_F(CatalogoFontes, TheDeveloperCommandRunsTheOperationsOnADatabase)
{
    cria("RR", 2023).reset();
    const auto roda = [&](const QStringList& opcoes, QString* saida = nullptr,
                          QString* erros = nullptr) {
        const Execucao e = rodaFerramenta(opcoes);
        if (saida)
            *saida = e.saida;
        if (erros)
            *erros = e.erros;
        return e.codigo;
    };
    QString saida;
    EXPECT_EQ(roda({QStringLiteral("--plano")}, &saida), 0);
    EXPECT_EQ(saida.trimmed(), QStringLiteral("sim"));
    EXPECT_EQ(roda({QStringLiteral("--stn")}), 0);
    EXPECT_EQ(nomeContagem(contagem()), nomeContagem({258, 0, 0, 0, 0, 0, 0}));

    contabil.execute(QStringLiteral("CREATE EXCEPTION CODIGO_VETADO 'código vetado pelo teste'"));
    contabil.execute(
        QStringLiteral("CREATE TRIGGER VETA_FONGRUPO FOR FONGRUPO BEFORE INSERT AS BEGIN "
                       "IF (NEW.FONGRUPO = '540') THEN EXCEPTION CODIGO_VETADO; END"));
    QString erros;
    EXPECT_EQ(roda({}, nullptr, &erros), 1);
    EXPECT_TRUE(erros.startsWith(QStringLiteral("Erro : FONGRUPO 540 (lista rr_2023.txt")))
        << qPrintable(erros);
    EXPECT_EQ(nomeContagem(contagem()), nomeContagem({258, 3, 85, 28, 1, 42, 42}));

    // A damaged database is a failure, shown on stderr.
    EXPECT_EQ(roda({}, nullptr, &erros), 0);
    contabil.execute(QStringLiteral("DELETE FROM FONGRUPO WHERE FONGRUPO = '605'"));
    contabil.execute(QStringLiteral("ALTER TABLE FONRO DROP DESCRICAO"));
    EXPECT_EQ(roda({}, nullptr, &erros), 1);
    EXPECT_TRUE(erros.startsWith(QStringLiteral("Atualizando Fontes \nErro: ")))
        << qPrintable(erros);
}

// Whether the court chart must be loaded again.
TEST_F(CatalogoFontes, CourtChartUpdateCheck)
{
    struct Conta
    {
        const char* balco;
        const char* tipo;
        const char* ident;
        const char* usuario;
        const char* grupo;
        const char* especific;
    };
    struct Caso
    {
        const char* nome;
        const char* uf;
        int ano;
        std::vector<Conta> contas;
        bool atualiza;
    };
    const Conta comum{"111110100", "A", "F", "S", "1", nullptr};
    const Caso casos[] = {
        {"empty chart", "RR", 2024, {}, true},
        {"RR 2024 with rows", "RR", 2024, {comum}, false},
        {"RR 2022 analytic 23 without user or indicator",
         "RR",
         2022,
         {comum, {"237110100", "A", nullptr, nullptr, "2", nullptr}},
         true},
        {"RR 2022 analytic 23 with an indicator",
         "RR",
         2022,
         {comum, {"237110100", "A", "P", nullptr, "2", nullptr}},
         false},
        {"RR 2018 without 821120100", "RR", 2018, {comum}, true},
        {"RR 2018 with 821120100",
         "RR",
         2018,
         {comum, {"821120100001", "A", "X", "S", "8", nullptr}},
         false},
        // The analytic accounts under 237, not an account named 237.
        {"PE without indicator under 237",
         "PE",
         2023,
         {comum,
          {"237110100", "A", "P", "S", "2", nullptr},
          {"237110200", "A", nullptr, "S", "2", nullptr}},
         true},
        {"PE with indicators under 237",
         "PE",
         2023,
         {comum, {"237110100", "A", "P", "S", "2", nullptr}},
         false},
        {"PB 2015 with 121210601 of type 5",
         "PB",
         2015,
         {comum, {"121210601", "A", "P", "S", "1", "(5) Conta corrente"}},
         false},
        {"PB 2015 without it", "PB", 2015, {comum}, true},
        {"PB without group", "PB", 2023, {{"111110100", "A", "F", "S", nullptr, nullptr}}, true},
        {"PR 2016 without synthetic 33231", "PR", 2016, {comum}, true},
        {"PR 2016 with it",
         "PR",
         2016,
         {comum, {"332310000", "S", nullptr, "S", "3", nullptr}},
         false},
        {"SP 2023 without 113510801 F", "SP", 2023, {comum}, true},
        {"PA 2019 with 218810101",
         "PA",
         2019,
         {comum, {"218810101", "A", "P", "S", "2", nullptr}},
         false},
        {"RS 2017: no trait of an earlier edition", "RS", 2017, {comum}, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        contabil.execute(QStringLiteral("DELETE FROM CONPLA_TCE"));
        for (const Conta& c : caso.contas)
            contabil.insert(
                QStringLiteral("CONPLA_TCE"),
                {{QStringLiteral("BALCO"), Value(c.balco)},
                 {QStringLiteral("TIPO"), Value(c.tipo)},
                 {QStringLiteral("IDENTIFICADOR_SUP_FINAN"), c.ident ? Value(c.ident) : Value()},
                 {QStringLiteral("USUARIO"), c.usuario ? Value(c.usuario) : Value()},
                 {QStringLiteral("GRUPO"), c.grupo ? Value(c.grupo) : Value()},
                 {QStringLiteral("ESPECIFIC"), c.especific ? Value(c.especific) : Value()},
                 {QStringLiteral("N2"), Value("1")}});
        EXPECT_EQ(cria(caso.uf, caso.ano)->VERIFICA_SE_ATUALIZA_PLANO(), caso.atualiza);
    }
    // Tocantins 2022: the current edition marks its accounts under 7211 with
    // a court filter; a chart without one there is loaded again.
    const struct
    {
        const char* balco;
        const char* filtro;
        bool atualiza;
    } tocantins[] = {{"721110000", nullptr, true},
                     {"721110000", "CONDIA_TCE.FONRO > 0", false},
                     {"821110000", "CONDIA_TCE.FONRO > 0", true}};
    for (const auto& caso : tocantins) {
        SCOPED_TRACE(std::string("TO 2022 ") + caso.balco + (caso.filtro ? " filtered" : ""));
        contabil.execute(QStringLiteral("DELETE FROM CONPLA_TCE"));
        for (const char* balco : {"111110100", caso.balco})
            contabil.insert(
                QStringLiteral("CONPLA_TCE"),
                {{QStringLiteral("BALCO"), Value(balco)},
                 {QStringLiteral("TIPO"), Value("A")},
                 {QStringLiteral("IDENTIFICADOR_SUP_FINAN"), Value("F")},
                 {QStringLiteral("USUARIO"), Value("S")},
                 {QStringLiteral("FILTRO_TCE"),
                  caso.filtro && std::string(balco) == caso.balco ? Value(caso.filtro) : Value()},
                 {QStringLiteral("N2"), Value("1")}});
        EXPECT_EQ(cria("TO", 2022)->VERIFICA_SE_ATUALIZA_PLANO(), caso.atualiza);
    }
}

} // namespace
} // namespace velta
