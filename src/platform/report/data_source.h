#pragma once

#include "platform/core/value.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace velta::report {

// What a report reads its rows from: a cursor over records whose fields are
// reached by name. The report reads the whole source once, from first() to
// eof(), before it lays out any page, so a source is never read twice and
// its cursor is left at eof() afterwards.
class DataSource
{
public:
    virtual ~DataSource() = default;

    virtual QStringList fieldNames() const = 0;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    // The current record's value of a field named as fieldNames() gives it.
    virtual Value value(const QString& field) const = 0;
    // Called once the report has read every record, so that a source can
    // put its cursor back where the screen had it.
    virtual void done() {}
};

// Rows kept in memory: for lists a screen builds itself and for tests.
// Field names are compared without regard to case, as the suite's field
// names always were.
class TableSource : public DataSource
{
public:
    TableSource() = default;
    explicit TableSource(const QStringList& fields);

    void addRow(const std::vector<Value>& values);
    int rowCount() const { return static_cast<int>(m_rows.size()); }

    QStringList fieldNames() const override { return m_fields; }
    void first() override { m_pos = 0; }
    void next() override { ++m_pos; }
    bool eof() const override { return m_pos >= static_cast<int>(m_rows.size()); }
    Value value(const QString& field) const override;

private:
    QStringList m_fields;
    QHash<QString, int> m_index;
    std::vector<std::vector<Value>> m_rows;
    int m_pos = 0;
};

} // namespace velta::report
