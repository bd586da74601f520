#pragma once

#include "platform/widgets/form.h"
#include "registers/pesquisas.h"
#include "registers_ui/apoio_cadastro.h"

#include <functional>
#include <QLabel>
#include <QLineEdit>

class QPushButton;

namespace velta {

class Tdm;
class TRadioGroup;
class TDBGrid;

// The modal search dialog of the pickers: the three search choices, the
// search edit, the grid, OK and Voltar; Tag 99 searches when shown.
class TelaPesquisa : public TForm
{
    Q_OBJECT
public:
    TelaPesquisa(ConjuntoDm& resultado, const QString& titulo,
                 std::function<void(OpcaoPesquisa, const QString&)> pesquisa, QWidget* parent);

    TRadioGroup* rgOpcao;
    QLineEdit* edPesquisa;
    QPushButton* btnPesquisar;
    TDBGrid* Grade;
    QLabel* Status;
    void Pesquisar();

protected:
    void showEvent(QShowEvent* evento) override;
    // Enter in the grid answers OK, as a double click does.
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    // After the search on showing, the focus goes back to the search edit
    // (the unit picker) instead of staying on the grid.
    bool m_focoNaBusca = false;

private:
    void atualizaStatus();
    QPushButton* m_ok;
    ConjuntoDm& m_resultado;
    std::function<void(OpcaoPesquisa, const QString&)> m_pesquisa;
};

class TFrmPesqAgentePublico : public ComModulo<TPesquisaAgente>, public TelaPesquisa
{
public:
    explicit TFrmPesqAgentePublico(Tdm& dm, QWidget* parent = nullptr);
    ConjuntoDm& Query1;
};

class TFrmPesqUnidadeOrc : public ComModulo<TPesquisaUnidade>, public TelaPesquisa
{
public:
    explicit TFrmPesqUnidadeOrc(Tdm& dm, QWidget* parent = nullptr);
    ConjuntoDm& Query1;
};

} // namespace velta
