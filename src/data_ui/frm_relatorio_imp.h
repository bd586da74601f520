#pragma once

#include "data/dm_relatorios.h"
#include "platform/widgets/form.h"

#include <vector>

class QTableWidget;

namespace velta {

class TRzBitBtn;

// The chooser of the layout to print when a report has several default
// layouts: one line per layout, its name and time; a click on a line or
// "Confirmar" closes it, and it will not close without a chosen line.
class TFRelatorioImp : public TForm
{
    Q_OBJECT
public:
    explicit TFRelatorioImp(const std::vector<LinhaLayout>& linhas, QWidget* parent = nullptr);

    QTableWidget* grdRelatorios;
    TRzBitBtn* BtnConfirmar;

    // The chosen line, -1 while none.
    int escolhida() const;
    // Closes when a line is chosen; otherwise says so and stays.
    void fecha();

protected:
    void closeEvent(QCloseEvent* evento) override;
    void reject() override;
};

// The chooser as the layout store asks for it.
class EscolhaLayoutTela : public IEscolhaLayout
{
public:
    int escolhe(const std::vector<LinhaLayout>& linhas) override;
};

} // namespace velta
