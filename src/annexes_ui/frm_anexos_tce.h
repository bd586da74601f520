#pragma once

#include "platform/widgets/form.h"

#include <QPointer>

namespace velta {

// The annex menu of the annual accounts: a document window inside the main
// window that frees itself when closed.
class TfrmAnexosTCE : public TFormDocumento
{
    Q_OBJECT
public:
    explicit TfrmAnexosTCE(QWidget* parent = nullptr);
    ~TfrmAnexosTCE() override;
};

// The open annex menu; empty once it is closed.
extern QPointer<TfrmAnexosTCE> frmAnexosTCE;

} // namespace velta
