#include "statements_ui/telas_balancete.h"

#include "controls_ui/date_edit.h"
#include "platform/widgets/controles.h"
#include "statements/tela_balancete.h"
#include "statements_ui/frm_razao.h"

namespace velta {

namespace {
// The trial balance's type of a single entity ("BALANCETE-ISOLADO").
constexpr int kBalanceteIsolado = 0;
} // namespace

bool AbreRazaoDoBalancete(Tdm& dm, QWidget* dono, const PedidoRazao& pedido, const QString& arquivo)
{
    TFrmRazao razao(dm, dono);
    razao.editempresa->setText(pedido.entidade);
    // The balance of one entity opens that entity's ledger, not the
    // consolidated one the code alone would leave.
    const bool daEntidade =
        pedido.tipoBalancete == kBalanceteIsolado && !pedido.entidade.trimmed().isEmpty();
    razao.DefineREntidade(daEntidade ? 1 : 0);
    razao.dbbalco->setText(pedido.conta);
    razao.MarcaTipos([&pedido](const QString& codigo) { return pedido.marca(codigo); });
    DefineTag(razao, pedido.tag);
    razao.de->setDateValue(pedido.de);
    razao.ate->setDateValue(pedido.ate);
    razao.ArquivoSaida = arquivo;
    razao.btnok->click();
    return true;
}

} // namespace velta
