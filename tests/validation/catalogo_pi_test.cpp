/*
 * Checks the PI catalogue year by year: the rows ATUALIZA_FONTES writes, the notice it shows, and
 * what it does with rows that were there before. 2014 and 2018 also clean and rewrite existing
 * groups, so their tests insert groups, application codes and the actions that use them before the
 * call. Database triggers make single deletes or updates fail, to tell an error that is passed
 * over from one that is reported. The message log is cleared wherever a count of notices must
 * belong to one step.
 */
#include "shell/mensagens.h"
#include "validation/catalogo_teste.h"

namespace velta {
namespace {

using test_catalogo::CatalogoFontes;
using test_catalogo::Contagem;
using test_catalogo::nomeContagem;

// %1 takes the year. The text ends at ERRO: and is handed to confereFalha as the expected wording.
const QString kErroSagres =
    QStringLiteral("Ocorreram problemas na atualização da tabela de FONTE DE RECURSO de acordo com "
                   "o SAGRES %1! \r\rERRO:");

// Builds the notice for a year. The wording is the same whether it comes as information (2014,
// 2018) or as a warning (2019), so the tests compare the type separately.
QString avisoSagres(int ano)
{
    return QStringLiteral("TABELA DE FONTE DE RECURSO E CODIGO DE APLICAÇÃO FORAM ATUALIZADOS PARA "
                          "A TABELA DO SAGRES %1!")
        .arg(ano);
}

// FONTE_STN FONINDUSO FONGRUPO FONCODIGO FONRO VINGRUPO VINCODIGO
TEST_F(CatalogoFontes, PiauiSeedsItsCataloguePerYear)
{
    struct Caso
    {
        int ano;
        Contagem linhas;
        TipoMensagem mensagem; // Personalizada: none
    };
    // 2019 is left out because it shows its notice at both calls, while the loop below accepts one
    // at most. It has its own test.
    const Caso casos[] = {
        {2013, {0, 0, 0, 0, 0, 0, 0}, TipoMensagem::Personalizada},
        {2014, {0, 0, 22, 0, 0, 26, 26}, TipoMensagem::Informacao},
        {2016, {0, 0, 0, 0, 0, 0, 0}, TipoMensagem::Personalizada},
        {2018, {0, 0, 34, 0, 0, 22, 22}, TipoMensagem::Informacao},
        {2020, {130, 2, 51, 0, 12, 28, 28}, TipoMensagem::Personalizada},
        {2021, {142, 2, 54, 0, 13, 31, 31}, TipoMensagem::Personalizada},
        {2022, {237, 3, 81, 0, 9, 9, 9}, TipoMensagem::Personalizada},
        {2023, {258, 3, 86, 0, 13, 9, 9}, TipoMensagem::Personalizada},
        {2024, {264, 3, 88, 0, 13, 9, 9}, TipoMensagem::Personalizada},
    };
    for (const Caso& caso : casos) {
        // Without this the notice of 2014 would still be in the log when 2016 expects none and
        // 2018 expects one.
        mensagens.limpa();
        confereSemeadura("PI", caso.ano, caso.linhas);
        // The notice once, after the first call; the second finds its rows.
        if (caso.mensagem == TipoMensagem::Personalizada) {
            EXPECT_TRUE(mensagens.registros().isEmpty()) << caso.ano;
        } else {
            // ASSERT ends the test here when the log is empty, because front() on an empty list is
            // undefined.
            ASSERT_EQ(mensagens.registros().size(), 1) << caso.ano;
            EXPECT_EQ(mensagens.registros().front().texto, avisoSagres(caso.ano));
            EXPECT_EQ(mensagens.registros().front().tipo, caso.mensagem);
        }
    }
    // These three queries read the rows of 2024, the last case. Its groups carry no FONTIPO,
    // unlike those of 2014 below.
    EXPECT_EQ(texto(QStringLiteral("SELECT FONGRUPODESC FROM FONGRUPO WHERE FONGRUPO = '898'")),
              QStringLiteral("Recursos a Classificar (NÃO PASSÍVEL DE EXECUÇÃO ORÇAMENTÁRIA)"));
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM FONGRUPO WHERE FONTIPO IS NOT NULL")), 0);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM FONRO WHERE FONRO IN (3111, 3112)")), 0);

    // Loaded again because 2024 has taken the place of its rows. The groups 902, 910 and 911 share
    // type 92, and the joined text checks code, type and title in one comparison.
    confereSemeadura("PI", 2014, {0, 0, 22, 0, 0, 26, 26});
    EXPECT_EQ(
        texto(QStringLiteral("SELECT LIST(FONGRUPO || '=' || FONTIPO || ' ' || FONGRUPODESC, "
                             "'|') FROM (SELECT * FROM FONGRUPO WHERE FONGRUPO IN ('902', '910', "
                             "'911') ORDER BY FONGRUPO)")),
        QStringLiteral("902=92 TRANSFERÊNCIAS E CONVÊNIOS ESTADUAIS-VINCULADOS–exercícios "
                       "anteriores|910=92 SAÚDE-exercícios anteriores|911=92 "
                       "RPPS-exercícios anteriores"));
    EXPECT_EQ(texto(QStringLiteral("SELECT VINCODIGONOME || '|' || PADRAO FROM VINCODIGO WHERE "
                                   "VINGRUPO = '120' AND VINCODIGO = '000'")),
              QStringLiteral("REMUNERAÇÃO DE APLICAÇÕES FINANCEIRAS-Geral|S"));
}

