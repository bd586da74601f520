#pragma once

#include <QDialog>
#include <QShowEvent>
#include <QString>
#include <QWidget>

namespace velta {

// Where the windows of the module report that they were shown: the usage
// analytics client registers itself here. Until one does, nothing is sent.
class IVisualizacaoPagina
{
public:
    virtual ~IVisualizacaoPagina() = default;
    virtual void PageView(const QString& pagina, const QString& titulo) = 0;
};

// Installs the receiver of page views (not owned); nullptr: none.
void DefineVisualizacaoPagina(IVisualizacaoPagina* receptor);
IVisualizacaoPagina* VisualizacaoPaginaAtual();

// The class name of an object without its namespace ("TFrmFundo"), or the
// name a window that serves several kinds gives itself in its
// kPropriedadeNomeClasse property ("TfrmGeraArquivoXML2023").
QString NomeClasse(const QObject& objeto);
inline constexpr char kPropriedadeNomeClasse[] = "nomeClasse";

// Windows that never hand a page view: the backdrops, the wait windows and
// the small dialogs of the suite, compared by exact class name.
bool ExcluidoDaVisualizacao(const QString& nomeClasse);

// The show hook of every window derived from the form base: one page view
// named after the window's class, unless the class is excluded.
void AoExibirForm(const QWidget& janela);

// The form base of the module's windows: whatever the window does when
// shown runs first, then the page view.
template <class Base> class FormInterposto : public Base
{
public:
    using Base::Base;

protected:
    void showEvent(QShowEvent* evento) override
    {
        Base::showEvent(evento);
        if (!evento->spontaneous())
            AoExibirForm(*this);
    }
};

// A modal screen, a backdrop, a dialog.
using TForm = FormInterposto<QDialog>;
// A document window inside the main window.
using TFormDocumento = FormInterposto<QWidget>;

} // namespace velta
