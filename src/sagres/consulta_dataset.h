#pragma once

#include "platform/db/consulta.h"

#include <QString>
#include <QStringView>

namespace velta {

class ClientDataSet;

// The rows of a query as the records of a client dataset, its fields named
// and typed after the columns (for the datasets the writers search by
// index).
void CarregaConsulta(ClientDataSet& destino, const ResultadoConsulta& consulta);

// One row of a query read by column name.
class LinhaConsulta
{
public:
    LinhaConsulta(const ResultadoConsulta& consulta, std::size_t linha)
        : m_consulta(&consulta), m_linha(linha)
    {
    }
    const Value& operator[](QStringView coluna) const { return m_consulta->valor(m_linha, coluna); }
    // The text of a column, trimmed; empty for NULL.
    QString texto(QStringView coluna) const { return (*this)[coluna].toString().trimmed(); }

private:
    const ResultadoConsulta* m_consulta;
    std::size_t m_linha;
};

} // namespace velta