// 2019 has no probe: each call writes its rows again and warns again.
TEST_F(CatalogoFontes, PiauiOf2019WarnsAtEveryCall)
{
    confereSemeadura("PI", 2019, {0, 2, 44, 0, 0, 28, 28});
    // One confereSemeadura gives two notices because it runs the update twice.
    ASSERT_EQ(mensagens.registros().size(), 2);
    for (const auto& m : mensagens.registros()) {
        EXPECT_EQ(m.texto, avisoSagres(2019));
        EXPECT_EQ(m.tipo, TipoMensagem::Aviso);
    }
}

// The first loads of 2014 and 2018: what nothing uses goes, the groups that
// stay are rewritten with three digits and then take the list's titles.
TEST_F(CatalogoFontes, PiauiFirstLoadsCleanAndRewriteTheGroups)
{
    // A group of an action stays and becomes 005; an unused one goes.
    contabil.execute(QStringLiteral("INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO, FONGRUPODESC) "
                                    "VALUES (0, '5', 'Usado')"));
    contabil.execute(QStringLiteral("INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO, FONGRUPODESC) "
                                    "VALUES (0, '77', 'Livre')"));
    // This action is what makes group 5 count as used; 77 has none and is free to go.
    contabil.execute(QStringLiteral("INSERT INTO PPA_ACOES (CODACAO, FONGRUPO) VALUES (1, '5')"));
    auto v = cria("PI", 2014);
    v->ATUALIZA_FONTES();
    EXPECT_EQ(v->Erros(), QString());
    // 22 is the size of the list alone: 77 is gone, and 5 has become the list's own 005. Left as
    // 5, it would stand beside 005 and make 23.
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM FONGRUPO")), 22);
    EXPECT_EQ(texto(QStringLiteral("SELECT FONTIPO || ' ' || FONGRUPODESC FROM FONGRUPO WHERE "
                                   "FONGRUPO = '005'")),
              QStringLiteral("5 TRANSFERÊNCIAS E CONVÊNIOS FEDERAIS-VINCULADOS"));

    // With a standard application code there, 2014 does nothing at all.
    esvazia();
    contabil.execute(QStringLiteral("INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO, FONGRUPODESC) "
                                    "VALUES (0, '77', 'Livre')"));
    contabil.execute(QStringLiteral("INSERT INTO VINCODIGO (PK_VINCODIGO, VINGRUPO, VINCODIGO, "
                                    "PADRAO) VALUES (0, '999', '000', 'S')"));
    // The first call of this test left its notice in the log, which would spoil the check for
    // silence below.
    mensagens.limpa();
    v->ATUALIZA_FONTES();
    // 77 is used by nothing and is still there, so the cleaning was skipped along with the list.
    EXPECT_EQ(texto(QStringLiteral("SELECT LIST(FONGRUPO) FROM FONGRUPO")), QStringLiteral("77"));
    EXPECT_TRUE(mensagens.registros().isEmpty());

    // 2018 with group 960: nothing happens.
    esvazia();
    contabil.execute(QStringLiteral("INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO, FONGRUPODESC) "
                                    "VALUES (0, '960', 'X')"));
    v = cria("PI", 2018);
    v->ATUALIZA_FONTES();
    // The single group is the inserted 960, and the 34 groups of the 2018 list did not come.
    EXPECT_EQ(nomeContagem(contagem()), nomeContagem({0, 0, 1, 0, 0, 0, 0}));
    EXPECT_TRUE(mensagens.registros().isEmpty());

    // 2018: without codes of group 540 only unused standard codes go; with
    // one, every unused code goes. A refused delete leaves the codes and the
    // year goes on. The list writes 540/000 itself.
    struct Caso
    {
        // Inserts the non-standard code 540/001 before the call, which widens the cleaning from
        // standard codes to every unused one.
        bool com540;
        // Adds a trigger that refuses each delete on VINCODIGO.
        bool vetaExclusao;
        // The codes of groups 540 and 999 expected after the call, in order of group and code.
        const char* ficam;
    };
    // In the first case 999/000 is standard and goes, while 999/001 stays. In the second 540/001
    // makes both codes of 999 go, and is itself unused and goes too. In the third nothing can be
    // deleted, so the three inserted codes remain beside 540/000 from the list.
    const Caso casos[] = {
        {false, false, "540/000 999/001"},
        {true, false, "540/000"},
        {true, true, "540/000 540/001 999/000 999/001"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.ficam);
        esvazia();
        // Each text is the tail of a VALUES list: group, code and the standard flag.
        for (const char* linha : {"'999', '000', 'S'", "'999', '001', 'N'"})
            contabil.execute(QStringLiteral("INSERT INTO VINCODIGO (PK_VINCODIGO, VINGRUPO, "
                                            "VINCODIGO, PADRAO) VALUES (0, %1)")
                                 .arg(QString::fromUtf8(linha)));
        if (caso.com540)
            contabil.execute(QStringLiteral("INSERT INTO VINCODIGO (PK_VINCODIGO, VINGRUPO, "
                                            "VINCODIGO, PADRAO) VALUES (0, '540', '001', 'N')"));
        if (caso.vetaExclusao) {
            // The exception has to exist before the trigger that raises it. Neither is dropped in
            // the loop, so the vetoing case must stay last: a case after it would meet the same
            // refusal, and creating them a second time would fail.
            contabil.execute(QStringLiteral("CREATE EXCEPTION EXCLUSAO_VETADA 'vetada'"));
            contabil.execute(QStringLiteral("CREATE TRIGGER VETA_EXCLUSAO FOR VINCODIGO BEFORE "
                                            "DELETE AS BEGIN EXCEPTION EXCLUSAO_VETADA; END"));
        }
        v->ATUALIZA_FONTES();
        // Erros() is empty in the vetoed case too: a refused delete is not reported here, unlike
        // the refused rewrite of a group in the next test.
        EXPECT_EQ(v->Erros(), QString());
        EXPECT_EQ(texto(QStringLiteral(
                      "SELECT LIST(VINGRUPO || '/' || VINCODIGO, ' ') FROM (SELECT * FROM "
                      "VINCODIGO WHERE VINGRUPO IN ('540', '999') ORDER BY VINGRUPO, VINCODIGO)")),
                  QString::fromUtf8(caso.ficam));
        EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM FONGRUPO")), 34);
    }
}

