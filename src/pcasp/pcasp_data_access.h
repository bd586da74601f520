#pragma once

#include "platform/core/value.h"
#include "platform/db/column.h"

#include <QString>
#include <QStringView>
#include <vector>

namespace velta {

// Every row of one SELECT, fetched at once: what the rules service reads
// back from its data-access object.
class ResultadoConsulta
{
public:
    std::vector<db::Column> colunas;
    std::vector<std::vector<Value>> linhas;

    bool vazio() const { return linhas.empty(); }
    // Index of the column by alias or name, ignoring letter case; -1 when
    // absent.
    int indice(QStringView coluna) const;
    // A cell; NULL when the row or the column does not exist, as the suite's
    // field of an empty dataset reads.
    const Value& valor(std::size_t linha, int coluna) const;
    const Value& valor(std::size_t linha, QStringView coluna) const;
};

// Runs the SELECTs of the rules service: ConsultaPCASP on the PCASP
// reference database, ConsultaBase on the accounting database of the
// exercise year. Values travel as positional parameters ('?').
class IPCASPDataAccess
{
public:
    virtual ~IPCASPDataAccess() = default;
    virtual ResultadoConsulta ConsultaPCASP(const QString& sql,
                                            const std::vector<Value>& parametros) = 0;
    virtual ResultadoConsulta ConsultaBase(const QString& sql,
                                           const std::vector<Value>& parametros) = 0;
};

} // namespace velta
