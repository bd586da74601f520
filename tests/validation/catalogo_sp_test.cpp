/*
 * Checks the São Paulo catalogue, where funding groups come with application groups and codes, by
 * seeding it for several years and reading back counts and chosen texts. Rows put there beforehand
 * then show which of them make a run skip its block, and which titles, types and previous names
 * survive it. The last test breaks a column to see the update fail as a whole. The fixture's
 * confere helpers do the runs, and the seeding and probe ones empty the tables first and call the
 * update twice, so each expectation also covers repetition.
 */
#include "shell/mensagens.h"
#include "validation/catalogo_teste.h"

namespace velta {
namespace {

using test_catalogo::CatalogoFontes;

// Builds the INSERT for one application code already in the catalogue. The name goes between
// quotes as it is, so it must not contain an apostrophe. NOME_ANT is left out and stays null,
// which lets a run store the previous name there.
QString vincodigo(const char* grupo, const char* codigo, const char* nome)
{
    return QStringLiteral("INSERT INTO VINCODIGO (PK_VINCODIGO, VINGRUPO, VINCODIGO, "
                          "VINCODIGONOME) VALUES (0, '%1', '%2', '%3')")
        .arg(QLatin1String(grupo), QLatin1String(codigo), QString::fromUtf8(nome));
}

// FONTE_STN FONINDUSO FONGRUPO FONCODIGO FONRO VINGRUPO VINCODIGO
TEST_F(CatalogoFontes, SaoPauloSeedsGroupsAndApplicationCodes)
{
    // In 2020 only the national table is filled; the state's own rows begin with 2021.
    confereSemeadura("SP", 2020, {130, 0, 0, 0, 0, 0, 0});
    // 133 calls over 117 groups in 2021 and 2022, 137 over 113 from 2023.
    confereSemeadura("SP", 2021, {142, 0, 17, 0, 0, 117, 133});
    // 2024 goes before 2023 because each call empties the tables: the queries below read what the
    // last one, 2023, left.
    confereSemeadura("SP", 2024, {264, 0, 17, 0, 0, 113, 137});
    confereSemeadura("SP", 2023, {258, 0, 17, 0, 0, 113, 137});
    EXPECT_TRUE(mensagens.registros().isEmpty());
    // Joining a null with || gives null in SQL, so without COALESCE the missing FONTIPO would
    // swallow the description as well.
    EXPECT_EQ(texto(QStringLiteral("SELECT COALESCE(FONTIPO, '<null>') || ' ' || FONGRUPODESC FROM "
                                   "FONGRUPO WHERE FONGRUPO = '08'")),
              QStringLiteral("<null> EMENDAS PARL. INDIVIDUAIS/LEGIS.MUNIC."));
    // The two short names are equal, and the long text is kept in DETALHAMENTO, its double space
    // before the hyphen included.
    EXPECT_EQ(texto(QStringLiteral("SELECT VINGRUPONOME || '|' || VINCODIGONOME || '|' || "
                                   "DETALHAMENTO FROM VINGRUPO G JOIN VINCODIGO C ON C.VINGRUPO = "
                                   "G.VINGRUPO WHERE G.VINGRUPO = '603'")),
              QStringLiteral("RECURSOS VINC.RPPS-PLANO PREV.EXEC.MUNIC|RECURSOS VINC.RPPS-PLANO "
                             "PREV.EXEC.MUNIC|RECURSOS VINCULADOS AO RPPS - PLANO PREVIDÊNCIÁRIO  "
                             "- PODER EXECUTIVO MUNICIPAL"));
    // The inner query sorts the codes so that LIST joins 000 before 003.
    EXPECT_EQ(texto(QStringLiteral("SELECT LIST(VINCODIGO || ' ' || VINCODIGONOME, '|') FROM "
                                   "(SELECT * FROM VINCODIGO WHERE VINGRUPO = '261' ORDER BY "
                                   "VINCODIGO) WHERE VINCODIGO IN ('000', '003')")),
              QStringLiteral("000 FUNDEB - PROFISSIONAIS DA EDUCAÇÃO|003 FUNDEB-Complem.da "
                             "União-VAAR-Prof.Educação"));
    EXPECT_EQ(texto(QStringLiteral("SELECT VINCODIGONOME FROM VINCODIGO WHERE VINGRUPO = '100'")),
              QStringLiteral("GERAL - Convênios/entidades/fundos"));
}

// Each block's chain of probes, and what a run keeps of what was there.
TEST_F(CatalogoFontes, SaoPauloProbesAndPreviousNames)
{
    struct Caso
    {
        int ano;
        QStringList antes;
        const char* confere;
        const char* esperado;
    };
    // Type '9' and title 'Meu' both differ from the list's, so the result tells which side won:
    // "9Meu" if the row was kept, "3RECURSOS..." if it was overwritten.
    const QString grupo03 = QStringLiteral(
        "INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO, FONGRUPODESC, FONTIPO) VALUES (0, '03', "
        "'Meu', '9')");
    // Counting FONGRUPO tells whether the block ran: 17 groups if it did, 0 if the probes stopped
    // it. In the last case group 100 and its code move "Velho" and "Velho código" into NOME_ANT,
    // while group 110 keeps "Antigo"; its code 000 is new, has no earlier name, and so reads "-".
    // RDB$DATABASE has a single row, which lets the two subqueries come back as one value.
    const Caso casos[] = {
        // Codes of 690 and of 601: not even the groups are written.
        {2023,
         {vincodigo("690", "000", "a"), vincodigo("601", "000", "b")},
         "SELECT COUNT(*) FROM FONGRUPO",
         "0"},
        // 690 without 601: the whole block runs.
        {2023, {vincodigo("690", "000", "a")}, "SELECT COUNT(*) FROM FONGRUPO", "17"},
        // 260/701 without "VAAF" in its name: the block runs.
        {2022,
         {vincodigo("260", "701", "Outro"), vincodigo("800", "000", "PARL.IND")},
         "SELECT COUNT(*) FROM FONGRUPO",
         "17"},
        {2022,
         {vincodigo("260", "701", "VAAF"), vincodigo("800", "000", "PARL.IND")},
         "SELECT COUNT(*) FROM FONGRUPO",
         "0"},
        // A group there keeps its title and type in 2021 and 2022 ...
        {2022,
         {grupo03},
         "SELECT FONTIPO || FONGRUPODESC FROM FONGRUPO WHERE FONGRUPO = '03'",
         "9Meu"},
        // ... and takes the list's from 2023.
        {2023,
         {grupo03},
         "SELECT FONTIPO || FONGRUPODESC FROM FONGRUPO WHERE FONGRUPO = '03'",
         "3RECURSOS PRÓPRIOS DE FUNDOS ESPECIAIS DE DESPESA-VINCULADOS"},
        // The name before is kept once in NOME_ANT; one kept already stays.
        {2023,
         {QStringLiteral("INSERT INTO VINGRUPO (PK_VINGRUPO, VINGRUPO, VINGRUPONOME) VALUES (0, "
                         "'100', 'Velho')"),
          QStringLiteral("INSERT INTO VINGRUPO (PK_VINGRUPO, VINGRUPO, VINGRUPONOME, NOME_ANT) "
                         "VALUES (0, '110', 'Novo', 'Antigo')"),
          vincodigo("100", "000", "Velho código")},
         "SELECT (SELECT G.NOME_ANT || '/' || C.NOME_ANT FROM VINGRUPO G JOIN VINCODIGO C ON "
         "C.VINGRUPO = G.VINGRUPO AND C.VINCODIGO = '000' WHERE G.VINGRUPO = '100') || '|' || "
         "(SELECT G.NOME_ANT || '/' || COALESCE(C.NOME_ANT, '-') FROM VINGRUPO G JOIN VINCODIGO C "
         "ON C.VINGRUPO = G.VINGRUPO AND C.VINCODIGO = '000' WHERE G.VINGRUPO = '110') FROM "
         "RDB$DATABASE",
         "Velho/Velho código|Antigo/-"},
    };
    // confereSonda empties the tables before it runs antes, so no case sees the rows of another.
    for (const Caso& caso : casos)
        confereSonda("SP", caso.ano, caso.antes, caso.confere, caso.esperado);
}

TEST_F(CatalogoFontes, SaoPauloFailureIsShownUnderItsText)
{
    // The run from 2023 on stores previous names in NOME_ANT, so dropping that column makes it
    // fail. The change to the schema stays for the rest of the test, so a seeding check could not
    // follow it here. The counts must equal those before the call, which shows that the national
    // table is undone along with the state's rows.
    confereFalha("SP", 2023, "ALTER TABLE VINCODIGO DROP NOME_ANT",
                 QStringLiteral("Ocorreram problemas na atualização da tabela de FONTE DE RECURSO "
                                "e CODIGO DE APLICAÇÃO de acordo com o AUDESP 2023! \r\rERRO:"));
}

} // namespace
} // namespace velta
