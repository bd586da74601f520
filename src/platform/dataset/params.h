#pragma once

#include "platform/core/value.h"

#include <QString>
#include <QStringView>
#include <vector>

namespace velta {

// One parameter of a dataset's command: named (":CODIGO" in the command
// text) or positional ('?', named by its position "1", "2", ...).
struct Param
{
    QString name;
    Value value;
    // The type a caller asks for; Unknown leaves the value as it is.
    FieldType type = FieldType::Unknown;
};

class Params
{
public:
    int count() const { return static_cast<int>(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    void clear() { m_items.clear(); }

    Param& add(const QString& name, const Value& value = {}, FieldType type = FieldType::Unknown);
    // Letter case is ignored, as in the suite's parameter lists.
    Param* find(const QString& name);
    const Param* find(const QString& name) const;
    // Throws DataSetError "Parameter 'X' not found".
    Param& byName(const QString& name);
    Param& operator[](int index) { return m_items.at(static_cast<std::size_t>(index)); }
    const Param& operator[](int index) const { return m_items.at(static_cast<std::size_t>(index)); }

    // Replaces the list by the parameters the command names, in order of
    // first appearance, keeping the values of those that were there.
    void rebuild(const QStringList& names);
    std::vector<Value> values() const;

    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<Param> m_items;
};

} // namespace velta
