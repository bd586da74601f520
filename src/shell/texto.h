#pragma once

#include <QString>

namespace velta {

// Upper case for the letters a to z only: accented letters keep their form,
// as the suite has always compared texts.
QString MaiusculasAZ(QString texto);

// Every character of code 32 or below (blanks, tabs, line breaks and other
// controls) removed at both ends.
QString Apara(const QString& texto);

} // namespace velta
