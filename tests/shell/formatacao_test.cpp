#include "imprime_qstring.h"
#include "shell/erros.h"
#include "shell/formatacao.h"

#include <gtest/gtest.h>
#include <optional>

using namespace velta;

namespace {

Currency moeda(const char* texto)
{
    return *Currency::parse(QString::fromLatin1(texto));
}

QString u8(const char* texto)
{
    return QString::fromUtf8(texto);
}

TEST(Formatacao, NaturezaSaldoDependsOnlyOnTheSign)
{
    const struct
    {
        std::int64_t dezMilesimos;
        const char* natureza;
    } casos[] = {{0, "0"}, {1, "1"}, {-1, "2"}, {123456789, "1"}, {-50000, "2"}};
    for (const auto& c : casos)
        for (const char* tipo : {"D", "C", ""})
            EXPECT_EQ(NaturezaSaldo(u8(tipo), QStringLiteral("111110100"),
                                    Currency::fromRaw(c.dezMilesimos)),
                      u8(c.natureza))
                << c.dezMilesimos << tipo;
}

TEST(Formatacao, PaddingAndCutting)
{
    const struct
    {
        const char* texto;
        int largura;
        const char* zeros;
        const char* espacos;
    } casos[] = {
        {"123", 6, "000123", "123   "},
        {"1234567", 6, "123456", "123456"},
        {"", 3, "000", "   "},
        {"ABC", 0, "", ""},
        {"ABC", -2, "", ""},
        {"AB", 5, "000AB", "AB   "},
        {"ABCD", 2, "AB", "AB"},
        {"ação", 6, "00ação", "ação  "},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(CompletaZeros(u8(c.texto), c.largura), u8(c.zeros)) << c.texto << c.largura;
        EXPECT_EQ(ZerosEsquerda(u8(c.texto), c.largura), u8(c.zeros)) << c.texto << c.largura;
        EXPECT_EQ(EspacosDireita(c.largura, u8(c.texto)), u8(c.espacos)) << c.texto << c.largura;
    }
    EXPECT_EQ(CopiaTexto(QStringLiteral(" 0012-3 ")), QStringLiteral(" 0012-3 "));
}

TEST(Formatacao, UltimoDiaMes)
{
    const struct
    {
        int mes, ano, dia;
    } casos[] = {{2, 2024, 29}, {2, 2023, 28},  {2, 1900, 28},  {2, 2000, 29},  {4, 2023, 30},
                 {1, 2023, 31}, {11, 2023, 30}, {12, 2023, 31}, {13, 2023, 31}, {14, 2023, 31}};
    for (const auto& c : casos)
        EXPECT_EQ(UltimoDiaMes(c.mes, c.ano), c.dia) << c.mes << "/" << c.ano;
}

// The amount path of every court file: FormataValor with 2 decimals, then
// FormataCodigoDecimal to 16.
TEST(Formatacao, AmountsOnCurrency)
{
    const struct
    {
        const char* valor;
        int casas;
        const char* formatado;
        const char* noArquivo; // FormataCodigoDecimal(..., 16); null: not checked
    } casos[] = {
        {"1234.56", 2, "1234,56", "0000000001234.56"},
        {"1234.5", 2, "1234,50", "0000000001234.50"},
        {"1234567.891", 2, "1234567,89", "0000001234567.89"},
        {"-0.5", 2, "-0,50", "0000000000000.50"},
        {"-0.001", 2, "0,00", "0000000000000.00"},
        {"-0.005", 2, "-0,01", "0000000000000.01"},
        {"0.005", 2, "0,01", "0000000000000.01"},
        {"0.0049", 2, "0,00", "0000000000000.00"},
        {"0.125", 2, "0,13", nullptr},
        {"2.675", 2, "2,68", "0000000000002.68"}, // exact: no binary artefact
        {"-2.675", 2, "-2,68", "0000000000002.68"},
        {"1.005", 2, "1,01", nullptr},
        {"0", 2, "0,00", "0000000000000.00"},
        {"-0", 2, "0,00", nullptr},
        {"2.5", 0, "3", nullptr},
        {"-2.5", 0, "-3", nullptr},
        {"0.5", 0, "1", nullptr},
        {"1.23456", 4, "1,2346", nullptr},
        {"1.5", 6, "1,500000", nullptr},
        {"1.5", -1, "2", nullptr},
        {"9999999999999.99", 2, "9999999999999,99", "9999999999999.99"},
        {"-9999999999999.99", 2, "-9999999999999,99", "9999999999999.99"},
        // One more digit than the element holds: the first 16 characters stay.
        {"9999999999999.995", 2, "10000000000000,00", "10000000000000.0"},
        {"12345678901234.56", 2, "12345678901234,56", "12345678901234.5"},
    };
    for (const auto& c : casos) {
        const QString f = FormataValor(c.casas, moeda(c.valor));
        EXPECT_EQ(f, u8(c.formatado)) << c.valor;
        if (c.noArquivo) {
            EXPECT_EQ(FormataCodigoDecimal(f, 16), u8(c.noArquivo)) << c.valor;
        }
    }
}

TEST(Formatacao, ArredondaValorOnCurrencyIsWhatFormataValorWrites)
{
    for (const char* v : {"0.125", "-0.125", "2.675", "-0.005", "0.0049", "1234567.891", "0"}) {
        for (int casas : {0, 1, 2, 3, 4}) {
            QString lido = FormataValor(casas, moeda(v));
            lido.replace(u',', u'.');
            EXPECT_EQ(ArredondaValor(casas, moeda(v)), moeda(lido.toLatin1().constData()))
                << v << " " << casas;
        }
    }
    EXPECT_EQ(ArredondaValor(2, moeda("0.125")), moeda("0.13"));
    EXPECT_EQ(ArredondaValor(0, moeda("0.5")), moeda("1"));
    EXPECT_TRUE(ArredondaValor(2, moeda("-0.004")).isZero());
}

// A double is first taken to 18 significant digits, so its binary value
// decides: 2.675 and 1.005 lie just below those decimals.
TEST(Formatacao, AmountsOnDouble)
{
    const struct
    {
        double valor;
        int casas;
        const char* formatado;
    } casos[] = {
        {1234.5, 2, "1234,50"},
        {1234567.891, 2, "1234567,89"},
        {-0.5, 2, "-0,50"},
        {-0.001, 2, "0,00"},
        {-0.005, 2, "-0,01"},
        {0.125, 2, "0,13"},
        {2.675, 2, "2,67"},
        {1.005, 2, "1,00"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {0.0, 2, "0,00"},
        {-0.0, 2, "0,00"},
        {0.999, 2, "1,00"},
        {99.995, 2, "100,00"},
        {1e-20, 2, "0,00"},
        {0.5, 0, "1"},
        {0.4, 0, "0"},
        {123.0, 3, "123,000"},
        {9999999999999.99, 2, "9999999999999,99"},
        {0.1 + 0.2, 17, "0,30000000000000004"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormataValor(c.casas, c.valor), u8(c.formatado)) << c.valor;
    EXPECT_DOUBLE_EQ(ArredondaValor(2, 0.125), 0.13);
    EXPECT_DOUBLE_EQ(ArredondaValor(0, 0.5), 1.0);
    EXPECT_DOUBLE_EQ(ArredondaValor(0, 60.5), 61.0);
    EXPECT_DOUBLE_EQ(ArredondaValor(0, -60.5), -61.0);
    EXPECT_EQ(ArredondaValor(2, -0.001), 0.0);
}

TEST(Formatacao, TextCleaning)
{
    EXPECT_EQ(SomenteNumeros(u8("12.345-678/0001 ab٣")), QStringLiteral("123456780001"));
    EXPECT_EQ(RemoveAcentos(u8("ÀÇÑÿ")), QStringLiteral("ACNy"));
    EXPECT_EQ(RemoveAcentos(u8("Ÿ ª º æ ø ß")), u8("Ÿ ª º æ ø ß"));
    EXPECT_EQ(RemoveAcentos(u8("áâãàäå ÁÂÃÀÄÅ éêèë ÉÊÈË íîìï ÍÎÌÏ óôõòö ÓÔÕÒÖ úûùü ÚÛÙÜ çÇñÑýÿÝ")),
              QStringLiteral("aaaaaa AAAAAA eeee EEEE iiii IIII ooooo OOOOO uuuu UUUU cCnNyyY"));
    EXPECT_EQ(RemoveQuebraLinha(QStringLiteral("a\r\nb\nc\rd")), QStringLiteral("abcd"));

    const struct
    {
        const char* texto;
        const char* limpo;
    } casos[] = {
        {"Ação d'água - X/Y", "ACAO D AGUA  X Y"},
        {"  \t ab\"c\\d\r ", "AB C D"},
        {"linha\num", "LINHA\nUM"},
        {"`acento´ ñ ª", "ACENTO N ª"},
        {"", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(LimpaTexto(u8(c.texto)), u8(c.limpo)) << c.texto;
}

TEST(Formatacao, Codes)
{
    const struct
    {
        const char* codigo;
        int largura;
        const char* formatado;
    } casos[] = {
        {"1.2.3.4", 6, "001234"},     {"ab-c/d", 6, "00ABCD"}, {"12345678", 4, "1234"},
        {" 1 2 ", 4, "0012"},         {"", 3, "000"},          {"123", 0, ""},
        {"3.3.90.39", 8, "00339039"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormataCodigo(u8(c.codigo), c.largura), u8(c.formatado)) << c.codigo;

    const struct
    {
        const char* texto;
        const char* formatado;
    } decimais[] = {
        {"1234,50", "0000000001234.50"},
        {"-0,50", "0000000000000.50"},
        {"1.234,56", "0000000001234.56"},
        {"12 345,6", "00000000012345.6"},
    };
    for (const auto& c : decimais)
        EXPECT_EQ(FormataCodigoDecimal(u8(c.texto), 16), u8(c.formatado)) << c.texto;
}

TEST(Formatacao, NumericCodes)
{
    const struct
    {
        const char* codigo;
        int largura;
        const char* formatado; // null: conversion error
    } casos[] = {
        {"", 6, "000000"},
        {"00012", 6, "000012"},
        {"A1B2", 3, "012"},
        {"12.345-678", 8, "12345678"},
        {"abc", 2, "00"},
        {"2147483647", 10, "2147483647"},
        {"0000000000002147483647", 10, "2147483647"},
        {"2147483648", 10, nullptr},
        {"(95) 98123-4567", 11, nullptr},
    };
    for (const auto& c : casos) {
        if (c.formatado) {
            EXPECT_EQ(FormataCodigoNumerico(u8(c.codigo), c.largura), u8(c.formatado)) << c.codigo;
        } else {
            EXPECT_THROW(FormataCodigoNumerico(u8(c.codigo), c.largura), ErroConversao) << c.codigo;
        }
    }
}

TEST(Formatacao, Dates)
{
    EXPECT_EQ(FormataDataXML(45000.0), QStringLiteral("2023-03-15"));
    EXPECT_EQ(FormataDataXML(45000.99), QStringLiteral("2023-03-15"));
    EXPECT_EQ(FormataDataXML(0.0), QStringLiteral("1899-12-30"));
    EXPECT_EQ(FormataDataXML(QDate()), QStringLiteral("1899-12-30"));
    EXPECT_EQ(FormataDataXML(QDate(2022, 3, 31)), QStringLiteral("2022-03-31"));
    EXPECT_EQ(FormataDataXML(QDate(5, 1, 2)), QStringLiteral("0005-01-02"));
    EXPECT_EQ(FormataDataXML(QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59))),
              QStringLiteral("2023-12-31"));

    const struct
    {
        double dias;
        bool valida;
    } seriais[] = {{0.0, false},      {0.5, true},        {-1.0, true},      {45000.0, true},
                   {-693593.0, true}, {-693594.0, false}, {2958465.0, true}, {2958466.0, false}};
    for (const auto& c : seriais)
        EXPECT_EQ(DataValida(c.dias), c.valida) << c.dias;
    EXPECT_FALSE(DataValida(QDate()));
    EXPECT_FALSE(DataValida(QDate(1899, 12, 30)));
    EXPECT_TRUE(DataValida(QDate(1899, 12, 29)));
    EXPECT_FALSE(DataValida(QDateTime()));
    EXPECT_FALSE(DataValida(QDateTime(QDate(1899, 12, 30), QTime(0, 0))));
    EXPECT_TRUE(DataValida(QDateTime(QDate(1899, 12, 30), QTime(12, 0))));

    EXPECT_EQ(DataDoSerial(45000.5), QDateTime(QDate(2023, 3, 15), QTime(12, 0)));
    EXPECT_EQ(DataDoSerial(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    EXPECT_DOUBLE_EQ(SerialDaData(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
    EXPECT_DOUBLE_EQ(SerialDaData(QDateTime(QDate(2023, 3, 15), QTime(12, 0))), 45000.5);
}

TEST(Formatacao, DataVazia)
{
    const struct
    {
        const char* texto;
        bool vazia;
    } casos[] = {
        {"", true},
        {"   ", true},
        {" 30/12/1899 ", true},
        {"30.12.1899", true},
        {"12.30.1899", true},
        {"12/30/1899", true},
        {"30121899", true},
        {"12301899", true},
        {"  /  /    ", true},
        {"/  /", true},
        {"\t30/12/1899\r\n", true},
        {"01/01/2023", false},
        {"00/00/0000", false},
        {"30/12/1899 00:00:00", false},
        {"/ /", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(DataVazia(u8(c.texto)), c.vazia) << "[" << c.texto << "]";
}

} // namespace
