/*
 * Passes each event's delivery to EntregaComTratador as a callable around QApplication::notify.
 */
#include "shell_ui/aplicacao.h"

#include "shell/app_exception.h"

namespace velta {

bool AplicacaoComTratador::notify(QObject* receptor, QEvent* evento)
{
    return EntregaComTratador([&] { return QApplication::notify(receptor, evento); });
}

} // namespace velta
