/*
 * Runs ATUALIZA_FONTES on a validator made for one state and year, after leftover rows, vetoing
 * triggers or damaged list files have been put in its way, and compares the rows written and the
 * text of Erros(). The fixture supplies the database as contabil and the shown messages as
 * mensagens; both carry over from one pass of a loop to the next, which is why several loops call
 * esvazia before the update. Preparation has to come first: rows and triggers in the database, and
 * DefinePastaCatalogos for lists read from a folder. Whole sets of counts are compared through
 * nomeContagem, in the order FONTE_STN, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, VINGRUPO,
 * VINCODIGO.
 */
#include "shell/mensagens.h"
#include "validation/catalogo_teste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace velta {
namespace {

using test_catalogo::CatalogoFontes;
using test_catalogo::Contagem;
using test_catalogo::nomeContagem;

// Rows that an earlier edition of the lists wrote only to mark them applied
// go at the next call, and the lists' own rows are as they would be without
// them; a second call changes nothing.
TEST_F(CatalogoFontes, MarksOfAnEarlierEditionAreRemoved)
{
    const QString fonro =
        QStringLiteral("INSERT INTO FONRO (PK_FONRO, FONRO, DESCRICAO) VALUES (-1, 7000, '%1')");
    // Code and title together make the row a mark: the third case below keeps code 7000 under the
    // title "Outra", and there the row has to survive.
    const QString baMarca = fonro.arg(QStringLiteral("Lista de fontes detalhadas do exercício "
                                                     "carregada"));
    // A group mark is a pair of rows, the VINGRUPO row and its VINCODIGO row 000, so removing it
    // means clearing both tables. The title fills %2 twice, for VINCODIGONOME and DETALHAMENTO;
    // arg() with two arguments replaces every place in one pass.
    const auto grupo = [](const char* codigo, const char* nome) {
        return QStringList{
            QStringLiteral("INSERT INTO VINGRUPO (PK_VINGRUPO, VINGRUPO, VINGRUPONOME) VALUES "
                           "(-1, '%1', '%2')")
                .arg(QLatin1String(codigo), QString::fromUtf8(nome)),
            QStringLiteral("INSERT INTO VINCODIGO (PK_VINCODIGO, VINGRUPO, VINCODIGO, "
                           "VINCODIGONOME, DETALHAMENTO, PADRAO) VALUES (-1, '%1', '000', '%2', "
                           "'%2', 'S')")
                .arg(QLatin1String(codigo), QString::fromUtf8(nome))};
    };
    const auto fonte = [](const char* codigo) {
        return QStringLiteral("INSERT INTO FONCODIGO (PK_FONCODIGO, FONCODIGO, TIPO, "
                              "FONCODIGODESC, VINCULADO) VALUES (-1, '%1', 'P', 'Lista de fontes "
                              "do exercício carregada', 'N')")
            .arg(QLatin1String(codigo));
    };
    // Gives group 116 a second code beside the 000 that grupo() inserts, so the CE case has two
    // VINCODIGO rows to lose. Its title holds a literal percent sign and must not be passed
    // through arg().
    const QString vinculo = QStringLiteral(
        "INSERT INTO VINCODIGO (PK_VINCODIGO, VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES (-1, "
        "'116', '040', 'Transferências do FUNDEB - Destinação 40%')");
    // With source 87 present, a group 098 would stop the Goiás lists of 2023. The 71 codes
    // expected in that case therefore also show that the mark does not answer the probe.
    const QString fonte87 = QStringLiteral(
        "INSERT INTO FONCODIGO (PK_FONCODIGO, FONCODIGO, FONCODIGODESC) VALUES (-1, '87', 'X')");
    struct Caso
    {
        const char* uf;
        int ano;
        QStringList antes;
        // Returns a single string. COUNT skips the nulls that NULLIF makes of the mark's code, so
        // the two numbers agree only when no mark is left: 28 list rows plus a surviving 7000
        // would read "29 28" instead of "28 28".
        const char* confere;
        const char* esperado;
    };
    // The GO query selects from RDB$DATABASE, Firebird's one-row system table, to get exactly one
    // line out of its subqueries. Its leading 0 is the sum of the 098 rows in VINGRUPO and
    // VINCODIGO, so a mark half removed would show as 1.
    const Caso casos[] = {
        {"BA",
         2023,
         {baMarca},
         "SELECT COUNT(*) || ' ' || COUNT(NULLIF(FONRO, 7000)) FROM FONRO",
         "28 28"},
        {"BA",
         2024,
         {baMarca},
         "SELECT COUNT(*) || ' ' || COUNT(NULLIF(FONRO, 7000)) FROM FONRO",
         "28 28"},
        // The code under another title is the catalogue's own: it stays,
        // and the block its probe guards is not written.
        {"BA",
         2023,
         {fonro.arg(QStringLiteral("Outra"))},
         "SELECT COUNT(*) || ' ' || MAX(DESCRICAO) FROM FONRO",
         "1 Outra"},
        {"GO", 2023,
         grupo("098", "Lista de códigos de aplicação do exercício carregada") << fonte87,
         "SELECT ((SELECT COUNT(*) FROM VINGRUPO WHERE VINGRUPO = '098') + (SELECT COUNT(*) FROM "
         "VINCODIGO WHERE VINGRUPO = '098')) || ' ' || (SELECT COUNT(*) FROM VINCODIGO) FROM "
         "RDB$DATABASE",
         "0 71"},
        {"RO",
         2023,
         {fonte("721")},
         "SELECT COUNT(*) || ' ' || COUNT(NULLIF(FONCODIGO, '721')) FROM FONCODIGO",
         "86 86"},
        // 721 is a source of the 2024 list: it comes back with its title.
        {"RO",
         2024,
         {fonte("721"), fonte("722")},
         "SELECT COUNT(*) || ' ' || COUNT(NULLIF(FONCODIGO, '722')) || ' ' || (SELECT "
         "FONCODIGODESC FROM FONCODIGO WHERE FONCODIGO = '721') FROM FONCODIGO",
         "88 88 Transferências da União Referentes a Cessão Onerosa de Petróleo – Lei  nº "
         "13.885/2019"},
        {"CE", 2019, grupo("116", "Transferências do FUNDEB") << vinculo,
         "SELECT (SELECT COUNT(*) FROM VINGRUPO) || ' ' || COUNT(*) || ' ' || COUNT(NULLIF("
         "VINGRUPO, '116')) FROM VINCODIGO",
         "45 49 49"},
    };
    for (const Caso& caso : casos)
        confereSonda(caso.uf, caso.ano, caso.antes, caso.confere, caso.esperado);
}

// A mark that a table of the database uses stays, named in the refusals.
TEST_F(CatalogoFontes, AMarkInUseStaysAndIsNamed)
{
    contabil.execute(QStringLiteral(
        "INSERT INTO FONRO (PK_FONRO, FONRO, DESCRICAO) VALUES (-1, 7000, 'Lista de fontes "
        "detalhadas do exercício carregada')"));
    // The reference that keeps the mark: a row of another table holding code 7000 in its own FONRO
    // column.
    contabil.insert(QStringLiteral("CADCONV_DETALHE"), {{QStringLiteral("ID_DETALHE"), Value(1)},
                                                        {QStringLiteral("FONRO"), Value(7000)}});
    const auto v = cria("BA", 2023);
    v->ATUALIZA_FONTES();
    // Only the start and the end of the text are compared, so the position of the entry inside the
    // list file may change without touching the test.
    EXPECT_TRUE(
        v->Erros().startsWith(QStringLiteral("Erro : FONRO 7000 (lista ba_2023.txt, linha ")))
        << qPrintable(v->Erros());
    EXPECT_TRUE(v->Erros().endsWith(QStringLiteral("mantida porque a tabela CADCONV_DETALHE usa o "
                                                   "código")))
        << qPrintable(v->Erros());
    // The kept mark is the only row. As with the title "Outra" above, a code 7000 that stays
    // answers the probe, and none of the 28 rows of the list are written.
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM FONRO")), 1);
    // A refused row is reported through Erros() alone; no message is shown to the user, unlike a
    // list that fails as a whole.
    EXPECT_TRUE(mensagens.registros().isEmpty());
}

// The title of group 753 from 2023 on begins with a no-break space.
TEST_F(CatalogoFontes, TheTitleOfGroup753BeginsWithANoBreakSpace)
{
    // Written as a code point because in the source it would look like an ordinary space.
    // QString::trimmed() counts U+00A0 as whitespace, so a title trimmed on its way to the table
    // would fail the comparison.
    const QString titulo = QChar(0x00A0) + QStringLiteral("Recursos Provenientes de Taxas, "
                                                          "Contribuições e Preços Públicos");
    for (const char* uf : {"RR", "PB"})
        for (const int ano : {2023, 2024}) {
            SCOPED_TRACE(std::string(uf) + " " + std::to_string(ano));
            // Without emptying the tables, a group 753 left by the previous state or year could
            // answer the query in place of the one under test.
            esvazia();
            cria(uf, ano)->ATUALIZA_FONTES();
            EXPECT_EQ(
                texto(QStringLiteral("SELECT FONGRUPODESC FROM FONGRUPO WHERE FONGRUPO = '753'")),
                titulo);
        }
}

// An application group is two rows: the one the database refuses is left
// out and named, the other is written.
TEST_F(CatalogoFontes, ARefusedApplicationGroupKeepsItsCodeRow)
{
    contabil.execute(QStringLiteral("CREATE EXCEPTION CODIGO_VETADO 'código vetado pelo teste'"));
    // The two triggers veto opposite halves of different groups: 110 loses its VINGRUPO row and,
    // through the next trigger, 115 loses its VINCODIGO row. Each surviving half shows that the
    // rows of a pair are written independently.
    contabil.execute(
        QStringLiteral("CREATE TRIGGER VETA_VINGRUPO FOR VINGRUPO BEFORE INSERT AS BEGIN "
                       "IF (NEW.VINGRUPO = '110') THEN EXCEPTION CODIGO_VETADO; END"));
    contabil.execute(
        QStringLiteral("CREATE TRIGGER VETA_VINCODIGO FOR VINCODIGO BEFORE INSERT AS BEGIN "
                       "IF (NEW.VINGRUPO = '115') THEN EXCEPTION CODIGO_VETADO; END"));
    const auto v = cria("RR", 2023);
    v->ATUALIZA_FONTES();
    // Refusals are joined by a carriage return, one entry for each refused row. The assertion on
    // the size also protects the indexing below it.
    const QStringList erros = v->Erros().split(QLatin1Char('\r'));
    ASSERT_EQ(erros.size(), 2) << qPrintable(v->Erros());
    EXPECT_TRUE(erros[0].startsWith(QStringLiteral("Erro : VINGRUPO 110 (lista rr_2023.txt, "
                                                   "linha ")))
        << qPrintable(erros[0]);
    EXPECT_TRUE(erros[1].startsWith(QStringLiteral("Erro : VINCODIGO 115/000 (lista rr_2023.txt, "
                                                   "linha ")))
        << qPrintable(erros[1]);
    EXPECT_TRUE(erros[1].contains(QStringLiteral("código vetado pelo teste")));
    // The first LIST reads VINGRUPO, where only 115 got in, and the second reads VINCODIGO, where
    // only 110 did, hence "115 110".
    EXPECT_EQ(texto(QStringLiteral("SELECT (SELECT LIST(VINGRUPO) FROM VINGRUPO WHERE VINGRUPO IN "
                                   "('110', '115')) || ' ' || LIST(VINGRUPO) FROM VINCODIGO "
                                   "WHERE VINGRUPO IN ('110', '115')")),
              QStringLiteral("115 110"));
    // An undisturbed RR 2023 gives 42 rows in each of the last two tables; one veto in each leaves
    // 41 and 41, and the other counts are untouched.
    EXPECT_EQ(nomeContagem(contagem()), nomeContagem({258, 3, 86, 28, 1, 41, 41}));
}

// RETORNA_FONTE_STN reads the national table again after an update of it
// on the same validator.
TEST_F(CatalogoFontes, TheNationalSourceLookupSeesTheTableAnUpdateWrote)
{
    // Both ways of updating the national table are tried, the full update and the one for
    // FONTE_STN alone.
    for (const bool todas : {false, true}) {
        SCOPED_TRACE(todas ? "ATUALIZA_FONTES" : "ATUALIZA_FONTE_STN");
        esvazia();
        contabil.insert(QStringLiteral("FONTE_STN"),
                        {{QStringLiteral("PK_FONTE_STN"), Value(0)},
                         {QStringLiteral("FONTE_STN"), Value("1.001")}});
        const auto v = cria("RR", 2019);
        // The lookup before the update matters: it makes the validator read the table while only
        // the bare 1.001 row is there. Without it, a validator that held on to its first reading
        // would still pass.
        EXPECT_EQ(v->RETORNA_FONTE_STN(QStringLiteral("1.001")), QString());
        if (todas)
            v->ATUALIZA_FONTES();
        else
            v->ATUALIZA_FONTE_STN();
        ASSERT_EQ(v->Erros(), QString());
        EXPECT_EQ(v->RETORNA_FONTE_STN(QStringLiteral("1.001")), QStringLiteral("1.001.0000"));
    }
}

// The built-in lists copied to a folder, where a test may damage one.
class ListasCopiadas : public CatalogoFontes
{
protected:
    // Copies every file under its own name, so the folder can stand in for the built-in lists
    // through DefinePastaCatalogos. The member pasta is already constructed when the body runs.
    ListasCopiadas()
    {
        const QDir embutidas(QStringLiteral(":/catalogos"));
        for (const QString& nome : embutidas.entryList(QDir::Files))
            QFile::copy(embutidas.filePath(nome), pasta.filePath(nome));
    }

