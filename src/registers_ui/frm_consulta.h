#pragma once

#include "platform/widgets/form.h"
#include "registers/consulta_dados.h"
#include "registers_ui/apoio_cadastro.h"

#include <QLineEdit>

class QPushButton;

namespace velta {

class Tdm;

// The query dialog: the caller's query (filtro, campo of DM) narrowed by
// the text typed; "&OK" (or a double click) accepts with the chosen row
// current in DM.cds.
class TfrmCosulta : public ComModulo<TConsultaDados>, public TForm
{
public:
    explicit TfrmCosulta(Tdm& dm, QWidget* parent = nullptr);

    QLineEdit* ED;
    QPushButton* btnPesquisar;
    TDBGrid* DBGrid1;
    QPushButton* btnOk;
    QPushButton* btnVoltar;

    void Pesquisar();

protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
};

// Sizes the grid's columns: each as wide as its title and an "A", the rest
// of the grid's width shared by the text columns in proportion to their
// declared sizes (or equally when no column is text), the grid widened by
// "AAAAAA" and centred in the form.
void DimensionarGrid(TDBGrid& grade, QWidget& form);

} // namespace velta
