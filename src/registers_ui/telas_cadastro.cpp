#include "registers_ui/telas_cadastro.h"

#include "platform/widgets/tela_provisoria.h"

namespace velta {

TFSagreEntidade::TFSagreEntidade(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("FSagreEntidade"));
    MontaTelaProvisoria(*this, QStringLiteral("Relacionamento das Entidades (UG./UO.)"));
}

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

QPointer<TFrmAgPolitico> FrmAgPolitico;

TFrmAgPolitico::TFrmAgPolitico(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("FrmAgPolitico"));
    setAttribute(Qt::WA_DeleteOnClose);
    MontaTelaProvisoria(*this, QStringLiteral("Agentes Políticos"));
    FrmAgPolitico = this;
}

TFrmAgPolitico::~TFrmAgPolitico()
{
    if (FrmAgPolitico == this)
        FrmAgPolitico = nullptr;
}

QPointer<TFrmAgPoliticoGestorUnidade> FrmAgPoliticoGestorUnidade;

TFrmAgPoliticoGestorUnidade::TFrmAgPoliticoGestorUnidade(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("FrmAgPoliticoGestorUnidade"));
    setAttribute(Qt::WA_DeleteOnClose);
    MontaTelaProvisoria(*this, QStringLiteral("Gestores por Unidade"));
    FrmAgPoliticoGestorUnidade = this;
}

TFrmAgPoliticoGestorUnidade::~TFrmAgPoliticoGestorUnidade()
{
    if (FrmAgPoliticoGestorUnidade == this)
        FrmAgPoliticoGestorUnidade = nullptr;
}

QPointer<TFrmAgPoliticoOrdenador> FrmAgPoliticoOrdenador;

TFrmAgPoliticoOrdenador::TFrmAgPoliticoOrdenador(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("FrmAgPoliticoOrdenador"));
    setAttribute(Qt::WA_DeleteOnClose);
    MontaTelaProvisoria(*this, QStringLiteral("Ordenadores por Unidade"));
    FrmAgPoliticoOrdenador = this;
}

TFrmAgPoliticoOrdenador::~TFrmAgPoliticoOrdenador()
{
    if (FrmAgPoliticoOrdenador == this)
        FrmAgPoliticoOrdenador = nullptr;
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

TfrmCaminhoNotas::TfrmCaminhoNotas(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("frmCaminhoNotas"));
    MontaTelaProvisoria(*this, QStringLiteral("Caminho do Coletor do SAGRES"));
}

} // namespace velta
