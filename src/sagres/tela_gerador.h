#pragma once

#include "shell/mensagens.h"

#include <QString>
#include <QStringList>

namespace velta {

class ClientDataSet;

namespace report {
class Report;
}

// The controls of the generator window that the data module drives, in the
// order of its record of control references. StgAnx is part of the record
// but no window fills it: commands on it do nothing.
enum class ControleTela {
    CboMesSagres,
    EdCaminho,
    EdEmpresa,
    EdUnidade,
    EdContador,
    EdGestor,
    LstStatus,
    MemoCache,
    DbGridErro,
    GParte,
    GTodos,
    BtnGeraArq,
    BtnVisualizar,
    BitParar,
    BtnAbrir,
    BtnEntidade,
    ChConsolidado,
    ChValidar,
    lblStatus,
    RzSplitter1,
    lblNome,
    pTitulo,
    StgAnx,
};

// The 15 items of the month list: the twelve months, a separator and the
// two closing movements of 31 December.
QStringList MesesSagres();

// One row of the status list: an element of a SAGRES file.
struct ItemStatus
{
    // The state images of the list.
    enum Imagem { ComErros = 0, Gerado = 1, SendoPreenchido = 2, NadaEncontrado = 3 };

    QString elemento;
    QString registros; // empty until the element is closed with records
    QString arquivo;   // file name with ".xml", empty as above
    int imagem = SendoPreenchido;
};

// Everything the generator data module asks of its window: the controls of
// the command table, the status list, the progress bars, the message boxes
// and questions, the wait window and the printed listings. The window
// implements it; the headless screen (tool, tests) implements it without
// widgets. The data module keeps the run's state itself and only tells the
// screen what to show.
class ITelaGerador
{
public:
    virtual ~ITelaGerador() = default;

    // Text of an edit or masked edit (literals included), a label's caption
    // or the combo's text, untrimmed.
    virtual QString texto(ControleTela controle) const = 0;
    // Text of an edit or masked edit, caption of a label, button or panel.
    virtual void defineTexto(ControleTela controle, const QString& texto) = 0;
    virtual void habilita(ControleTela controle, bool habilitado) = 0;
    virtual void exibe(ControleTela controle, bool visivel) = 0;
    virtual void foca(ControleTela controle) = 0;
    virtual void clica(ControleTela controle) = 0;
    // Index of the chosen item of the month list, -1 when the text was
    // typed by hand.
    virtual int indiceEscolhido(ControleTela controle) const = 0;
    virtual bool marcado(ControleTela controle) const = 0;
    virtual void adicionaLinha(ControleTela controle, const QString& linha) = 0;

    virtual void mostraBarra(ControleTela barra, int total, int posicao) = 0;
    // Percentage of the height the status list keeps; 100 closes the error
    // pane.
    virtual void defineDivisor(int percentual) = 0;

    virtual void limpaStatus() = 0;
    virtual void statusAdicionado(const ItemStatus& item) = 0;
    virtual void statusAlterado(int indice, const ItemStatus& item) = 0;
    // Binds the error grid to the log.
    virtual void mostraErros(ClientDataSet& log) = 0;

    // Paints what changed, now.
    virtual void repinta() = 0;
    // Lets pending user actions (the cancel button above all) run.
    virtual void processaEventos() = 0;

    virtual Botao mensagem(const QString& texto, TipoMensagem tipo, Botoes botoes,
                           Botao padrao) = 0;
    virtual void mostraAguarde(const QString& texto) = 0;
    virtual void fechaAguarde() = 0;
    // Previews a listing on screen (or keeps it, headless).
    virtual void imprime(const report::Report& relatorio) = 0;
};

} // namespace velta
