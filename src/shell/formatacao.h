#pragma once

#include "platform/core/currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace velta {

// The exercise year of the run, four digits: set from the suite ini on every
// connect of the accounting database and from the client table when the
// main window is shown. None of the routines below reads it.
extern QString vExercicio;

// These routines decide the bytes of every file the court receives. They
// write numbers with the decimal comma and no thousands separator, as under
// the Brazilian settings the suite runs with, whatever the process locale.
// Widths of 0 or less give the empty text.

// "0" for a zero value, "1" for a positive one, "2" for a negative one; the
// entry side and the account do not change it.
QString NaturezaSaldo(const QString& tipo, const QString& conta, Currency valor);

// "0" in front up to the width; a longer text keeps its first `largura`
// characters. The two names give the same result.
QString CompletaZeros(const QString& texto, int largura);
QString ZerosEsquerda(const QString& texto, int largura);
// Blanks behind up to the width; a longer text keeps its first characters.
QString EspacosDireita(int largura, const QString& texto);
QString CopiaTexto(const QString& texto);

// The number of the month's last day; month 12 and above give 31.
int UltimoDiaMes(int mes, int ano);

// Fixed notation with `casas` decimals after a comma (none for 0), no
// thousands separator, "-" in front of a negative result; a result that
// rounds to zero has no sign. Halves go away from zero.
QString FormataValor(int casas, Currency valor);
// For values that really are floating point (a DOUBLE PRECISION column, a
// pixel width): the double taken to 18 significant digits first, so its
// binary form shows through: 2.675 gives "2,67" here but "2,68" as Currency.
QString FormataValor(int casas, double valor);
// The value as FormataValor writes it.
Currency ArredondaValor(int casas, Currency valor);
double ArredondaValor(int casas, double valor);

QString SomenteNumeros(const QString& texto);
QString RemoveAcentos(const QString& texto);
QString RemoveQuebraLinha(const QString& texto);
// Quotes, slashes and CR become blanks, dashes and accent signs go, accents
// are removed, a to z upper-cased, the ends trimmed.
QString LimpaTexto(const QString& texto);
// Points removed, LimpaTexto, every blank removed, ZerosEsquerda.
QString FormataCodigo(const QString& codigo, int largura);
// As FormataCodigo, with the comma turned into a point and the sign dropped:
// FormataCodigoDecimal(FormataValor(2, v), 16) is the amount form of the
// court files, "0000000001234.56".
QString FormataCodigoDecimal(const QString& texto, int largura);
// The digits read as an integer (leading zeros go), then zero-padded; throws
// ErroConversao when they do not fit in 32 bits.
QString FormataCodigoNumerico(const QString& codigo, int largura);

// Dates of the suite count days from 30 December 1899 (day 0, the value of
// an empty date field); a NULL date reads as that day.
QDateTime DataDoSerial(double dias);
double SerialDaData(const QDateTime& data);

// "YYYY-MM-DD"; the time of day is ignored; an empty date gives 1899-12-30.
QString FormataDataXML(const QDate& data);
QString FormataDataXML(const QDateTime& data);
QString FormataDataXML(double dias);
// False for the empty date (day 0 at midnight, a NULL) and for a day outside
// the years 1 to 9999; true for everything else, times on 30/12/1899
// included.
bool DataValida(const QDate& data);
bool DataValida(const QDateTime& data);
bool DataValida(double dias);
// The text, trimmed, is empty or one of the forms of the empty date
// ("30/12/1899", "30121899", the empty mask "  /  /    " and the like).
bool DataVazia(const QString& texto);

} // namespace velta
