/*
 * Turns a query result into a client dataset: columns become field definitions first, then rows
 * are copied beneath them, and the finished packet goes to the dataset in one call.
 */
#include "sagres/consulta_dataset.h"

#include "platform/dataset/client_dataset.h"
#include "platform/dataset/data_packet.h"

namespace velta {

void CarregaConsulta(ClientDataSet& destino, const ResultadoConsulta& consulta)
{
    DataPacket pacote;
    for (const db::Column& coluna : consulta.colunas) {
        // The alias wins, since a computed column may have no other useful name.
        FieldDef campo(coluna.alias.isEmpty() ? coluna.name : coluna.alias, coluna.type);
        if (campo.isText() && campo.type != FieldType::Memo)
            campo.size = coluna.length;
        if (campo.type == FieldType::Currency) {
            campo.precision = 18;
            campo.decimals = coluna.scale;
        }
        pacote.fields.push_back(campo);
    }
    // Values are matched to fields by position, so both loops must keep column order.
    for (const auto& linha : consulta.linhas)
        pacote.rows.push_back({linha, RowState::Unmodified, {}});
    destino.setData(pacote);
}

} // namespace velta
