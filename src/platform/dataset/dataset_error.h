#pragma once

#include <QString>
#include <stdexcept>

namespace velta {

// The one error of the dataset layer. Errors of the cursor and the fields
// carry the platform's English texts ("Field 'X' must have a value",
// "Dataset not in edit or insert mode", ...), because the shared error
// translator recognises exactly those texts and shows the user its
// Portuguese message. Errors about files (a damaged data packet, a save that
// failed) are written in Portuguese and name the file.
class DataSetError : public std::runtime_error
{
public:
    enum class Kind {
        General,
        FieldNotFound,  // "<dataset>: Field 'X' not found"
        RequiredField,  // "Field 'X' must have a value"
        InvalidValue,   // a text that does not convert, a value out of range
        ReadOnlyField,  // "Field 'X' cannot be modified"
        NotEditing,     // "Dataset not in edit or insert mode"
        Closed,         // "Cannot perform this operation on a closed dataset"
        EmptyDataSet,   // "Cannot perform this operation on an empty dataset"
        KeyViolation,   // "Key violation"
        RecordNotFound, // a bookmark whose record is gone
        Filter,         // a filter expression that cannot be read
        Packet,         // a data packet that cannot be read or written
    };

    explicit DataSetError(const QString& message, Kind kind = Kind::General);

    const QString& message() const { return m_message; }
    Kind kind() const { return m_kind; }

private:
    QString m_message;
    Kind m_kind;
};

} // namespace velta
