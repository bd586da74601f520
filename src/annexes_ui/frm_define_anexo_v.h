#pragma once

#include "platform/widgets/form.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace velta {

class Tdm;
class TDMAnexoVA;

// "Definições do Anexos Educacao MDE para os Relatórios": per entity, the
// bank data the education annexes print in their heading, kept in the
// document ANEXOVA.XML.
class TFDefineAnexoV : public TForm
{
    Q_OBJECT
public:
    TFDefineAnexoV(Tdm& dm, TDMAnexoVA& modulo, QWidget* parent = nullptr);

    // The entity the annex screen has ("00": consolidated).
    QString cod_emp = QStringLiteral("0");
    // The entity chosen here, as the document keys it.
    QString VarCodEMP = QStringLiteral("0");

    QComboBox* cboEmp = nullptr;
    QCheckBox* chkMostrar = nullptr;
    QLineEdit* edits[5] = {};
    QPushButton* btnConfirmar = nullptr;
    QPushButton* btnFechar = nullptr;

    void EntidadeMudou();
    void Confirmar();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void mostraValores();

    Tdm& m_dm;
    TDMAnexoVA& m_modulo;
};

} // namespace velta
