#pragma once

// Header only: the report library does not depend on the dataset library;
// whoever prints a client dataset links both.
#include "platform/dataset/client_dataset.h"
#include "platform/report/data_source.h"

namespace velta::report {

// A client dataset as a report's rows: its records in the cursor's order,
// with its index and filter, and the cursor back on the record it was on
// once the report has read them.
class DataSetSource : public DataSource
{
public:
    explicit DataSetSource(ClientDataSet& dataSet) : m_dataSet(dataSet) {}

    QStringList fieldNames() const override { return m_dataSet.fieldNames(); }
    void first() override
    {
        if (m_mark == 0 && !m_dataSet.isEmpty())
            m_mark = m_dataSet.bookmark();
        m_dataSet.first();
    }
    void next() override { m_dataSet.next(); }
    bool eof() const override { return m_dataSet.eof(); }
    Value value(const QString& field) const override
    {
        return m_dataSet.fieldByName(field).value();
    }
    void done() override
    {
        if (m_mark != 0 && m_dataSet.bookmarkValid(m_mark))
            m_dataSet.gotoBookmark(m_mark);
        m_mark = 0;
    }

private:
    ClientDataSet& m_dataSet;
    Bookmark m_mark = 0;
};

} // namespace velta::report
