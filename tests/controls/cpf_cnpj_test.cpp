/*
 * Runs the check-digit rules of the Brazilian CPF and CNPJ numbers, first through two free
 * functions over one table, then through two checker objects driven by a sequence of writes. Every
 * table text goes to both functions, so a number valid as one kind must also be refused as the
 * other. The steps on the objects depend on their order, because Valid() answers for the text
 * written before it.
 */
#include "controls/cpf_cnpj.h"

#include <gtest/gtest.h>

using namespace velta;

namespace {

TEST(CheckDigits, CpfAndCnpjTable)
{
    // 123.456.789-09 shows the rule: weights 10 down to 2 sum to 210, and 2100 mod 11 is 10, which
    // becomes 0; weights 11 down to 2 then sum to 255, and 2550 mod 11 is 9. The rows ending in
    // -19 and -08 spoil the first and the second digit. Texts holding nothing but mask characters
    // pass as both kinds.
    const struct
    {
        const char* texto;
        bool cpf;
        bool cnpj;
    } casos[] = {
        {"123.456.789-09", true, false},
        {"12345678909", true, false},
        {" 123 456 789 09 ", true, false},
        {"123.456.789-08", false, false},
        {"123.456.789-19", false, false},
        {"111.111.111-11", false, false},
        {"000.000.000-00", false, false},
        {"529.982.247-25", true, false},
        {"11.222.333/0001-81", false, true},
        {"11222333000181", false, true},
        {"11.222.333/0001-82", false, false},
        {"00000000000000", false, false},
        {"00.000.000/0000-00", false, false},
        {"99999999999999", false, false},
        {"123,456,789-09", false, false},
        {"CPF 123.456.789-09", false, false},
        {"(123)45678909", false, false},
        {"123.456.789-09\t", false, false},
        {"1234567890", false, false},
        {"123456789090", false, false},
        {"", true, true},
        {"   .   .   -  ", true, true},
        {"___.___.___-__", true, true},
        {"__.___.___/____-__", true, true},
        // Remainder 10 gives the check digit 0.
        {"000.000.001-91", true, false},
    };
    for (const auto& c : casos) {
        const QString t = QString::fromUtf8(c.texto);
        EXPECT_EQ(CPFValido(t), c.cpf) << "CPF " << c.texto;
        EXPECT_EQ(CNPJValido(t), c.cnpj) << "CNPJ " << c.texto;
    }
}

TEST(CheckDigits, ValidFollowsTheLastWrittenNumber)
{
    TEvCheckCPF cpf;
    EXPECT_FALSE(cpf.Valid());
    cpf.setCPF(QString());
    EXPECT_FALSE(cpf.Valid()); // the text did not change
    cpf.setCPF(QStringLiteral("123.456.789-09"));
    EXPECT_TRUE(cpf.Valid());
    cpf.setCPF(QStringLiteral("123.456.789-08"));
    EXPECT_FALSE(cpf.Valid());
    // Writing Valid changes nothing: the answer keeps following the stored text, here and after
    // setValid(false).
    cpf.setValid(true);
    EXPECT_FALSE(cpf.Valid());
    cpf.setCPF(QString());
    EXPECT_TRUE(cpf.Valid());
    cpf.setValid(false);
    EXPECT_TRUE(cpf.Valid());
    // Asking about another text leaves the stored one as it was.
    EXPECT_FALSE(cpf.IsValid(u"123.456.789-08"));
    EXPECT_EQ(cpf.CPF(), QString());

    TEvCheckCNPJ cnpj;
    EXPECT_FALSE(cnpj.Valid());
    cnpj.setCNPJ(QStringLiteral("11.222.333/0001-81"));
    EXPECT_TRUE(cnpj.Valid());
    cnpj.setCNPJ(QStringLiteral("12345678909"));
    EXPECT_FALSE(cnpj.Valid());
    cnpj.setValid(true);
    EXPECT_FALSE(cnpj.Valid());
}

} // namespace
