/*
 * Finds a packet field's index by name, ignoring letter case; -1 when none matches.
 */
#include "platform/dataset/data_packet.h"

namespace velta {

int DataPacket::indexOf(const QString& name) const
{
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

} // namespace velta
