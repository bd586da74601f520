#include "annexes_ui/frm_anexos_tce.h"

#include "platform/widgets/tela_provisoria.h"

namespace velta {

QPointer<TfrmAnexosTCE> frmAnexosTCE;

TfrmAnexosTCE::TfrmAnexosTCE(QWidget* parent) : TFormDocumento(parent)
{
    setObjectName(QStringLiteral("frmAnexosTCE"));
    setAttribute(Qt::WA_DeleteOnClose);
    MontaTelaProvisoria(*this, QStringLiteral("Impressão de Anexos"));
    frmAnexosTCE = this;
}

TfrmAnexosTCE::~TfrmAnexosTCE()
{
    if (frmAnexosTCE == this)
        frmAnexosTCE = nullptr;
}

} // namespace velta
