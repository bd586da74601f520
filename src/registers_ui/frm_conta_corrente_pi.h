#pragma once

#include "controls_ui/date_edit.h"
#include "platform/widgets/form.h"
#include "registers/conta_corrente_pi.h"
#include "registers_ui/apoio_relacoes.h"

#include <QLineEdit>

class QPushButton;

namespace velta {

class Tdm;

// "Acerta Conta Corrente para Exportar para o  SAGRES": the send date of
// each bank account, typed in the grid or set for every listed account.
class TfrmContaCorrentePI : public ComModulo<TContaCorrentePI>, public TForm
{
public:
    explicit TfrmContaCorrentePI(Tdm& dm, QWidget* parent = nullptr);

    ComboItens* cboEntidade;
    QPushButton* btnFiltrar;
    QLineEdit* edConta;
    TDBGrid* DBGrid1;
    TEvDateEdit* edData;
    QPushButton* btnAlterarTodas;
    QPushButton* btnSalvar;
    QPushButton* btnVoltar;

protected:
    void showEvent(QShowEvent* evento) override;
    void reject() override;
};

} // namespace velta
