#pragma once

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringView>

namespace velta {

// The text rules of the module's date edits: a date typed in day, month,
// year order, partial or with a two-digit year, completed and checked.
// The empty date is QDate() (null): a date edit with no date holds it.
//
// Every rule that needs "today" reads it from hoje, so that a test can fix
// it; a null hoje means the current date.
struct RegrasData
{
    QChar separador = u'/';
    // Four-digit years.
    bool century = true;
    // Two-digit-year pivot (0 to 99, 0 = off): with a pivot, a one- or
    // two-digit year above it lies in the previous century.
    int overCentury = 0;
    QDate hoje;

    QDate Hoje() const;

    // "dd/mm/yyyy", "dd/mm/yy" without Century.
    QString DisplayFormat() const;
    // "!99/99/9999;1;_" for a blank character '_'.
    QString EditMask(QChar baseChar) const;
    // "00/00/0000".
    QString EmptyText() const;
    // The same mask in the form QLineEdit takes ("00/00/0000;_", every
    // digit optional).
    QString MascaraQt(QChar baseChar) const;

    // The date as the display format writes it; the empty text for the
    // empty date.
    QString FormataData(const QDate& data) const;

    // Any typed text as day, separator, month, separator and year: only the
    // digits and separators kept, day and month on two digits, a short year
    // completed from the current one (or the previous century's, by the
    // pivot).
    QString NormalizeDateText(QStringView texto) const;
    // The date of a normalised text when it is a valid date, otherwise the
    // empty date.
    QDate TextToDate(QStringView texto) const;
    bool IsValidDateText(QStringView texto) const;
    // A text completed to a valid date: a year 0 becomes this year, a month
    // 0 this month (above 12: December), a day 0 today's day, a day past
    // the month's end the month's last day; formatted by the display format.
    QString CompleteDateText(QStringView texto) const;
};

struct PartesData
{
    int dia = 0;
    int mes = 0;
    int ano = 0;
};

// Day from characters 1-2, month from 4-5, year from 7-10 (blanks dropped,
// an empty piece 0); a text of exactly eight characters has a two-digit
// year, to which the century of hoje is added.
PartesData SplitDateText(QStringView texto, const QDate& hoje);
// No digit from 1 to 9 in the text: zeros, blanks and separators only.
bool IsZeroDateText(QStringView texto);
// The length of a month, February by the leap-year rule.
int DiasDoMes(int mes, int ano);

} // namespace velta
