#include "statements_ui/frm_pesquisa.h"

#include "platform/widgets/tela_provisoria.h"

namespace velta {

QPointer<Tfrmpesquisa> frmpesquisa;

Tfrmpesquisa::Tfrmpesquisa(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("frmpesquisa"));
    MontaTelaProvisoria(*this, QStringLiteral("Pesquisa"));
    m_campoVirtualConfigurado = false;
    m_aposRolagemLigado = false;
    m_tabelasValidadas = {QStringLiteral("foninduso"), QStringLiteral("fongrupo"),
                          QStringLiteral("foncodigo"), QStringLiteral("fonro"),
                          QStringLiteral("fonte_stn")};
}

} // namespace velta
