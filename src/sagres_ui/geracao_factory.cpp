#include "sagres_ui/geracao_factory.h"

#include "sagres/dm_lcontabil.h"
#include "sagres_ui/frm_gera_arquivo_xml.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velta {

TfrmGeraArquivoXMLAnterior::TfrmGeraArquivoXMLAnterior(int exercicio,
                                                       const ContextoGerador& contexto,
                                                       QWidget* Owner)
    : QWidget(Owner, Qt::Window)
{
    setWindowTitle(QStringLiteral("Gera Arquivo XML"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(813, 635);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("S A G R E S  -  %1").arg(exercicio), this));
    if (contexto.conexao)
        TdmLContabil::Garante(*contexto.conexao);
}

QWidget* TDmGeracaoFactory::GetInstanciaFrmGeracao(int Exercicio, QWidget* Owner,
                                                   const ContextoGerador& contexto,
                                                   IDialogosGerador* dialogos)
{
    switch (Exercicio) {
    case 2021:
        return new TfrmGeraArquivoXML2021(contexto, Owner);
    case 2022:
        return new TfrmGeraArquivoXML2022(contexto, Owner);
    case 2023:
        return new TfrmGeraArquivoXML2023(contexto, Owner, dialogos);
    default:
        return nullptr;
    }
}

} // namespace velta
