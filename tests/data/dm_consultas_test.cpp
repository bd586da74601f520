/*
 * Checks the lookup methods of dm: parameters, entity names and headings, budget units, and
 * conditions built from entity groups. The fixture adds three entities to the installation that
 * ComDm prepares, and each test inserts or changes further rows by direct SQL before it calls dm.
 * Several tests change a row between two calls, so the answers must follow the tables and not an
 * earlier result. Text holding quotes or SQL is passed in as well, and must either match nothing
 * or be refused.
 */
#include "instalacao.h"
#include "shell/erros.h"

#include <gtest/gtest.h>

namespace velta::test {
namespace {

std::string s(const QString& t)
{
    return t.toStdString();
}

// The three entities differ in the columns the queries decide on. MNOME is "T" only for entity 2,
// which then answers with its own name. CODAUDESP is NULL for entity 1 and 77 for the other two.
class Consultas : public ComDm
{
protected:
    void SetUp() override
    {
        ComDm::SetUp();
        // Address and CNPJ are derived from the name and the number, so entity 2 gets "ENDEREÇO DE
        // Câmara Municipal" and "CNPJ 2", and an expected text shows which row answered.
        const auto empresa = [this](int numero, const char* nome, const char* mnome,
                                    Value codaudesp) {
            instalacao.executa(
                QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, ENDERECO, CGC, "
                               "MNOME, CODAUDESP) VALUES (?, ?, ?, ?, ?, ?)"),
                {numero, QString::fromUtf8(nome),
                 QStringLiteral("ENDEREÇO DE ") + QString::fromUtf8(nome),
                 QStringLiteral("CNPJ ") + QString::number(numero), QString::fromLatin1(mnome),
                 codaudesp});
        };
        empresa(1, "Prefeitura", "N", Value());
        empresa(2, "Câmara Municipal", "T", 77);
        empresa(3, "Fundo de Saúde", "F", 77);
    }
};

TEST_F(Consultas, AParameterIsReadFreshByItsExactPair)
{
    instalacao.executa(QStringLiteral("INSERT INTO CONFIG_KOVA (MODULO, PARAMETRO, VALOR) VALUES "
                                      "('CONTAS', 'RECEITA_DETALHE', '  ME ')"));
    EXPECT_EQ(s(dm->RETORNA_PARAMETRO(QStringLiteral("CONTAS"), QStringLiteral("RECEITA_DETALHE"))),
              "ME");
    EXPECT_EQ(s(dm->RETORNA_PARAMETRO(QStringLiteral("contas"), QStringLiteral("RECEITA_DETALHE"))),
              "");
    // The quotes are compared as part of the name, so the condition is not widened and no row is
    // found.
    EXPECT_EQ(s(dm->RETORNA_PARAMETRO(QStringLiteral("CONTAS"), QStringLiteral("' OR ''='"))), "");
    // No close call is needed between the two reads: the next one already sees "N". The dataset
    // must not be left open afterwards.
    instalacao.executa(QStringLiteral("UPDATE CONFIG_KOVA SET VALOR = 'N'"));
    EXPECT_EQ(s(dm->RETORNA_PARAMETRO(QStringLiteral("CONTAS"), QStringLiteral("RECEITA_DETALHE"))),
              "N");
    EXPECT_FALSE(dm->CdsConfig_KOVA.active());
}

TEST_F(Consultas, AnEntityNamesItselfOnlyWhenItsFlagSaysSo)
{
    struct Caso
    {
        const char* campo;
        int entidade;
        const char* esperado;
    };
    // Entity 3 has the flag "F" and entity 0 was not inserted here; both fall back to the client's
    // own data. An unknown field name gives "" even for an entity that names itself.
    const Caso casos[] = {
        {"NOME", 2, "Câmara Municipal"},
        {"ENDERECO", 2, "ENDEREÇO DE Câmara Municipal"},
        {"CNPJ", 2, "CNPJ 2"},
        {"NOME", 3, "PREFEITURA MUNICIPAL DE TESTE"},
        {"ENDERECO", 3, "RUA DAS FLORES, 10"},
        {"CNPJ", 0, "12345678000195"},
        {"TELEFONE", 2, ""},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(s(dm->Retorna_Entidade(QString::fromLatin1(c.campo), c.entidade)), c.esperado)
            << c.campo << " " << c.entidade;
    }
}

TEST_F(Consultas, TheScopeHeadingOfAReport)
{
    instalacao.executa(QStringLiteral(
        "INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (4, 'Saúde e educação')"));
    struct Caso
    {
        const char* campo;
        int codigo;
        int tipo;
        const char* esperado;
    };
    // The last number picks the scope: 0 for everything, 1 for one entity, 2 for a group, and 9,
    // which is unknown, gives "". ENTI turns the name to upper case, accents included. For entity
    // 2, flagged "T", the heading is empty, while entity 3 gets one. NOME with scope 2 gives the
    // client's name, even though group 2 does not exist here.
    const Caso casos[] = {
        {"ENTI", 0, 0, "CONSOLIDADO"},
        {"ENTI", 3, 1, "ENTIDADE: FUNDO DE SAÚDE"},
        {"ENTI", 2, 1, ""},
        {"ENTI", 4, 2, "GRUPO: SAÚDE E EDUCAÇÃO"},
        {"ENTI", 1, 9, ""},
        {"NOME", 2, 1, "Câmara Municipal"},
        {"NOME", 2, 2, "PREFEITURA MUNICIPAL DE TESTE"},
        {"CNPJ", 0, 0, "12345678000195"},
        {"OUTRO", 2, 1, ""},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(s(dm->Retorna_EntidadeGrupo(QString::fromLatin1(c.campo), c.codigo, c.tipo)),
                  c.esperado)
            << c.campo << " " << c.codigo << " " << c.tipo;
    }
}

TEST_F(Consultas, ABudgetUnitByItsJoinedCodes)
{
    // CODLO is the codes joined without separators: "02", "01" and "00" give "020100". An unknown
    // code gives "".
    instalacao.executa(
        QStringLiteral("INSERT INTO TABUNIDADE (CODLO, PODER, ORGAO, UNIDADE, NOME) "
                       "VALUES ('020100', '02', '01', '00', 'SECRETARIA DE EDUCAÇÃO')"));
    EXPECT_EQ(s(dm->Retorna_Secretaria(QStringLiteral("020100"))), "SECRETARIA DE EDUCAÇÃO");
    EXPECT_EQ(s(dm->Retorna_Secretaria(QStringLiteral("999999"))), "");
    EXPECT_EQ(s(dm->Retorna_Secretaria(QStringLiteral("' OR '1'='1"))), "");
}

TEST_F(Consultas, TheEntitiesThatShareTheClientsCourtCode)
{
    // Entity 1 has no code yet, so the list is "(-1)", which still fits an IN clause and matches
    // none of the three entities. With 77 it joins 2 and 3; once entity 2 moves to 78, only 1 and
    // 3 are left.
    EXPECT_EQ(s(dm->UG_MESMO_COD_AUDESP()), "(-1)");
    instalacao.executa(QStringLiteral("UPDATE TABEMPRESA SET CODAUDESP = 77 WHERE EMPRESA = 1"));
    EXPECT_EQ(s(dm->UG_MESMO_COD_AUDESP()), "(1,2,3)");
    instalacao.executa(QStringLiteral("UPDATE TABEMPRESA SET CODAUDESP = 78 WHERE EMPRESA = 2"));
    EXPECT_EQ(s(dm->UG_MESMO_COD_AUDESP()), "(1,3)");
}

TEST_F(Consultas, TheConditionOfAnEntityGroup)
{
    instalacao.executa(
        QStringLiteral("INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (1, 'Educação')"));
    instalacao.executa(
        QStringLiteral("INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (2, 'Vazio')"));
    instalacao.executa(QStringLiteral("INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (1, 1)"));
    instalacao.executa(QStringLiteral("INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (1, 3)"));

    // Both output arguments start as "antes", so that a value left alone can be told from one that
    // was cleared.
    QString descricao = QStringLiteral("antes");
    QString condicao = QStringLiteral("antes");
    // The column name goes into the condition as given, once per member. The parentheses keep the
    // OR terms together when the caller adds further conditions with AND.
    dm->FiltroGrupoEmpresa(QStringLiteral("condia_tce.UG"), QStringLiteral("1"), descricao,
                           condicao);
    EXPECT_EQ(s(descricao), "Educação");
    EXPECT_EQ(s(condicao), "(condia_tce.UG=1 OR condia_tce.UG=3)");

    descricao = QStringLiteral("antes");
    // Group 2 exists but has no members: the condition is cleared and the description is not
    // touched, although the group has one. A caller that reuses its variable keeps the old text.
    dm->FiltroGrupoEmpresa(QStringLiteral("condia_tce.UG"), QStringLiteral("2"), descricao,
                           condicao);
    EXPECT_EQ(s(descricao), "antes");
    EXPECT_EQ(s(condicao), "");

    // The group must be a whole number; any other text throws and does not become part of a
    // statement.
    EXPECT_THROW(dm->FiltroGrupoEmpresa(QString(), QStringLiteral("1 OR 1=1"), descricao, condicao),
                 ErroConversao);
}

TEST_F(Consultas, AnAccountCodeIsPaddedToTheChartsLength)
{
    EXPECT_EQ(s(dm->CompletaConta(QStringLiteral("1112"))), "1112");
    // Zeros are added on the right up to this length: "1112" has four digits, so 8 adds four
    // zeros. The check above shows the code unchanged before a length is set here.
    vTamanhoConta = 8;
    EXPECT_EQ(s(dm->CompletaConta(QStringLiteral("1112"))), "11120000");
    // The EXPECT checks above do not end the test on a mismatch, so this reset runs in that case
    // too.
    vTamanhoConta = 0;
}

} // namespace
} // namespace velta::test
