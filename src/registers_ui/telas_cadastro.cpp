/*
 * Builds three screens that differ only in object name and title: each constructor names its form,
 * then leaves the content to MontaTelaProvisoria, which gets the form and the title. No data is
 * loaded and no signal is connected here.
 */
#include "registers_ui/telas_cadastro.h"

#include "platform/widgets/tela_provisoria.h"

namespace velta {

TFrmRelacionarCATEC::TFrmRelacionarCATEC(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("FrmRelacionarCATEC"));
    MontaTelaProvisoria(*this, QStringLiteral("Relacionamento das Categorias Econômicas"));
}

TFrmRelacionarFonte::TFrmRelacionarFonte(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("FrmRelacionarFonte"));
    MontaTelaProvisoria(*this, QStringLiteral("Relacionamento dos Vinculos de Aplicação"));
}

TFSagresUnidade::TFSagresUnidade(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("FSagresUnidade"));
    MontaTelaProvisoria(*this, QStringLiteral("Relacionamento das Unidades Sagres"));
}

} // namespace velta