// A group code that is not a number ends the update under the court
// system's text; a group the database refuses to rewrite keeps its code
// and is named.
TEST_F(CatalogoFontes, PiauiGroupRewriteFailures)
{
    contabil.execute(QStringLiteral("INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO, FONGRUPODESC) "
                                    "VALUES (0, '9', 'Vetado')"));
    // The action keeps group 9 from being deleted as unused. The trigger below guards updates
    // alone, so without the action the rewrite would not be reached.
    contabil.execute(QStringLiteral("INSERT INTO PPA_ACOES (CODACAO, FONGRUPO) VALUES (1, '9')"));
    contabil.execute(QStringLiteral("CREATE EXCEPTION CODIGO_VETADO 'código vetado pelo teste'"));
    // Testing OLD.FONGRUPO limits the refusal to this row, and the list can still update other
    // groups.
    contabil.execute(QStringLiteral("CREATE TRIGGER VETA_FONGRUPO FOR FONGRUPO BEFORE UPDATE AS "
                                    "BEGIN IF (OLD.FONGRUPO = '9') THEN EXCEPTION CODIGO_VETADO; "
                                    "END"));
    auto v = cria("PI", 2014);
    v->ATUALIZA_FONTES();
    // The message names the table, the code and the list being loaded; the database's own text
    // follows and is checked next.
    EXPECT_TRUE(v->Erros().startsWith(QStringLiteral("Erro : FONGRUPO 9 (lista pi_2014.txt")))
        << qPrintable(v->Erros());
    EXPECT_TRUE(v->Erros().contains(QStringLiteral("código vetado pelo teste")));
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM FONGRUPO WHERE FONGRUPO = '9'")), 1);
    // The 22 groups of the list plus the 9 that kept its old code: one refusal does not stop the
    // load.
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM FONGRUPO")), 23);

    esvazia();
    // Removes the action that used 9, so that the one inserted for AB below is the only one left.
    contabil.execute(QStringLiteral("DELETE FROM PPA_ACOES"));
    contabil.execute(QStringLiteral("INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO, FONGRUPODESC) "
                                    "VALUES (0, 'AB', 'Letras')"));
    // The statement breaks no column here. It makes AB a used group, so AB survives the cleaning
    // and reaches the rewrite to three digits, where letters cannot be read as a number.
    confereFalha("PI", 2018, "INSERT INTO PPA_ACOES (CODACAO, FONGRUPO) VALUES (2, 'AB')",
                 kErroSagres.arg(2018));
    // AB is alone, so none of the 34 groups of 2018 remained after the failure.
    EXPECT_EQ(texto(QStringLiteral("SELECT LIST(FONGRUPO) FROM FONGRUPO")), QStringLiteral("AB"));
}

