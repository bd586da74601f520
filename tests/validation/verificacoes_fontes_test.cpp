#include "platform/db/transaction.h"
#include "shell/erros.h"
#include "support/test_database.h"
#include "validation/verificacoes_cadastro.h"

#include <gtest/gtest.h>

namespace velta {
namespace {

using test::TestDatabase;

QString s(const char* t)
{
    return QString::fromUtf8(t);
}

class VerificacoesFontes : public ::testing::Test
{
protected:
    VerificacoesFontes()
        : contabil(TestDatabase::fromScript(QStringLiteral("db/accounting.sql"))),
          pcasp(TestDatabase::fromScript(QStringLiteral("db/pcasp.sql")))
    {
        contabil.execute(QStringLiteral("DELETE FROM CADCLI"));
        pcasp.execute(QStringLiteral("DELETE FROM TABRECEITA_FONTE"));
    }

    void cliente(const char* est, const char* mexer)
    {
        contabil.insert(QStringLiteral("CADCLI"), {{QStringLiteral("EST"), Value(est)},
                                                   {QStringLiteral("MEXER"), Value(mexer)},
                                                   {QStringLiteral("CGC"), Value("1/0001-00")},
                                                   {QStringLiteral("DB"), Value(1)}});
    }

    std::unique_ptr<TVerificacoesCadastro> cria()
    {
        ConfiguracaoVerificacoes c;
        c.acesso = contabil.params();
        return std::make_unique<TVerificacoesCadastro>(QString(), contabil.params().database,
                                                       pcasp.params().database, false, 1, c);
    }

    void parametro(const char* valor)
    {
        contabil.execute(QStringLiteral("DELETE FROM CONFIG_KOVA"));
        contabil.insert(QStringLiteral("CONFIG_KOVA"),
                        {{QStringLiteral("MODULO"), Value("CONTAS")},
                         {QStringLiteral("PARAMETRO"), Value("CONTROLE_EXTRA")},
                         {QStringLiteral("VALOR"), Value(valor)},
                         {QStringLiteral("DB"), Value(1)}});
    }

    void vinculo(const char* codre, const char* ano, const char* uf, const char* frg,
                 const char* fonte, const char* origem = nullptr, const char* vingrupo = "100")
    {
        pcasp.insert(QStringLiteral("TABRECEITA_FONTE"),
                     {{QStringLiteral("CODRE"), Value(codre)},
                      {QStringLiteral("EXERCICIO"), Value(ano)},
                      {QStringLiteral("UF"), Value(uf)},
                      {QStringLiteral("FONTE_ORIGEM"), origem ? Value(origem) : Value()},
                      {QStringLiteral("FRG"), Value(frg)},
                      {QStringLiteral("FONTE_STN"), Value(fonte)},
                      {QStringLiteral("VINGRUPO"), Value(vingrupo)}});
    }

