#pragma once

#include "controls_ui/db_date_edit.h"
#include "platform/widgets/form_base.h"
#include "registers/dm_ag_politico.h"

#include <memory>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>

namespace velta {

class Tdm;

// "Cadastro de Agente Político": the register page and the list page over
// TDMAgPolitico. Frees itself when closed.
class TFrmAgPolitico : public TFormBase
{
    Q_OBJECT
public:
    explicit TFrmAgPolitico(Tdm& dm, QWidget* parent = nullptr);
    ~TFrmAgPolitico() override;

    std::unique_ptr<TDMAgPolitico> DM;
    QTabWidget* PagMan;
    QLineEdit* EdCodigo;
    QLineEdit* EdNome;
    QComboBox* ComboTipo;
    QLineEdit* EdCpf;
    TEvDBDateEdit* EdDtCad;
    QLineEdit* edPesquisar;
    QLabel* PnMsg;
    TDBGrid* Grade;

protected:
    void showEvent(QShowEvent* evento) override;
};

extern QPointer<TFrmAgPolitico> FrmAgPolitico;

} // namespace velta
