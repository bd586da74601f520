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

} // namespace velta
