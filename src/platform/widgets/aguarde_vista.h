#pragma once

#include "platform/widgets/form.h"

#include <QLabel>
#include <QProgressBar>

namespace velta {

// The small translucent box that long operations show while they work:
// the caller sets the caption, shows it without waiting, works and frees
// it. The progress bar counts parts (its maximum); with one part or none
// it stays hidden.
class TfrmAguardeVista : public TForm
{
    Q_OBJECT
public:
    explicit TfrmAguardeVista(QWidget* parent = nullptr);

    QLabel* lblCaption;
    QLabel* Lmens1;
    QLabel* Img;
    QLabel* Image1;
    QProgressBar* PROGRESS;

protected:
    void showEvent(QShowEvent* evento) override;
};

} // namespace velta