    // Cuts by bytes, not by lines, so the last line may be left broken. A failed ASSERT_TRUE
    // returns only from here: the test is marked as failed but the caller goes on.
    void corta(const QString& nome, qint64 tamanho)
    {
        QFile f(pasta.filePath(nome));
        // Files copied out of Qt resources arrive read-only, so resizing would fail without the
        // owner's write permission.
        f.setPermissions(f.permissions() | QFileDevice::WriteOwner);
        ASSERT_TRUE(f.resize(tamanho));
    }

    qint64 tamanho(const QString& nome) const { return QFileInfo(pasta.filePath(nome)).size(); }

    // Appends the bytes as given, so the caller supplies the line break. The data reaches the disk
    // when f closes at the end of the function.
    void acrescenta(const QString& nome, const QByteArray& texto)
    {
        QFile f(pasta.filePath(nome));
        f.setPermissions(f.permissions() | QFileDevice::WriteOwner);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(texto);
    }

    // Belongs to one test and is deleted with the fixture, so damage done to a list never reaches
    // another test.
    QTemporaryDir pasta;
};

// A list or a title list cut short, or with a line after its end, is
// refused with the file named before anything is written: the national
// table too stays as it was, and the message is shown once.
TEST_F(ListasCopiadas, AListCutShortIsRefusedBeforeAnythingIsWritten)
{
    struct Caso
    {
        const char* arquivo;
        const char* uf;
        int ano;
        bool acrescenta; // a line after the end, in place of a cut
        // What must follow the update's own heading, "Atualizando Fontes \rErro: "; the rest of
        // the message is not compared.
        const char* inicio;
    };
    // The state decides which file matters: the national list is reached through AC and the title
    // list through RO. A cut and an added line are told apart by their texts.
    const Caso casos[] = {
        {"rr_2023.txt", "RR", 2023, false, "A lista de fontes rr_2023.txt está incompleta"},
        {"rr_2023.txt", "RR", 2023, true, "Lista de fontes rr_2023.txt, linha "},
        {"stn_2023.txt", "AC", 2023, false, "A lista de fontes stn_2023.txt está incompleta"},
        {"titulos_2023.txt", "RO", 2023, false,
         "A lista de títulos titulos_2023.txt está incompleta"},
        {"titulos_2023.txt", "RO", 2023, true,
         "A lista de títulos titulos_2023.txt tem linhas depois"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.arquivo) + (caso.acrescenta ? " appended" : " cut"));
        const QString arquivo = QString::fromLatin1(caso.arquivo);
        // Kept before the damage because the file is restored at the end of each pass. The lambda
        // uses EXPECT_TRUE since the ASSERT macros return without a value and would not compile in
        // a function that returns one.
        const QByteArray original = [&] {
            QFile f(pasta.filePath(arquivo));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            return f.readAll();
        }();
        if (caso.acrescenta)
            acrescenta(arquivo, "1\tDepois do fim\n");
        else
            corta(arquivo, tamanho(arquivo) / 2);
        esvazia();
        const auto v = cria(caso.uf, caso.ano);
        v->DefinePastaCatalogos(pasta.path());
        // Clears what earlier passes showed, so the count of one below belongs to this case.
        mensagens.limpa();
        v->ATUALIZA_FONTES();
        EXPECT_TRUE(v->Erros().startsWith(QStringLiteral("Atualizando Fontes \rErro: ") +
                                          QString::fromUtf8(caso.inicio)))
            << qPrintable(v->Erros());
        EXPECT_EQ(nomeContagem(contagem()), nomeContagem({0, 0, 0, 0, 0, 0, 0}));
        ASSERT_EQ(mensagens.registros().size(), 1);
        EXPECT_EQ(mensagens.registros().front().tipo, TipoMensagem::Erro);

        // Two files appear in two cases each, so they must be whole again before the next pass.
        // Truncate also drops the line added after the end.
        QFile f(pasta.filePath(arquivo));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(original);
    }
    // Whole again, the lists run.
    const auto v = cria("RR", 2023);
    v->DefinePastaCatalogos(pasta.path());
    v->ATUALIZA_FONTES();
    EXPECT_EQ(v->Erros(), QString());
    // The tables need no emptying here: the refused updates wrote nothing, so the counts are those
    // of a first run.
    EXPECT_EQ(nomeContagem(contagem()), nomeContagem({258, 3, 86, 28, 1, 42, 42}));
}

