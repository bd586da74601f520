#include "shell/mensagens.h"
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

class Municipios : public ::testing::Test
{
protected:
    Municipios() : contabil(TestDatabase::fromScript(QStringLiteral("db/accounting.sql")))
    {
        contabil.execute(QStringLiteral("DELETE FROM CADCLI"));
        contabil.execute(QStringLiteral("DELETE FROM TABMUNICIPIO"));
        contabil.insert(QStringLiteral("TABMUNICIPIO"),
                        {{QStringLiteral("CODIGO"), Value("1400100")},
                         {QStringLiteral("LATITUDE_MINIMA"), Value(-20.1)},
                         {QStringLiteral("LATITUDE_MAXIMA"), Value(-19.8)},
                         {QStringLiteral("LONGITUDE_MINIMA"), Value(-61.5)},
                         {QStringLiteral("LONGITUDE_MAXIMA"), Value(-60.25)}});
        contabil.insert(QStringLiteral("TABMUNICIPIO"),
                        {{QStringLiteral("CODIGO"), Value("3106200")},
                         {QStringLiteral("LATITUDE_MINIMA"), Value(19.8)},
                         {QStringLiteral("LATITUDE_MAXIMA"), Value(20.1)},
                         {QStringLiteral("LONGITUDE_MINIMA"), Value(43.8)},
                         {QStringLiteral("LONGITUDE_MAXIMA"), Value(44.1)}});
    }

    std::unique_ptr<TVerificacoesCadastro> cria(const char* uf)
    {
        contabil.execute(QStringLiteral("DELETE FROM CADCLI"));
        contabil.insert(QStringLiteral("CADCLI"), {{QStringLiteral("EST"), Value(uf)},
                                                   {QStringLiteral("MEXER"), Value("2023")},
                                                   {QStringLiteral("CGC"), Value("1/0001-00")}});
        ConfiguracaoVerificacoes c;
        c.acesso = contabil.params();
        return std::make_unique<TVerificacoesCadastro>(QString(), contabil.params().database,
                                                       QString(), false, -1, c);
    }

    MensagensGravadas mensagens;
    MensagensNoEscopo escopo{mensagens};
    TestDatabase contabil;
};

TEST_F(Municipios, RangesAndChecks)
{
    auto v = cria("RR");
    EXPECT_EQ(v->GetIntervaloLatitude(s(" 1400100 ")), s("Latitude entre: -20,1 e -19,8"));
    EXPECT_EQ(v->GetIntervaloLongitude(s("1400100")), s("Longitude entre: -61,5 e -60,25"));
    EXPECT_EQ(v->GetIntervaloLatitude(s("  ")), QString());
    EXPECT_EQ(v->GetIntervaloLongitude(s("9999999")), QString());
    const struct
    {
        const char* codigo;
        const char* valor;
        bool latitude;
        bool permitida;
    } casos[] = {
        {"1400100", "-19,92", true, true},   {"1400100", "-19.92", true, true},
        {"1400100", "-20.1", true, true},    {"1400100", "-19,8", true, true},
        {"1400100", "-19.79", true, false},  {" 1400100", "-61,5", false, true},
        {"1400100", "-60.24", false, false}, {"", "x", true, true},
        {"1400100", " ", false, true},       {"9999999", "-19.9", true, false},
        {"9999999", "-61", false, false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(c.latitude ? v->LatitudePermitida(s(c.codigo), s(c.valor))
                             : v->LongitudePermitida(s(c.codigo), s(c.valor)),
                  c.permitida)
            << c.codigo << " " << c.valor;
    EXPECT_TRUE(mensagens.registros().isEmpty());
}

TEST_F(Municipios, MinasGeraisKeepsTheRangesWithoutTheirSign)
{
    auto v = cria("MG");
    EXPECT_EQ(v->GetIntervaloLatitude(s("3106200")), s("Latitude entre: -20,1 e -19,8"));
    EXPECT_EQ(v->GetIntervaloLongitude(s("3106200")), s("Longitude entre: -44,1 e -43,8"));
    EXPECT_TRUE(v->LatitudePermitida(s("3106200"), s("-19.9")));
    EXPECT_FALSE(v->LatitudePermitida(s("3106200"), s("19.9")));
    EXPECT_TRUE(v->LongitudePermitida(s("3106200"), s("-44,1")));
}

TEST_F(Municipios, ACoordinateThatIsNotANumberIsShownAndNeverPasses)
{
    auto v = cria("RR");
    EXPECT_FALSE(v->LatitudePermitida(s("1400100"), s("abc")));
    // The suite answered "allowed" here; an error is no pass.
    EXPECT_FALSE(v->LongitudePermitida(s("1400100"), s("12,3,4")));
    ASSERT_EQ(mensagens.registros().size(), 2);
    EXPECT_EQ(mensagens.registros()[0].texto,
              s("Erro ao verificar se a latitude esta dentro do intervalo permitido! ") +
                  QuebraLinha() + s("'abc' não é um valor numérico válido"));
    EXPECT_EQ(mensagens.registros()[0].tipo, TipoMensagem::Erro);
    EXPECT_EQ(mensagens.registros()[1].texto,
              s("Erro ao verificar se a longitude esta dentro do intervalo permitido! ") +
                  QuebraLinha() + s("'12.3.4' não é um valor numérico válido"));
}

TEST_F(Municipios, ADatabaseFailureIsShownWithTheRangeText)
{
    auto v = cria("RR");
    v->Conexao().close();
    EXPECT_EQ(v->GetIntervaloLatitude(s("1400100")), QString());
    EXPECT_FALSE(v->LongitudePermitida(s("1400100"), s("-61")));
    ASSERT_EQ(mensagens.registros().size(), 2);
    EXPECT_TRUE(mensagens.registros()[0].texto.startsWith(
        s("Erro ao buscar intervalo de latitude! ") + QuebraLinha()));
}

} // namespace
} // namespace velta
