#pragma once

#include "platform/db/statement.h"
#include "platform/db/transaction.h"

#include <vector>

namespace velta::consulta {

// Every row of a query, read before the statements that change them run.
inline std::vector<std::vector<Value>> todas(db::Transaction& t, const QString& sql,
                                             std::initializer_list<Value> params = {})
{
    db::ResultSet r = t.query(sql, params);
    std::vector<std::vector<Value>> linhas;
    while (r.next())
        linhas.push_back(r.row());
    return linhas;
}

// A column as the report prints it: NULL as empty text.
inline QString texto(const Value& v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace velta::consulta
