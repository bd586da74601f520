#include "shell/mensagens.h"
#include "validation/catalogo_teste.h"

namespace velta {
namespace {

using test_catalogo::CatalogoFontes;
using test_catalogo::Contagem;
using test_catalogo::nomeContagem;

// FONTE_STN FONINDUSO FONGRUPO FONCODIGO FONRO VINGRUPO VINCODIGO
TEST_F(CatalogoFontes, RondoniaSeedsItsCatalogueFrom2022)
{
    struct Caso
    {
        int ano;
        Contagem linhas;
    };
    const Caso casos[] = {
        {2021, {142, 0, 0, 0, 0, 0, 0}},
        {2022, {237, 7, 3, 79, 26, 0, 0}},
        // The sources the probe looks for (721, then 722) are not among the
        // rows, so every call cleans up and writes again; on what the call
        // before wrote that changes nothing, not even a key.
        {2023, {258, 7, 3, 86, 28, 0, 0}},
        {2024, {264, 5, 3, 88, 34, 0, 0}},
        {2030, {264, 5, 3, 88, 34, 0, 0}},
    };
    for (const Caso& caso : casos)
        confereSemeadura("RO", caso.ano, caso.linhas);
    EXPECT_TRUE(mensagens.registros().isEmpty());
    EXPECT_EQ(texto(QStringLiteral("SELECT LIST(FONINDUSO, ' ') FROM (SELECT FONINDUSO FROM "
                                   "FONINDUSO ORDER BY FONINDUSO)")),
              QStringLiteral("0 15 25 30 70"));
    EXPECT_EQ(texto(QStringLiteral("SELECT LIST(FONCODIGO, ' ') FROM (SELECT FONCODIGO FROM "
                                   "FONCODIGO WHERE VINCULADO = 'N' ORDER BY FONCODIGO)")),
              QStringLiteral("500 501 502 704"));
    EXPECT_EQ(texto(QStringLiteral("SELECT DESCRICAO FROM FONRO WHERE FONRO = 0")),
              QStringLiteral("Sem Detalhamento"));
}

// Before writing, the rows nothing uses go; one in use stays and takes the
// list's title and flags; 2022 with its source 604 already there changes
// nothing.
TEST_F(CatalogoFontes, RondoniaCleansUpWhatNothingUsesBeforeWriting)
{
    const auto fonte = [&](const char* codigo, const char* titulo) {
        contabil.insert(QStringLiteral("FONCODIGO"),
                        {{QStringLiteral("PK_FONCODIGO"), Value(0)},
                         {QStringLiteral("FONCODIGO"), Value(codigo)},
                         {QStringLiteral("FONCODIGODESC"), Value(titulo)},
                         {QStringLiteral("TIPO"), Value("S")},
                         {QStringLiteral("VINCULADO"), Value("S")}});
    };
    fonte("500", "Em uso");
    fonte("999", "Sem uso");
    // (A using row with a null code would keep every row: NOT IN meets a null.)
    contabil.insert(QStringLiteral("PPA_ACOES"), {{QStringLiteral("CODACAO"), Value(1)},
                                                  {QStringLiteral("FONINDUSO"), Value("0")},
                                                  {QStringLiteral("FONGRUPO"), Value("1")},
                                                  {QStringLiteral("FONCODIGO"), Value("500")}});
    contabil.insert(QStringLiteral("FONINDUSO"), {{QStringLiteral("PK_FONINDUSO"), Value(0)},
                                                  {QStringLiteral("FONINDUSO"), Value("4")},
                                                  {QStringLiteral("DESCRICAO"), Value("Sem uso")}});
    auto v = cria("RO", 2024);
    v->ATUALIZA_FONTES();
    EXPECT_EQ(v->Erros(), QString());
    EXPECT_EQ(texto(QStringLiteral("SELECT TIPO || VINCULADO || ' ' || FONCODIGODESC FROM "
                                   "FONCODIGO WHERE FONCODIGO = '500'")),
              QStringLiteral("PN Recursos não Vinculados de Impostos"));
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM FONCODIGO WHERE FONCODIGO = '999'")), 0);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM FONINDUSO WHERE FONINDUSO = '4'")), 0);

    // A row entered since that nothing uses goes at the next call, and the
    // list's rows are written again.
    fonte("998", "Depois");
    v->ATUALIZA_FONTES();
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM FONCODIGO WHERE FONCODIGO = '998'")), 0);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM FONCODIGO")), 88);

    esvazia();
    fonte("604", "Já carregada");
    fonte("999", "Sem uso");
    v = cria("RO", 2022);
    v->ATUALIZA_FONTES();
    EXPECT_EQ(v->Erros(), QString());
    // The national table only.
    EXPECT_EQ(nomeContagem(contagem()), nomeContagem({237, 0, 0, 2, 0, 0, 0}));
}

// A refused row is named and the rest written; the next call runs the list
// again and completes it.
TEST_F(CatalogoFontes, RondoniaRefusedRowLeavesTheListToRunAgain)
{
    contabil.execute(QStringLiteral("CREATE EXCEPTION CODIGO_VETADO 'código vetado pelo teste'"));
    contabil.execute(QStringLiteral(
        "CREATE TRIGGER VETA_FONCODIGO FOR FONCODIGO BEFORE INSERT OR UPDATE AS BEGIN "
        "IF (NEW.FONCODIGO IN ('600', '899')) THEN EXCEPTION CODIGO_VETADO; END"));
    auto v = cria("RO", 2023);
    v->ATUALIZA_FONTES();
    const QStringList erros = v->Erros().split(QLatin1Char('\r'));
    ASSERT_EQ(erros.size(), 2) << qPrintable(v->Erros());
    EXPECT_TRUE(
        erros[0].startsWith(QStringLiteral("Erro : FONCODIGO 600 (lista ro_2023.txt, linha ")))
        << qPrintable(erros[0]);
    EXPECT_TRUE(
        erros[1].startsWith(QStringLiteral("Erro : FONCODIGO 899 (lista ro_2023.txt, linha ")))
        << qPrintable(erros[1]);
    EXPECT_TRUE(erros[1].contains(QStringLiteral("código vetado pelo teste")));
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM FONCODIGO")), 84);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM FONRO")), 28);

    contabil.execute(QStringLiteral("DROP TRIGGER VETA_FONCODIGO"));
    v->ATUALIZA_FONTES();
    EXPECT_EQ(v->Erros(), QString());
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM FONCODIGO")), 86);
}

TEST_F(CatalogoFontes, RondoniaFailureIsShownUnderItsText)
{
    confereFalha(
        "RO", 2023, "ALTER TABLE FONRO DROP DESCRICAO",
        QStringLiteral("Ocorreram problemas na atualização da tabela de FONTE DE RECURSO e "
                       "CODIGO DE APLICAÇÃO de acordo com o SIGAP! \r\rERRO:"));
}

} // namespace
} // namespace velta