// The probes of 2020 on: each block alone, by what it looks for.
TEST_F(CatalogoFontes, PiauiProbes)
{
    // One probe: the statements in antes prepare the tables, the update of ano runs, and the query
    // in confere must give esperado as text.
    struct Caso
    {
        int ano;
        QStringList antes;
        const char* confere;
        const char* esperado;
    };
    // %1 is the group code and %2 its title; the title matters in 2021, where the probe looks for
    // VAAT in it.
    const QString grupo = QStringLiteral(
        "INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO, FONGRUPODESC) VALUES (0, '%1', '%2')");
    // With 118 titled Outro, 2021 ends at 54 groups, the full list, so 118 is counted among them
    // and 53 were added. IIF gives NULL for the other groups and MAX ignores NULL, which leaves
    // the title of 118. For 2024 the deciding group is 721: once it is there beside 704, the count
    // stays at 2.
    const Caso casos[] = {
        // 1 there but not 2: only 2 is added, 1 keeps its title.
        {2020,
         {QStringLiteral("INSERT INTO FONINDUSO (PK_FONINDUSO, FONINDUSO, DESCRICAO) VALUES (0, "
                         "'1', 'Meu')")},
         "SELECT LIST(FONINDUSO || DESCRICAO, '|') FROM (SELECT * FROM FONINDUSO ORDER BY "
         "FONINDUSO)",
         "1Meu|2Recursos de Exercícios Anteriores Não Comprometidos (Livres)"},
        // 2021 with both VAAT groups named so: no group is written.
        {2021,
         {grupo.arg(QStringLiteral("118"), QStringLiteral("x VAAT")),
          grupo.arg(QStringLiteral("129"), QStringLiteral("y VAAT"))},
         "SELECT COUNT(*) FROM FONGRUPO",
         "2"},
        // 118 without "VAAT": the missing groups come, 118 keeps its title.
        {2021,
         {grupo.arg(QStringLiteral("118"), QStringLiteral("Outro"))},
         "SELECT COUNT(*) || ' ' || MAX(IIF(FONGRUPO = '118', FONGRUPODESC, NULL)) FROM FONGRUPO",
         "54 Outro"},
        // 2024 on a table of the 2023 list (704, no 721): the new groups come.
        {2024,
         {grupo.arg(QStringLiteral("704"), QStringLiteral("X"))},
         "SELECT LIST(FONGRUPO) FROM (SELECT * FROM FONGRUPO WHERE FONGRUPO IN ('704', '720', "
         "'721') ORDER BY FONGRUPO)",
         "704,720,721"},
        {2024,
         {grupo.arg(QStringLiteral("704"), QStringLiteral("X")),
          grupo.arg(QStringLiteral("721"), QStringLiteral("Y"))},
         "SELECT COUNT(*) FROM FONGRUPO",
         "2"},
    };
    for (const Caso& caso : casos)
        confereSonda("PI", caso.ano, caso.antes, caso.confere, caso.esperado);
    // 2020 writes 9130 itself, not 2100.
    confereSemeadura("PI", 2020, {130, 2, 51, 0, 12, 28, 28});
    // LIST joins whichever of the two codes exist, so a result of 9130 alone also proves that 2100
    // is absent.
    EXPECT_EQ(texto(QStringLiteral("SELECT LIST(FONRO) FROM FONRO WHERE FONRO IN (2100, 9130)")),
              QStringLiteral("9130"));
    EXPECT_TRUE(texto(QStringLiteral("SELECT DESCRICAO FROM FONRO WHERE FONRO = 9130"))
                    .contains(QStringLiteral("transferênciasdescorrentes")));
}

} // namespace
} // namespace velta
