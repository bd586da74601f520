/*
 * Keeps a command's parameters in a vector searched from the front without regard to letter case.
 * add does not look for duplicates, so with two equal names find and byName reach the first.
 */
#include "platform/dataset/params.h"

#include "platform/dataset/dataset_error.h"

#include <QStringList>

namespace velta {

// The reference points into the vector, so a later add or rebuild can invalidate it.
Param& Params::add(const QString& name, const Value& value, FieldType type)
{
    m_items.push_back(Param{name, value, type});
    return m_items.back();
}

Param* Params::find(const QString& name)
{
    for (Param& p : m_items)
        if (name.compare(p.name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

const Param* Params::find(const QString& name) const
{
    return const_cast<Params*>(this)->find(name);
}

Param& Params::byName(const QString& name)
{
    if (Param* p = find(name))
        return *p;
    throw DataSetError(QStringLiteral("Parameter '%1' not found").arg(name));
}

void Params::rebuild(const QStringList& names)
{
    std::vector<Param> next;
    for (const QString& n : names) {
        bool seen = false;
        for (const Param& p : next)
            seen = seen || n.compare(p.name, Qt::CaseInsensitive) == 0;
        if (seen)
            continue;
        // With A=1 and B=2 held, the names b, C, b give B=2 and an empty C; the old spelling
        // stays. find reads m_items, which is therefore replaced only after the loop.
        if (const Param* old = find(n))
            next.push_back(*old);
        else
            next.push_back(Param{n, {}, FieldType::Unknown});
    }
    m_items = std::move(next);
}

std::vector<Value> Params::values() const
{
    std::vector<Value> out;
    out.reserve(m_items.size());
    for (const Param& p : m_items)
        out.push_back(p.value);
    return out;
}

} // namespace velta