    TestDatabase contabil;
    TestDatabase pcasp;
};

TEST_F(VerificacoesFontes, ExtraSourceOfSaoPaulo)
{
    cliente("SP", "2020");
    parametro("S");
    {
        auto v = cria();
        EXPECT_FALSE(v->Existe_Fonte_Extra());
        EXPECT_EQ(v->Retorna_Fonte_Extra(s("FONGRUPO")), QString());
        QString msg = s("x");
        EXPECT_TRUE(v->Valida_Fonte_Extra({}, s("1"), {}, {}, s("1"), s("1"), s("FICHA"), msg));
        EXPECT_EQ(msg, QString());
        EXPECT_TRUE(v->Valida_Fonte_Orcam({}, s("19"), {}, {}, {}, {}, s("FICHA"), msg));
    }
    contabil.execute(QStringLiteral("UPDATE CADCLI SET MEXER = '2021'"));
    contabil.execute(QStringLiteral("DELETE FROM CONFIG_KOVA"));
    {
        auto v = cria();
        EXPECT_FALSE(v->Obriga_fonte_extra_tce());
        QString msg;
        EXPECT_TRUE(v->Valida_Fonte_Extra({}, s("1"), {}, {}, s("1"), s("1"), s("FICHA"), msg));
        EXPECT_FALSE(v->Valida_Fonte_Orcam({}, s("19"), {}, {}, {}, {}, s("FICHA"), msg));
        EXPECT_EQ(msg, s("Não é permitido cadastrar ficha orçamentária com Grupo da Fonte de "
                         "Recurso Extra! \rF.R.Grupo Extra: 19"));
        EXPECT_FALSE(v->Valida_Fonte_Orcam({}, s("1"), {}, {}, s("190"), {}, s("pagamento"), msg));
        EXPECT_EQ(msg, s("Não é permitido realizar pagamento de empenho orçamentário ou restos em "
                         "conta bancária com Grupo do Código de Aplicação Extra! \rC.A.Grupo "
                         "Extra: 190"));
        EXPECT_FALSE(v->Valida_Fonte_Orcam({}, s("19"), {}, {}, {}, {}, s("OUTRO"), msg));
        EXPECT_EQ(msg, QString());
        EXPECT_TRUE(v->Valida_Fonte_Orcam({}, s(" 19"), {}, {}, {}, {}, s("FICHA"), msg));
        EXPECT_EQ(v->Retorna_Fonte_Extra(s("vingrupovincodigo")), s("190000"));
        EXPECT_EQ(v->Retorna_Fonte_Extra(s("FONRO")), QString());
        // Nothing was cached: the parameter set now is read.
        parametro(" S ");
        EXPECT_TRUE(v->Obriga_fonte_extra_tce());
        EXPECT_TRUE(
            v->Valida_Fonte_Extra({}, s("19"), {}, {}, s("190"), s("000"), s("FICHA"), msg));
        EXPECT_FALSE(
            v->Valida_Fonte_Extra({}, s("19"), {}, {}, s("190"), s("0000"), s("receita"), msg));
        EXPECT_EQ(msg, s("Conforme parametrizado, lançamento de receita extra deve ser realizado "
                         "em conta bancária com o Código de Aplicação Extra!\rC.A.Grupo Extra: "
                         "190 e C.A.Código Extra: 000"));
        EXPECT_FALSE(
            v->Valida_Fonte_Extra({}, s(" 19"), {}, {}, s("190"), s("000"), s("FICHA"), msg));
        EXPECT_EQ(msg, s("Conforme parametrizado, nas fichas extras deve ser informado o Grupo da "
                         "Fonte de Recurso Extra!\rF.R.Grupo Extra: 19"));
        EXPECT_FALSE(v->Valida_Fonte_Extra({}, s("1"), {}, {}, {}, {}, s("x"), msg));
        EXPECT_EQ(msg, QString());
        // Once read, the value holds for the life of the validator.
        parametro("N");
        EXPECT_TRUE(v->Obriga_fonte_extra_tce());
        EXPECT_FALSE(cria()->Obriga_fonte_extra_tce());
    }
    parametro("s");
    EXPECT_FALSE(cria()->Obriga_fonte_extra_tce());
    contabil.execute(QStringLiteral("UPDATE CADCLI SET EST = 'MG', MEXER = 'ano'"));
    auto v = cria();
    QString msg;
    EXPECT_FALSE(v->Existe_Fonte_Extra());
    EXPECT_TRUE(v->Valida_Fonte_Orcam({}, s("19"), {}, {}, s("190"), {}, s("FICHA"), msg));
}

TEST_F(VerificacoesFontes, RevenueToSourceLinksOfGoias)
{
    cliente("GO", "2023");
    vinculo("1.1.1.2.50.0.1", "2023", "GO", "150", "1500");
    vinculo("1.1.1.2.50.0.2", "2023", "GO", "150", "1501");
    vinculo("1.1.1.2.50.0.3", "2023", "GO", "150", "1500"); // the same value again
    vinculo("1.1.1.2.50.0.4", "2023", "GO", "160", "1600", "S");
    vinculo("1.1.1.2.50.0.5", "2023", "GO", "170", "1700");
    vinculo("1.1.1.2.50.0.5", "2022", "GO", "170", "1800");
    vinculo("1.1.1.2.50.0.5", "2023", "MG", "170", "1900");
    auto v = cria();
    EXPECT_EQ(v->RetornaFiltroVincReceita(s("1112500"), s("fonte_stn"), s("FONTE_STN")),
              s("1500, 1501, 1700"));
    EXPECT_FALSE(v->ConexaoPCASP().isOpen());
    const QStringList filtros{s("FRG=15"), s("frg=17"), s("FRC= ")};
    EXPECT_EQ(v->RetornaFiltroVincReceita(s("1112500"), s("FONTE_STN"), s("FONTE_STN"), &filtros),
              s("1500, 1501"));
    EXPECT_TRUE(v->ValidaVinculoReceitaFonte(s("1112500"), s("15000000"), s("FONTE_STN")));
    EXPECT_FALSE(v->ValidaVinculoReceitaFonte(s("1112500"), s("1.500"), s("FONTE_STN")));
    EXPECT_FALSE(v->ValidaVinculoReceitaFonte(s("1112500"), s("1600"), s("FONTE_STN")));
    EXPECT_TRUE(v->ValidaVinculoReceitaFonte(s("1112500"), s("1"), s("VINGRUPO")));
    EXPECT_TRUE(v->ValidaVinculoReceitaFonte(s("2"), s("1600"), s("FONTE_STN")));
    EXPECT_EQ(v->MontaFiltroVinculoReceitaFonte(s("C"), s("1112500"), s("FONTE_STN"), &filtros),
              s(" AND ((C LIKE '1500%') OR (C LIKE '1501%')) "));
    EXPECT_EQ(v->MontaFiltroVinculoReceitaFonte(s("C"), s("9"), s("FONTE_STN")), QString());
    // Column names are taken only from the link table, and the caller's only
    // as plain names.
    EXPECT_THROW(
        v->RetornaFiltroVincReceita(s("1112500"), s("FONTE_STN; DROP TABLE X"), s("FONTE_STN")),
        ErroVerificacoes);
    EXPECT_FALSE(v->ConexaoPCASP().isOpen());
    EXPECT_THROW(v->MontaFiltroVinculoReceitaFonte(s("C) OR (1=1"), s("1112500"), s("FONTE_STN")),
                 ErroVerificacoes);
    EXPECT_TRUE(v->UtilizaVinculoReceitaFonte());
}

TEST_F(VerificacoesFontes, BlankLinkValuesAndOtherStates)
{
    cliente("MG", "2022");
    vinculo("1.1.1.2.50.0.0.1", "2022", "MG", "150", "1500");
    vinculo("1.1.1.2.50.0.0.2", "2022", "MG", "150", "");
    auto v = cria();
    // A blank last value leaves the separator, and the list then accepts
    // every source.
    EXPECT_EQ(v->RetornaFiltroVincReceita(s("11125000"), s("FONTE_STN"), s("FONTE_STN")),
              s("1500, "));
    EXPECT_TRUE(v->ValidaVinculoReceitaFonte(s("11125000"), s("9999"), s("FONTE_STN")));
    contabil.execute(QStringLiteral("UPDATE CADCLI SET EST = 'SP'"));
    auto sp = cria();
    EXPECT_EQ(sp->RetornaFiltroVincReceita(s("11125000"), s("FONTE_STN"), s("FONTE_STN")),
              QString());
    EXPECT_TRUE(sp->ValidaVinculoReceitaFonte(s("11125000"), s("9999"), s("FONTE_STN")));
    EXPECT_EQ(sp->MontaFiltroVinculoReceitaFonte(s("C"), s("11125000"), s("FONTE_STN")), QString());
}

TEST_F(VerificacoesFontes, NationalSourceOf2019FromTheTable)
{
    cliente("RR", "2019");
    int pk = 1;
    for (const char* fonte : {"1.500.0000", "1.111.0000", "1.111.0001"})
        contabil.insert(QStringLiteral("FONTE_STN"), {{QStringLiteral("PK_FONTE_STN"), Value(pk++)},
                                                      {QStringLiteral("FONTE_STN"), Value(fonte)},
                                                      {QStringLiteral("DB"), Value(1)}});
    contabil.insert(QStringLiteral("FONTE_STN"),
                    {{QStringLiteral("PK_FONTE_STN"), Value(pk++)},
                     {QStringLiteral("FONTE_STN"), Value("1.222.0000")},
                     {QStringLiteral("DB"), Value(2)}});
    auto v = cria();
    EXPECT_EQ(v->RETORNA_FONTE_STN(s("1.111")), s("1.111.0000"));
    EXPECT_EQ(v->RETORNA_FONTE_STN(s("1.112")), QString());
    EXPECT_EQ(v->RETORNA_FONTE_STN(s("1.222")), QString()); // another entity's
    EXPECT_EQ(v->RETORNA_FONTE_STN(s("  ")), s("  "));
    contabil.execute(QStringLiteral("UPDATE CADCLI SET MEXER = '2020'"));
    EXPECT_EQ(cria()->RETORNA_FONTE_STN(s("1.112")), s("1.112"));
}

TEST_F(VerificacoesFontes, TheClassAnswersForItsClient)
{
    cliente("MA", "2019");
    auto v = cria();
    QString u = s("0"), g = s("1"), c = s("5"), f = s("15");
    EXPECT_TRUE(v->Composicao_valida(u, g, c, f));
    EXPECT_EQ(c, s("05"));
    EXPECT_EQ(v->Composicoes(s("MA")).size(), 57);
    EXPECT_TRUE(v->VALIDA_FONTESTN(s("1.410.0215")));
    EXPECT_TRUE(v->VALIDA_COMPL_FONTESTN(s("x")));
    EXPECT_TRUE(v->VALIDA_FUNCAO(s("28")));
    EXPECT_TRUE(v->VALIDA_SUBFUNCAO(s("601"), s("2013")));
    EXPECT_FALSE(v->VALIDA_SUBFUNCAO(s("601"), {}));
    EXPECT_TRUE(v->VALIDA_FUNCAOSUBFUNCAO({}, {}));
    EXPECT_TRUE(v->VERIFICA_GRUPO_VINCULO(s("x")));
    EXPECT_FALSE(v->VALIDA_VINGRUPO(s(" ")));
    EXPECT_TRUE(v->VALIDA_APLICACAO(s("1"), s("2")));
    QString msg;
    EXPECT_FALSE(v->VALIDA_VINGRUPO_SAGRES_PI(s("999"), s("100"), msg));
    EXPECT_TRUE(v->VALIDA_COMPL_FONTE_SAGRES_PI(s("1"), s("1"), msg));
    EXPECT_EQ(v->RetornaFongrupo_SICOMMG(s("55")), s("12"));
    EXPECT_EQ(v->RetornaFoniduso_SICOMMG(s("55")), s("1"));
    EXPECT_EQ(v->CarregaComboarea_OCA(s("27"), s("1"), s("V"), true), QStringList{s("2.12")});
    EXPECT_EQ(v->CarregaComboSubArea_OCA(s("2.2"), s("V"), false),
              QStringList({s("2.2.1"), s("2.2.2")}));
    EXPECT_FALSE(v->RETORNA_LISTA_FONTE_STN().isEmpty());
}

} // namespace
} // namespace velta
