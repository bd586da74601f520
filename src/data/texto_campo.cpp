#include "data/texto_campo.h"

namespace velta {

QString TextoDoCampo(const Value& valor)
{
    if (valor.isNull())
        return QString();
    if (valor.holds<QDate>())
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (valor.holds<QDateTime>())
        return valor.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (valor.holds<Currency>() || valor.holds<double>())
        return valor.toString().replace(QLatin1Char('.'), QLatin1Char(','));
    return valor.toString();
}

} // namespace velta
