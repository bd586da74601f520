#pragma once

#include <optional>
#include <QString>

class QWidget;

namespace velta {

namespace db {
class Connection;
}

struct EmpresaEncontrada;

// The two shared dialogs the generator window opens: the folder picker and
// the entity lookup. The application hands in the suite's own; until then
// the window uses DialogosPadrao.
class IDialogosGerador
{
public:
    virtual ~IDialogosGerador() = default;
    // The chosen folder ending with a separator, empty when the user left;
    // the dialog opens at the folder the window holds (atual), or the
    // nearest of its parents that exists.
    virtual QString escolhePasta(QWidget* pai, const QString& atual) = 0;
    // The chosen entity, nothing when the user left.
    virtual std::optional<EmpresaEncontrada> escolheEmpresa(QWidget* pai,
                                                            db::Connection& conexao) = 0;
};

// A folder dialog of the platform, and a list of the entities of type 1 and
// 2 (all of them with "Mostrar Todas Entidades").
class DialogosPadrao : public IDialogosGerador
{
public:
    QString escolhePasta(QWidget* pai, const QString& atual) override;
    std::optional<EmpresaEncontrada> escolheEmpresa(QWidget* pai, db::Connection& conexao) override;
};

} // namespace velta
