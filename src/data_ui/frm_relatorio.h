#pragma once

#include "data/gerenciador_layout.h"
#include "platform/widgets/form.h"

#include <memory>

class QLabel;
class QMenu;
class QTableWidget;

namespace velta {

class TRzBitBtn;

namespace report {
class ReportPreview;
}

// The layout manager: the stored layouts of one report, the chosen one
// drawn beside the list, and the commands on them (new, change, delete,
// default, back to the built-in layout, rename, copy, save to and load from
// a layout file). The commands themselves are the manager's data side;
// this window asks the questions and shows the results.
class TFRelatorio : public TForm, public ITelaGerenciadorLayout
{
    Q_OBJECT
public:
    TFRelatorio(TdmRelatorios& dmRelatorios, const QString& Formulario, const QString& Arquivo,
                TRelatorio& Relatorio, TRelatorio& Rel_Original, QWidget* parent = nullptr);
    ~TFRelatorio() override;

    QString Formulario;
    QString Arquivo;
    TRelatorio& Relatorio;
    TRelatorio& Rel_Original;

    TGerenciadorLayout& gerenciador() { return *m_gerenciador; }

    QTableWidget* grdRelatorios;
    report::ReportPreview* visualizacao;
    QLabel* lblStatus;
    TRzBitBtn* BtnIncluir;
    TRzBitBtn* BtnAlterar;
    TRzBitBtn* BtnExcluir;
    TRzBitBtn* BtnPadrao;
    TRzBitBtn* BtnOriginal;
    TRzBitBtn* BtnOpcoes;
    TRzBitBtn* BtnOk;
    TRzBitBtn* BtnSair;
    TRzBitBtn* BtnCancelar;
    TRzBitBtn* BtnZoomMais;
    TRzBitBtn* BtnZoomMenos;
    QMenu* mnuOpcoes;

    // ITelaGerenciadorLayout
    std::optional<QString> perguntaTexto(const QString& titulo, const QString& rotulo,
                                         const QString& inicial) override;
    void editaLayout(TRelatorio& relatorio) override;
    QString arquivoParaSalvar(const QString& filtro, const QString& proposto) override;
    QString arquivoParaAbrir(const QString& filtro) override;
    void visualiza(TRelatorio* relatorio) override;
    void atualizaTela() override;

    // "Cancelar": stops showing the layout.
    void cancelaVisualizacao();
    void mudaZoom(int passo);

protected:
    void showEvent(QShowEvent* evento) override;

private:
    // Runs a command; an error goes to the application's handler.
    void executa(void (TGerenciadorLayout::*comando)());
    void mostraStatus();

    std::unique_ptr<TGerenciadorLayout> m_gerenciador;
    bool m_preenchendo = false;
};

// Opens the manager over the backdrop stack, as the layout store asks for it.
void AbreGerenciadorLayout(TdmRelatorios& dmRelatorios, const QString& Formulario,
                           const QString& Arquivo, TRelatorio& Relatorio, TRelatorio& Rel_Original);

} // namespace velta
