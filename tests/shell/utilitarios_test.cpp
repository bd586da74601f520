#include "imprime_qstring.h"
#include "shell/utilitarios.h"

#include <gtest/gtest.h>
#include <QCoreApplication>

using namespace velta;

namespace {

QString u8(const char* texto)
{
    return QString::fromUtf8(texto);
}

TEST(Utilitarios, TextHelpers)
{
    EXPECT_EQ(TrocaEspacoPorSublinhado(QStringLiteral(" a b  c")), QStringLiteral("_a_b__c"));

    EXPECT_EQ(CompletaDireita(QStringLiteral("AB"), QStringLiteral("*"), 5),
              QStringLiteral("AB***"));
    EXPECT_EQ(CompletaDireita(QStringLiteral("ABCDEF"), QStringLiteral("*"), 5),
              QStringLiteral("ABCDEF"));
    EXPECT_EQ(CompletaDireita(QStringLiteral("A"), QStringLiteral("xy"), 3),
              QStringLiteral("Axyxy"));
    EXPECT_EQ(CompletaDireita(QStringLiteral("A"), QString(), 3), QStringLiteral("A"));

    const struct
    {
        const char* texto;
        int largura;
        const char* resultado;
    } digitos[] = {
        {"12-3", 6, "000123"}, {"1234567", 4, "4567"}, {"", 3, "000"},
        {"ab", 2, "00"},       {"12", 0, ""},          {"1.234", 4, "1234"},
    };
    for (const auto& c : digitos)
        EXPECT_EQ(ZerosEsquerdaDigitos(u8(c.texto), c.largura), u8(c.resultado)) << c.texto;

    for (const char* sim : {"0", "5", "9", "34", "0123456789"})
        EXPECT_TRUE(EhDigito(u8(sim))) << sim;
    for (const char* nao : {"", "a", " ", "13", "-1"})
        EXPECT_FALSE(EhDigito(u8(nao))) << nao;

    EXPECT_EQ(Direita(QStringLiteral("ABCDE"), 2), QStringLiteral("DE"));
    EXPECT_EQ(Direita(QStringLiteral("AB"), 5), QStringLiteral("AB"));
    EXPECT_EQ(Direita(QStringLiteral("AB"), 0), QString());
    EXPECT_EQ(RepeteCaractere(3, u'-'), QStringLiteral("---"));
    EXPECT_EQ(RepeteCaractere(0, u'-'), QString());
    EXPECT_EQ(RepeteCaractere(-2, u'-'), QString());

    EXPECT_TRUE(TextoEmBranco(QString()));
    EXPECT_TRUE(TextoEmBranco(QStringLiteral("   ")));
    EXPECT_FALSE(TextoEmBranco(QStringLiteral("\t")));
    EXPECT_FALSE(TextoEmBranco(QStringLiteral("  a ")));

    EXPECT_TRUE(DataVaziaOuZerada(QStringLiteral("00/00/0000")));
    EXPECT_FALSE(DataVazia(QStringLiteral("00/00/0000")));
    EXPECT_TRUE(DataVaziaOuZerada(QStringLiteral(" 00.00.0000 ")));
    EXPECT_TRUE(DataVaziaOuZerada(QStringLiteral("00000000")));
    EXPECT_TRUE(DataVaziaOuZerada(QStringLiteral("  /  /    ")));
    EXPECT_FALSE(DataVaziaOuZerada(QStringLiteral("01/01/2023")));

    EXPECT_EQ(IIF(true, QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("a"));
    EXPECT_EQ(IIF(false, 1, 2), 2);
}

TEST(Utilitarios, RetiraCaracteresEspeciais)
{
    const struct
    {
        const char* texto;
        const char* resultado;
    } casos[] = {
        {"PRECATÓRIOS*?!@", "PRECATORIOS    "},
        {"Ação & Função", "Acao E Funcao"},
        {"âêîôûãõáéíóúàèìòùç", "aeiouaoaeiouaeiouc"},
        {"ÀÂÊÔÛÃÕÁÉÍÓÚÈÌÒÙÇÜ", "AAEOUAOAEIOUEIOUCU"},
        {"1º 2° 3ª", "1o 2o 3a"},
        {"äëïöüÄËÏÖÜ", "aeiouAEIOU"},
        {"#´`¨^~\"><§¢¬£³²¹'\f,", "                   "},
        {"\u2021", "c"},
        {"ñÑýÿÝ", "ñÑýÿÝ"},
        {"日本 €", "   €"}, // outside WIN1252: "?" and so a blank
        {"a\U0001F600b", "a b"},
        {"Ãª", "Aa"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(RetiraCaracteresEspeciais(u8(c.texto)), u8(c.resultado)) << c.texto;
}

TEST(Utilitarios, FiltroPorPalavrasQuotesWhatTheUserTyped)
{
    const struct
    {
        const char* texto;
        const char* filtro;
    } casos[] = {
        {"joao;silva", " (UPPER(NOME) LIKE 'JOAO%') AND (UPPER(NOME) LIKE '%SILVA%')"},
        {"  maria  ", " (UPPER(NOME) LIKE 'MARIA%')"},
        {"", " (UPPER(NOME) LIKE '%')"},
        {";agua", " (UPPER(NOME) LIKE '%') AND (UPPER(NOME) LIKE '%AGUA%')"},
        {"d'avila", " (UPPER(NOME) LIKE 'D''AVILA%')"},
        {"x') OR 1=1 --", " (UPPER(NOME) LIKE 'X'') OR 1=1 --%')"},
        {"ação;", " (UPPER(NOME) LIKE 'AçãO%') AND (UPPER(NOME) LIKE '%%')"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FiltroPorPalavras(QStringLiteral("NOME"), u8(c.texto)), u8(c.filtro)) << c.texto;
}

TEST(Utilitarios, FiltroItensMarcados)
{
    EXPECT_EQ(FiltroItensMarcados({}, QStringLiteral("TIPO")), QString());
    EXPECT_EQ(FiltroItensMarcados({QStringLiteral("A")}, QStringLiteral("TIPO")),
              QStringLiteral("(TIPO = 'A')"));
    EXPECT_EQ(FiltroItensMarcados({QStringLiteral("A"), QString(), QStringLiteral("O'B")},
                                  QStringLiteral("TIPO")),
              QStringLiteral("(TIPO = 'A' OR TIPO IS NULL OR TIPO = 'O''B')"));
    QStringList muitos;
    for (int i = 0; i < 20; ++i)
        muitos += QString::number(i);
    EXPECT_EQ(FiltroItensMarcados(muitos, QStringLiteral("T")).count(QStringLiteral(" OR ")), 19);
}

TEST(Utilitarios, VersaoExe)
{
    const QString antes = QCoreApplication::applicationVersion();
    const struct
    {
        const char* versao;
        const char* texto;
    } casos[] = {{"1.0.0", "1.0.0.0"}, {"2.3.4.5", "2.3.4.5"}, {"7", "7.0.0.0"}, {"", ""},
                 {"1.2.3.4.5", ""},    {"1.beta", ""}};
    for (const auto& c : casos) {
        QCoreApplication::setApplicationVersion(u8(c.versao));
        EXPECT_EQ(VersaoExe(), u8(c.texto)) << c.versao;
    }
    QCoreApplication::setApplicationVersion(antes);
}

struct ServicoFalso
{
    bool resposta;
    bool PCASP2018() const { return resposta; }
};

TEST(Utilitarios, UsaPCASP2018AsksTheService)
{
    EXPECT_TRUE(UsaPCASP2018(ServicoFalso{true}));
    EXPECT_FALSE(UsaPCASP2018(ServicoFalso{false}));
}

} // namespace
