#pragma once

#include "platform/widgets/form.h"
#include "registers/dm_acerta_fornecedor.h"
#include "registers_ui/apoio_relacoes.h"

#include <QLineEdit>

class QPushButton;

namespace velta {

class Tdm;

// "Acerta de Forncedores para o  SAGRES": the send reference of every
// supplier sent to the court, changed in the grid or for all listed.
class TfrmAcertaFornecedor : public ComModulo<TDMAcertaFornecedor>, public TForm
{
public:
    explicit TfrmAcertaFornecedor(Tdm& dm, QWidget* parent = nullptr);

    QLineEdit* edNome;
    QLineEdit* edCPF;
    QPushButton* btnFiltrar;
    TDBGrid* DBGrid1;
    ComboItens* cboAno;
    QPushButton* btnAlterarTodas;
    QPushButton* btnSalvar;
    QPushButton* btnVoltar;
    QPushButton* btnCancelar;

protected:
    void showEvent(QShowEvent* evento) override;
};

} // namespace velta
