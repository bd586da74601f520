/*
 * Builds the month list, in which January to December have indexes 0 to 11, index 12 is a
 * separator line of "=", and the last two items have indexes equal to their numbers, 13 and 14.
 */
#include "sagres/tela_gerador.h"

namespace velta {

QStringList MesesSagres()
{
    return {QStringLiteral("01 - Janeiro"),
            QStringLiteral("02 - Fevereiro"),
            QStringLiteral("03 - Março"),
            QStringLiteral("04 - Abril"),
            QStringLiteral("05 - Maio"),
            QStringLiteral("06 - Junho"),
            QStringLiteral("07 - Julho"),
            QStringLiteral("08 - Agosto"),
            QStringLiteral("09 - Setembro"),
            QStringLiteral("10 - Outubro"),
            QStringLiteral("11 - Novembro"),
            QStringLiteral("12 - Dezembro"),
            QString(30, u'='),
            QStringLiteral("13 - Movimento 13"),
            QStringLiteral("14 - Movimento 14")};
}

} // namespace velta
