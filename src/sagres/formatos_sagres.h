#pragma once

#include "platform/core/currency.h"
#include "platform/core/value.h"

#include <QDate>
#include <QString>

namespace velta {

// The value forms the sections of every SAGRES file share.

// An amount: two decimals, no sign, a point before the decimals, zeros in
// front up to 16 characters ("0000000001234.56").
QString ValorSagres(Currency valor);

// FormataCodigo; a code of digits and capitals alone, the usual one, is only
// padded, without going through the cleaning.
QString CodigoSagres(const QString& codigo, int largura);

// FormataDataXML of a date, "YYYY-MM-DD".
QString DataSagres(const QDate& data);

// A number as the document writes a real number: a point before the
// decimals, no trailing zeros ("20", "12.5").
QString NumeroNeutro(Currency valor);

// A cleaned text (LimpaTexto, then without line breaks) cut to the
// element's length.
QString TextoSagres(const QString& texto, int comprimento);

// A date column as the short date format shows it ("dd/mm/yyyy"), the
// empty text for NULL: what the empty-date test reads.
QString TextoData(const Value& data);
// The empty-date test of that text (DataVazia), without making it: NULL,
// a value that is no date and the zero date 30/12/1899.
bool SemData(const Value& data);

// A document of 14 characters tested as a CNPJ, one of 11 as a CPF: a valid
// one comes back unchanged, anything else as "00000000000000".
QString ValidaCpfCnpj(const QString& Documento);

} // namespace velta
