#include "sagres_ui/geracao_factory.h"

#include "platform/widgets/form.h"
#include "sagres/dm_lcontabil.h"
#include "sagres/perfil_gerador.h"
#include "sagres_ui/frm_gera_arquivo_xml.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velta {

TfrmGeraArquivoXMLAnterior::TfrmGeraArquivoXMLAnterior(int exercicio,
                                                       const ContextoGerador& contexto,
                                                       QWidget* Owner)
    : QWidget(Owner, Qt::Window)
{
    setProperty(kPropriedadeNomeClasse, QStringLiteral("TfrmGeraArquivoXML%1").arg(exercicio));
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
    if (const PerfilGerador* perfil = PerfilGerador::DoAno(Exercicio))
        return new TfrmGeraArquivoXML(*perfil, contexto, Owner, dialogos);
    if (PerfilGerador::LayoutSemGerador(Exercicio))
        return new TfrmGeraArquivoXMLAnterior(Exercicio, contexto, Owner);
    return nullptr;
}

} // namespace velta
