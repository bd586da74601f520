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

TfrmAcertaFornecedor::TfrmAcertaFornecedor(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("frmAcertaFornecedor"));
    MontaTelaProvisoria(*this, QStringLiteral("Acertar Referência de Envio do Fornecedor"));
}

TfrmContaCorrentePI::TfrmContaCorrentePI(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("frmContaCorrentePI"));
    MontaTelaProvisoria(*this, QStringLiteral("Acertar Referência de Envio das Contas Correntes"));
}

TfrmAcerto::TfrmAcerto(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("frmAcerto"));
    MontaTelaProvisoria(*this,
                        QStringLiteral("Acertar Referência de Envio, (Unidade, Programa e Ação)"));
}

} // namespace velta
