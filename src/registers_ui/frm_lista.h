#pragma once

#include "platform/widgets/form.h"
#include "registers/lista_codigos.h"
#include "registers/relacionar_catec.h"
#include "registers_ui/apoio_cadastro.h"

#include <QLabel>
#include <QLineEdit>

class QHBoxLayout;
class QPushButton;

namespace velta {

// "LISTA", the pickers of a court list: heading, status line, the code and
// description filters with "Pesquisa" above the grid, "&OK" and "&Voltar"
// below; Down in a filter goes to the grid, Enter or a double click on the
// grid accepts. The caller sets the heading, the status line and, if it
// wants, the code filter, and reads the chosen row after an OK result.
class TSeletorLista : public TForm
{
public:
    QLabel* pNome;
    QLabel* lblStatus;
    QLineEdit* edCodigo;
    QLineEdit* edPesquisa;
    QPushButton* btnPesquisa;
    TDBGrid* DBGrid1;
    QPushButton* btnOk;
    QPushButton* btnVoltar;

protected:
    TSeletorLista(ClientDataSet& lista, QWidget* parent);
    // Loads the list when shown, then searches when the code filter holds
    // text.
    void showEvent(QShowEvent* evento) override;
    virtual void carrega() = 0;
    virtual void pesquisa() = 0;

    QHBoxLayout* m_rodape;
};

// The picker of one court code list (DM.LISTA the mode).
class TFLista : public ComModulo<TListaCodigos>, public TSeletorLista
{
public:
    explicit TFLista(QWidget* parent = nullptr);

protected:
    void carrega() override;
    void pesquisa() override;
};

// The picker of the expense sub-elements of one element.
class TFListaCATEC : public ComModulo<TListaCATEC>, public TSeletorLista
{
public:
    explicit TFListaCATEC(QWidget* parent = nullptr);

    QPushButton* btnAjuda;

protected:
    void carrega() override;
    void pesquisa() override;
};

} // namespace velta
