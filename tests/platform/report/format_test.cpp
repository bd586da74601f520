/*
 * Pins down the exact text a report prints for numbers, dates, codes and untyped values under a
 * mask, and the mask a spreadsheet gets for the same cell. Most tests are tables of input, mask
 * and expected text run by one loop. The loops use EXPECT_EQ and stream the mask, so a failing row
 * is named and the remaining rows still run. No state passes from one test to another.
 */
#include "platform/report/format.h"

#include <gtest/gtest.h>

using velta::Currency;
using velta::Value;
using namespace velta::report;

namespace {

// The field is a Value, so amounts, integers, doubles and numeric text can share one table.
struct Case
{
    Value value;
    const char* mask;
    const char* expected;
};

// Building the amount from text keeps 2.345 exact, which a double could not, so the rounding rows
// test the formatter alone. The result is dereferenced unchecked: the text must be a valid amount
// with a point as its decimal separator.
Currency money(const char* text)
{
    return *Currency::parse(QString::fromLatin1(text));
}

TEST(FormatNumber, BrazilianConventionsAndSections)
{
    // Sections run positive;negative;zero. With one section a minus is put in front, but a
    // negative section has to bring its own sign: -1234.56 under "#,0.00;#,0.00" loses it. The
    // section follows the rounded value, so -0.004 prints 0,00 without parentheses. Halves round
    // away from zero, as 2.345 and -2.345 show, and digits beyond the mask are kept: 1234 under
    // "000" stays 1234.
    const Case cases[] = {
        {money("1234.56"), "#,0.00;(#,0.00)", "1.234,56"},
        {money("-1234.56"), "#,0.00;(#,0.00)", "(1.234,56)"},
        {money("-1234.56"), "#,##0.00", "-1.234,56"},
        {money("-1234.56"), "#,0.00;-#,0.00", "-1.234,56"},
        {money("1234.56"), "#,0.00;#,0.00", "1.234,56"},
        {money("-1234.56"), "#,0.00;#,0.00", "1.234,56"},
        {money("1234567890.1"), "#,##0.00", "1.234.567.890,10"},
        {money("0"), "#,0.00;-#,0.00", "0,00"},
        {money("0"), "#,0.00;-#,0.00;", "0,00"},
        {money("0"), "#,0.00;-#,0.00;\"-\"", "-"},
        {money("0.004"), "#,0.00;(#,0.00)", "0,00"},
        {money("-0.004"), "#,0.00;(#,0.00)", "0,00"},
        {money("2.345"), "0.00", "2,35"},
        {money("-2.345"), "0.00", "-2,35"},
        {money("0.5"), "#.##", ",5"},
        {money("5"), "0.##", "5"},
        {money("5.1"), "0.0#", "5,1"},
        {Value(7), "##00", "07"},
        {Value(7), "000", "007"},
        {Value(1234), "000", "1234"},
        {Value(3), "#00", "03"},
        {Value(1234567), "#,0", "1.234.567"},
        {Value(123456), "00-0000", "12-3456"},
        {Value(1234.5), "#,##0.00", "1.234,50"},
        {Value(-0.001), "0.00", "0,00"},
        {money("1234.56"), "R$ #,##0.00", "R$ 1.234,56"},
        {money("15"), "0.00 \"%\"", "15,00 %"},
        {QString("1234.5"), "#,##0.00", "1.234,50"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatNumber(c.value, QString::fromUtf8(c.mask)), QString::fromUtf8(c.expected))
            << c.value.toString().toStdString() << " with " << c.mask;
}

TEST(FormatNumber, CurrencyKeepsEveryDigitOfLargeAmounts)
{
    // Sixteen significant digits, one more than a double is guaranteed to carry.
    EXPECT_EQ(formatNumber(money("98765432109876.55"), "#,##0.00"), "98.765.432.109.876,55");
}

TEST(FormatDateTime, DelphiStyleMasksInPortuguese)
{
    // Day, month, minute and second have one digit, so padded and unpadded masks give different
    // text; hour 14 tells the 24-hour clock from "2:05 pm".
    const QDateTime t(QDate(2023, 3, 7), QTime(14, 5, 9));
    // MM depends on its place: in "DD/MM/YYYY HH:MM" the first is the month, 03, and the one after
    // HH is the minutes, 05.
    const struct
    {
        const char* mask;
        const char* expected;
    } cases[] = {
        {"dd/mm/yyyy", "07/03/2023"},
        {"DD/MM/YYYY HH:MM", "07/03/2023 14:05"},
        {"hh:nn:ss", "14:05:09"},
        {"d/m/yy", "7/3/23"},
        {"mmmm/yyyy", "março/2023"},
        {"dddd, d 'de' mmmm", "terça-feira, 7 de março"},
        {"mmm", "mar"},
        {"h:nn am/pm", "2:05 pm"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatDateTime(t, QString::fromUtf8(c.mask)), QString::fromUtf8(c.expected))
            << c.mask;
}

TEST(FormatEditMask, InsertsTheLiteralsOfAccountCodes)
{
    // The part after the first semicolon tells whether the text already holds the literals: with 0
    // they are inserted, with 1 "1.1.1" comes back unchanged.
    EXPECT_EQ(formatEditMask("111110100", "!9.9.9.99.99.99;0;_"), "1.1.1.11.01.00");
    EXPECT_EQ(formatEditMask("110000", "!99.9999;0;_"), "11.0000");
    EXPECT_EQ(formatEditMask("111112", "!9.9.9.99.99.99;0;_"), "1.1.1.11.2");
    EXPECT_EQ(formatEditMask("1.1.1", "!9.9.9;1;_"), "1.1.1");
    EXPECT_EQ(formatEditMask("abc", ">LLL"), "ABC");
    // Text longer than the mask loses nothing.
    EXPECT_EQ(formatEditMask("12345", "9.9"), "1.2345");
}

TEST(FormatValue, ChoosesTheFormatFromTheValue)
{
    // A null value prints as nothing, even under a numeric mask that would show zero as 0,00.
    EXPECT_EQ(formatValue(Value()), "");
    EXPECT_EQ(formatValue(Value(), "#,0.00"), "");
    EXPECT_EQ(formatValue(money("12.5")), "12,5");
    EXPECT_EQ(formatValue(Value(QDate(2024, 1, 31))), "31/01/2024");
    EXPECT_EQ(formatValue(Value(QDateTime(QDate(2024, 1, 31), QTime(8, 3, 0)))),
              "31/01/2024 08:03:00");
    EXPECT_EQ(formatValue(Value(QString("111110100")), "!9.9.9.99.99.99;0;_"), "1.1.1.11.01.00");
    // Text that is no number passes through a numeric mask untouched.
    EXPECT_EQ(formatValue(Value(QString("texto")), "#,0.00"), "texto");
    EXPECT_EQ(formatValue(Value(42), "000"), "042");
}

// A cell shows a number or a date printed with a mask as the print does.
TEST(SpreadsheetFormat, NumberAndDateMasksBecomeTheSpreadsheetsFormats)
{
    // Grouping is rewritten with the comma three digits from the right, keeping the count of
    // obligatory zeros: "#,00000" has five, hence "00,000". Literals such as parentheses come out
    // quoted.
    const struct
    {
        const char* mask;
        const char* expected;
    } numbers[] = {
        {"", ""},
        {"0", "0"},
        {"##00", "##00"},
        {"0.00", "0.00"},
        {"#.##", "#.##"},
        {"#,0.00", "#,##0.00"},
        {"#,##0.00", "#,##0.00"},
        {"#,00000", "00,000"},
        {"#,0.00;(#,0.00)", "#,##0.00;\"(\"#,##0.00\")\""},
        // an empty negative section prints the first with a sign, an empty
        // zero section the first
        {"0.00;", "0.00;-0.00"},
        {"#,0.00;-#,0.00;", "#,##0.00;\"-\"#,##0.00;#,##0.00"},
        {"#,0.00;-#,0.00;\"-\"", "#,##0.00;\"-\"#,##0.00;\"-\""},
        {"\"R$ \"#,0.00", "\"R$ \"#,##0.00"},
    };
    for (const auto& c : numbers)
        EXPECT_EQ(spreadsheetNumberFormat(QString::fromUtf8(c.mask)), QString::fromUtf8(c.expected))
            << c.mask;
    // The flag decides the result in the two rows with an empty mask, where it picks the default
    // format. Minutes written as nn become mm.
    const struct
    {
        const char* mask;
        bool withTime;
        const char* expected;
    } dates[] = {
        {"", false, "dd/mm/yyyy"},
        {"", true, "dd/mm/yyyy hh:mm:ss"},
        {"dd/mm/yyyy", false, "dd/mm/yyyy"},
        {"DD/MM/YYYY HH:MM", true, "dd/mm/yyyy hh:mm"},
        {"hh:nn", true, "hh:mm"},
        {"mmmm/yyyy", false, "mmmm/yyyy"},
        {"\"Em \"dd/mm", false, "\"Em \"dd/mm"},
    };
    for (const auto& c : dates)
        EXPECT_EQ(spreadsheetDateFormat(QString::fromUtf8(c.mask), c.withTime),
                  QString::fromUtf8(c.expected))
            << c.mask;
}

} // namespace
