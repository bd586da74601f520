/*
 * Fills an in-memory list of rows and finds the current record's value through an index of
 * upper-cased field names.
 */
#include "platform/report/data_source.h"

#include "platform/report/report_error.h"

namespace velta::report {

TableSource::TableSource(const QStringList& fields) : m_fields(fields)
{
    for (int i = 0; i < fields.size(); ++i)
        m_index.insert(fields[i].toUpper(), i);
}

void TableSource::addRow(const std::vector<Value>& values)
{
    // Keeps every row as wide as the field list, so value() can use a column from m_index on it
    // without a range test.
    if (static_cast<int>(values.size()) != m_fields.size())
        throw ReportError(QStringLiteral("A linha tem %1 valores, mas a lista tem %2 campos.")
                              .arg(values.size())
                              .arg(m_fields.size()));
    m_rows.push_back(values);
}

Value TableSource::value(const QString& field) const
{
    const auto it = m_index.constFind(field.toUpper());
    if (it == m_index.constEnd() || eof())
        return {};
    return m_rows[static_cast<size_t>(m_pos)][static_cast<size_t>(*it)];
}

} // namespace velta::report
