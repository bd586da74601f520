/*
 * Runs one append and post on the target per source record; a source already at its end adds
 * nothing.
 */
#include "shell/copia_registros.h"

#include "platform/dataset/client_dataset.h"

namespace velta {

void CopiaRegistros(ClientDataSet& origem, ClientDataSet& destino)
{
    destino.first();
    while (!origem.eof()) {
        destino.append();
        for (int i = 0; i < origem.fieldCount(); ++i) {
            const Field& campo = origem.field(i);
            Field* alvo = destino.findField(campo.fieldName());
            // A source field with no namesake in the target is skipped without an error.
            if (alvo && !campo.isNull() && !campo.asString().isEmpty())
                alvo->setValue(campo.value());
        }
        origem.next();
        destino.post();
    }
}

} // namespace velta
