/*
 * Pins down how typed date text becomes a full date under a set of rules: separator, century,
 * pivot year and a fixed "today". Text is first normalised into two-digit day and month fields
 * plus a year, then either turned into a date or completed and cut to a day that exists. Because
 * today is handed in with the rules, the results do not depend on the clock of the machine.
 */
#include "controls/texto_data.h"

#include <gtest/gtest.h>

using namespace velta;

namespace {

// The defaults give four-digit years, no pivot and 15 June 2025 as today; the separator keeps the
// value RegrasData starts with, a slash.
RegrasData regras(int pivo = 0, bool century = true, QDate hoje = QDate(2025, 6, 15))
{
    RegrasData r;
    r.overCentury = pivo;
    r.century = century;
    r.hoje = hoje;
    return r;
}

TEST(TextoData, FormatsMaskAndEmptyTextFollowSeparatorAndCentury)
{
    RegrasData r = regras();
    EXPECT_EQ(r.DisplayFormat(), QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(r.EditMask(u'_'), QStringLiteral("!99/99/9999;1;_"));
    EXPECT_EQ(r.EmptyText(), QStringLiteral("00/00/0000"));
    r.century = false;
    r.separador = u'-';
    EXPECT_EQ(r.DisplayFormat(), QStringLiteral("dd-mm-yy"));
    EXPECT_EQ(r.EditMask(u' '), QStringLiteral("!99-99-99;1; "));
    EXPECT_EQ(r.EmptyText(), QStringLiteral("00-00-00"));
    EXPECT_EQ(r.FormataData(QDate(2027, 3, 5)), QStringLiteral("05-03-27"));
    EXPECT_EQ(r.FormataData(QDate()), QStringLiteral("00-00-00"));
}

// A short year borrows its leading digits from today's year 2025: 7 becomes 2027, 24 becomes 2024,
// 123 becomes 2123. With a pivot, a two-digit year above it falls back a century, so with 30 the
// year 45 gives 1945 while 30 itself gives 2030. A missing year stays 0000. Letters are dropped, a
// day that is too long keeps its last two digits, and a dot does not separate fields: 5.3.7 reads
// as day 537, hence 37.
TEST(TextoData, NormalizeCompletesPartialInputAndShortYearsAroundThePivot)
{
    const struct
    {
        const char* texto;
        int pivo;
        const char* esperado;
    } casos[] = {
        {"01/02/24", 0, "01/02/2024"},
        {"5/3/7", 0, "05/03/2027"},
        {"1/1/123", 0, "01/01/2123"},
        {"123/1/2024", 0, "23/01/2024"},
        {"", 0, "00/00/0000"},
        {"__/__/____", 0, "00/00/0000"},
        {"31/12", 0, "31/12/0000"},
        {"5.3.7", 0, "37/00/0000"},
        {"a1b/0c2/2d4", 0, "01/02/2024"},
        {"31/12/45", 30, "31/12/1945"},
        {"31/12/25", 30, "31/12/2025"},
        {"31/12/30", 30, "31/12/2030"},
        {"01/01/60", 50, "01/01/1960"},
        {"01/01/49", 50, "01/01/2049"},
        {"01/01/7", 50, "01/01/2027"},
        {"01/01/123", 50, "01/01/2123"},
        {"31/12/45", 0, "31/12/2045"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(regras(c.pivo).NormalizeDateText(QString::fromUtf8(c.texto)),
                  QString::fromUtf8(c.esperado))
            << c.texto << " pivot " << c.pivo;
}

TEST(TextoData, ValidityAndDateOfANormalisedText)
{
    const struct
    {
        const char* texto;
        QDate data;
    } casos[] = {
        {"29/02/2024", QDate(2024, 2, 29)},
        {"29/02/2023", QDate()},
        {"29/02/1900", QDate()},
        {"29/02/2000", QDate(2000, 2, 29)},
        {"31/04/2024", QDate()},
        {"30/04/2024", QDate(2024, 4, 30)},
        {"31/12/2023", QDate(2023, 12, 31)},
        {"31/13/2023", QDate()},
        {"00/02/2023", QDate()},
        {"01/00/2023", QDate()},
        {"01/01/0000", QDate()},
        {"00/00/0000", QDate()},
        {"  /  /    ", QDate()},
        // A two-digit-year text lies in the century of today.
        {"05/03/27", QDate(2027, 3, 5)},
    };
    // Both calls must agree: a text is valid exactly when it yields a valid QDate, so an
    // impossible day gives a null date and is not moved to a neighbour.
    const RegrasData r = regras();
    for (const auto& c : casos) {
        const QString texto = QString::fromUtf8(c.texto);
        EXPECT_EQ(r.TextToDate(texto), c.data) << c.texto;
        EXPECT_EQ(r.IsValidDateText(texto), c.data.isValid()) << c.texto;
    }
}

TEST(TextoData, ZeroTextHoldsNoDigitOneToNine)
{
    EXPECT_TRUE(IsZeroDateText(u"00/00/0000"));
    EXPECT_TRUE(IsZeroDateText(u"__/__/____"));
    EXPECT_TRUE(IsZeroDateText(u""));
    EXPECT_FALSE(IsZeroDateText(u"00/00/0001"));
}

// Filling comes before cutting: with today at 30 March 2025, 00/02/2023 first takes day 30 and is
// then cut to 28. A month of 13 is cut to 12.
TEST(TextoData, CompleteFillsZerosFromTodayAndCutsDaysAndMonths)
{
    const struct
    {
        const char* texto;
        QDate hoje;
        const char* esperado;
    } casos[] = {
        {"31/02/2024", QDate(2025, 6, 15), "29/02/2024"},
        {"31/02/2023", QDate(2025, 6, 15), "28/02/2023"},
        {"31/13/2023", QDate(2025, 6, 15), "31/12/2023"},
        {"31/04/2024", QDate(2025, 6, 15), "30/04/2024"},
        {"00/02/2023", QDate(2025, 6, 15), "15/02/2023"},
        {"00/02/2023", QDate(2025, 3, 30), "28/02/2023"},
        {"00/00/0000", QDate(2025, 3, 30), "30/03/2025"},
        {"10/00/0000", QDate(2024, 2, 29), "10/02/2024"},
        {"01/02/2024", QDate(2025, 6, 15), "01/02/2024"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(regras(0, true, c.hoje).CompleteDateText(QString::fromUtf8(c.texto)),
                  QString::fromUtf8(c.esperado))
            << c.texto;
}

// The century of a two-digit year still comes from today, so 24 counts as the leap year 2024 and
// keeps 29 February, while a today in 1999 turns 27 into 1927.
TEST(TextoData, TwoDigitYearsWithoutCentury)
{
    const RegrasData r = regras(0, false);
    EXPECT_EQ(r.CompleteDateText(u"31/02/24"), QStringLiteral("29/02/24"));
    EXPECT_EQ(r.TextToDate(r.NormalizeDateText(u"05/03/27")), QDate(2027, 3, 5));
    EXPECT_EQ(SplitDateText(u"05/03/27", QDate(1999, 1, 1)).ano, 1927);
}

} // namespace
