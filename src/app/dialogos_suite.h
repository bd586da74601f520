#pragma once

#include "sagres_ui/dialogos_gerador.h"

#include <functional>

namespace velta {

// The generator window's two dialogs as the suite shows them: the folder
// picker and the entity lookup, each over the backdrop stack.
class DialogosDaSuite : public IDialogosGerador
{
public:
    // conecta opens the shared accounting connection the way the shared
    // data module does; the lookup uses it for that connection.
    DialogosDaSuite(db::Connection* conexaoCompartilhada, std::function<void()> conecta);

    QString escolhePasta(QWidget* pai, const QString& atual) override;
    std::optional<EmpresaEncontrada> escolheEmpresa(QWidget* pai, db::Connection& conexao) override;

private:
    db::Connection* m_conexaoCompartilhada;
    std::function<void()> m_conecta;
};

} // namespace velta
