#pragma once

#include "platform/widgets/form.h"
#include "registers/dm_sagre_entidade.h"
#include "registers_ui/apoio_cadastro.h"

#include <QLineEdit>

class QPushButton;

namespace velta {

class Tdm;

// "Relacionamento das Entidades Contábeis (KOVA - SAGRES)": one grid row
// per entity, the SAGRES code typed in the grid and the unit chosen with
// the unit picker; every change is saved at once.
class TFSagreEntidade : public ComModulo<TDMSagreEntidade>, public TForm
{
public:
    explicit TFSagreEntidade(Tdm& dm, QWidget* parent = nullptr);

    TDBGrid* DbGrid1;
    QPushButton* BtnOk;
    QPushButton* BtnCancel;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void escolheUnidade();
    Tdm& m_dm;
};

// "Coletor do SAGRES": the validator batch file's path.
class TfrmCaminhoNotas : public TForm
{
    Q_OBJECT
public:
    explicit TfrmCaminhoNotas(QWidget* parent = nullptr);
    QLineEdit* EdCaminho;
    QPushButton* BtnProcurar;
    QPushButton* BtnSalvar;

protected:
    void showEvent(QShowEvent* evento) override;
};

} // namespace velta
