/*
 * Changes case and trims by fixed code ranges, whatever the locale.
 */
#include "shell/texto.h"

namespace velta {

QString MaiusculasAZ(QString texto)
{
    // Accented letters fall outside the range: "ação" becomes "AçãO".
    for (QChar& c : texto)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return texto;
}

QString Apara(const QString& texto)
{
    qsizetype b = 0;
    qsizetype e = texto.size();
    while (b < e && texto[b].unicode() <= 0x20)
        ++b;
    while (e > b && texto[e - 1].unicode() <= 0x20)
        --e;
    return texto.mid(b, e - b);
}

} // namespace velta
