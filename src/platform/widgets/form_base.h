#pragma once

#include "platform/widgets/controles.h"
#include "platform/widgets/form.h"

#include <QFrame>
#include <QLabel>

namespace velta {

// A panel with the gradient look of the suite's title bars.
class PainelTitulo : public QLabel
{
    Q_OBJECT
public:
    explicit PainelTitulo(const QString& texto = {}, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* evento) override;
};

// The base of the register forms: a title bar, a row of command buttons at
// the top (insert, change, delete, find, print) and a bar at the foot with
// confirm and cancel, and the exit button in a panel that the base keeps
// hidden. Only the exit button does something here (it closes the form);
// descendants show the panels they need and bind the other buttons.
class TFormBase : public TForm
{
    Q_OBJECT
public:
    explicit TFormBase(QWidget* parent = nullptr);

    PainelTitulo* PnTitulo;
    QFrame* PnInc;
    TRzBitBtn* BtnIncluir;
    TRzBitBtn* BtnAlterar;
    TRzBitBtn* BtnExcluir;
    TRzBitBtn* BtnLocalizar;
    TRzBitBtn* BtnImprimir;
    // Where a descendant puts its own controls, between the two bars.
    QFrame* PnConteudo;
    QFrame* PnConf;
    QFrame* pnButton;
    TRzBitBtn* BtnOk;
    TRzBitBtn* BtnCancel;
    QFrame* pnlBtnSair;
    TRzBitBtn* BtnSair;

    void BtnSairClick();
};

} // namespace velta
