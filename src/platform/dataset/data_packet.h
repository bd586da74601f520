#pragma once

#include "platform/core/value.h"
#include "platform/dataset/field_def.h"
#include "platform/dataset/record_store.h"

#include <QString>
#include <utility>
#include <vector>

namespace velta {

// A client dataset's content as its file form holds it: the stored fields
// (calculated ones are not part of it), the records in order with their
// change-log state, and the packet parameters.
struct DataPacket
{
    // A row holds the values it carries: a field it does not is NULL.
    struct Row
    {
        RowValues values; // current values; for a deleted record its original
        RowState state = RowState::Unmodified;
        RowValues original; // a modified record's values at the last merge
    };

    std::vector<FieldDef> fields;
    std::vector<Row> rows;
    // PARAMS attributes of a read packet that this layer does not interpret
    // itself (CHANGE_LOG, PRIMARY_KEY and LCID are), kept for the next save.
    std::vector<std::pair<QString, QString>> params;
    int lcid = 0;

    int indexOf(const QString& name) const;
};

} // namespace velta