// A folder of lists that does not exist or holds none is a failure of the
// update, named.
TEST_F(CatalogoFontes, AFolderWithoutListsIsAFailure)
{
    QTemporaryDir vazia;
    struct Caso
    {
        QString pasta;
        const char* fim;
    };
    // filePath() only composes a name and creates nothing, so the first folder really is absent.
    // In the second text, <uf>_<ano>.txt is literal and is not filled with the state and year.
    const Caso casos[] = {
        {vazia.filePath(QStringLiteral("nao_existe")), "” não existe."},
        {vazia.path(), "” não tem nenhuma lista (<uf>_<ano>.txt)."},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.fim);
        const auto v = cria("RR", 2023);
        v->DefinePastaCatalogos(caso.pasta);
        v->ATUALIZA_FONTES();
        EXPECT_EQ(v->Erros(), QStringLiteral("Atualizando Fontes \rErro: A pasta das listas de "
                                             "fontes “") +
                                  caso.pasta + QString::fromUtf8(caso.fim));
        // The passes share the tables without esvazia, which works because a failed update leaves
        // all seven counts at zero.
        EXPECT_EQ(nomeContagem(contagem()), nomeContagem({0, 0, 0, 0, 0, 0, 0}));
    }
}

} // namespace
} // namespace velta
