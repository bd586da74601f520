#pragma once

#include "platform/widgets/controles.h"
#include "platform/widgets/form.h"

#include <functional>
#include <optional>
#include <QFileSystemModel>
#include <QStatusBar>
#include <QTreeView>

namespace velta {

// The folder picker: a tree of the file system's folders with a status
// line that shows the selected folder (always ending in a separator), and
// buttons to create a folder below it, delete it when empty, confirm or
// leave. After the modal show the caller reads DiretorioSelecionado: the
// chosen folder with its trailing separator, or empty.
class TfrmOpenDiretorio : public TForm
{
    Q_OBJECT
public:
    explicit TfrmOpenDiretorio(QWidget* parent = nullptr);

    QFrame* Panel1;
    TRzBitBtn* BitNovaPasta;
    TRzBitBtn* BitDeletePasta;
    QFileSystemModel* modeloPastas;
    QTreeView* RzShellTree1;
    QStatusBar* RzStatusBar1;
    TRzBitBtn* BitOk;
    TRzBitBtn* BitCancelar;

    QString DiretorioSelecionado;

    // The input box of "Nova Pasta": answers the name typed, or nothing
    // when the box was cancelled. The platform's input dialog by default.
    std::function<std::optional<QString>(QWidget*)> perguntaNomePasta;

    // Selects a folder of the tree, as a click would.
    void selecionaPasta(const QString& caminho);
    // Opens the tree at a folder the caller holds, expanded down to it: the
    // folder, or the nearest of its parents that exists; the home folder
    // when there is none.
    void abreEm(const QString& pasta);
    QString linhaDeStatus() const;

    void BitOkClick();
    void BitCancelarClick();
    void BitNovaPastaClick();
    void BitDeletePastaClick();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void RzShellTree1Change();
    void mostraSelecionada();
    void mostraStatus(const QString& caminho);
};

// The path as the status line shows it: with a trailing separator unless it
// already ends in a backslash or a slash; empty stays empty.
QString ComSeparadorFinal(const QString& caminho);

// The folder picker as every screen opens it: over the backdrop, at the
// folder the screen holds (atual, as abreEm takes it). The chosen folder
// with its trailing separator when it exists; empty when the user left.
QString EscolhePasta(QWidget* pai, const QString& atual);

} // namespace velta
