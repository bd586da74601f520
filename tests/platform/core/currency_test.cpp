/*
 * Checks a fixed-point money type that counts in ten-thousandths, so raw 12345000 is 1234.5.
 * Values enter through fromScaled, parse, fromInt or fromRaw and are compared as text or as
 * values, which shows both the rounding and the exactness of sums and products.
 */
#include "platform/core/currency.h"

#include <gtest/gtest.h>

using velta::Currency;

TEST(Currency, ScaledNumericIsExact)
{
    // The amount is value times ten to the power of scale. Digits past the fourth decimal are
    // rounded away first and toString rounds again: -12.345678 becomes -12.3457 and then -12.35.
    struct Case {
        std::int64_t value;
        int scale;
        const char* text;
    } cases[] = {
        {123456789012345, -2, "1234567890123.45"},
        {-1, -2, "-0.01"},
        {0, -2, "0.00"},
        {15, 0, "15.00"},
        {123455, -5, "1.23"},  // 1.23455 -> 1.2346 -> 1.23
        {-12345678, -6, "-12.35"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Currency::fromScaled(c.value, c.scale).toString(2), QString::fromLatin1(c.text))
            << c.value << "e" << c.scale;
}

TEST(Currency, RoundsHalfAwayFromZero)
{
    // A comma also works as the decimal separator, and -0 loses its sign.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"0.005", "0.01"},  {"-0.005", "-0.01"}, {"0.0049", "0.00"},
        {"2.675", "2.68"},  {"-2.675", "-2.68"}, {"9999999999999.995", "10000000000000.00"},
        {"1,5", "1.50"},    {"-0", "0.00"},
    };
    for (const auto& c : cases) {
        auto v = Currency::parse(QString::fromLatin1(c.in));
        // Stops before an empty optional is dereferenced below.
        ASSERT_TRUE(v) << c.in;
        EXPECT_EQ(v->toString(2), QString::fromLatin1(c.out)) << c.in;
    }
}

TEST(Currency, ParseRefusesGarbage)
{
    // A comma is refused once a dot is present too.
    for (const char* in : {"", "abc", "1.2.3", "1.234,56", "--1", "."})
        EXPECT_FALSE(Currency::parse(QString::fromLatin1(in))) << in;
}

TEST(Currency, ArithmeticStaysExact)
{
    // Ten additions of 0.1 in double give slightly less than 1, so this equality needs the integer
    // count.
    Currency sum;
    for (int i = 0; i < 10; ++i)
        sum += *Currency::parse(QStringLiteral("0.1"));
    EXPECT_EQ(sum, Currency::fromInt(1));
    EXPECT_EQ((*Currency::parse(QStringLiteral("1000")) - *Currency::parse(QStringLiteral("400"))).toString(2),
              QStringLiteral("600.00"));
    EXPECT_EQ((*Currency::parse(QStringLiteral("3.3333")) * Currency::fromInt(3)).toString(4),
              QStringLiteral("9.9999"));
    EXPECT_EQ(Currency::fromInt(7).toString(0), QStringLiteral("7"));
}

TEST(Currency, ShortTextKeepsEveryDecimalAndNoTrailingZero)
{
    struct Caso
    {
        std::int64_t ticks;
        const char* texto;
    };
    // Just zeros after the decimal point are dropped: raw 1000000 stays "100".
    const Caso casos[] = {{12345000, "1234.5"}, {-1, "-0.0001"}, {70000, "7"},
                          {0, "0"},            {-100000, "-10"}, {1000000, "100"}};
    for (const Caso& c : casos)
        EXPECT_EQ(Currency::fromRaw(c.ticks).toShortString(), QString::fromLatin1(c.texto))
            << c.ticks;
}
