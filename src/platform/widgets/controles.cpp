/*
 * Keeps the tag and the declared kind on the control itself as Qt dynamic properties, so plain Qt
 * widgets carry them without a subclass.
 */
#include "platform/widgets/controles.h"

#include <QVariant>

namespace velta {

int Tag(const QObject& objeto)
{
    return objeto.property("Tag").toInt();
}

void DefineTag(QObject& objeto, int tag)
{
    objeto.setProperty("Tag", tag);
}

void DefineTipoControle(QObject& controle, const QString& tipo)
{
    controle.setProperty("TipoControle", tipo);
}

QString TipoControleDefinido(const QObject& controle)
{
    return controle.property("TipoControle").toString();
}

} // namespace velta
