/*
 * Looks up the year's profile and builds the one window class over it, so the profile alone makes
 * the years differ.
 */
#include "sagres_ui/geracao_factory.h"

#include "sagres/perfil_gerador.h"
#include "sagres_ui/frm_gera_arquivo_xml.h"

namespace velta {

QWidget* TDmGeracaoFactory::GetInstanciaFrmGeracao(int Exercicio, QWidget* Owner,
                                                   const ContextoGerador& contexto,
                                                   IDialogosGerador* dialogos)
{
    if (const PerfilGerador* perfil = PerfilGerador::DoAno(Exercicio))
        return new TfrmGeraArquivoXML(*perfil, contexto, Owner, dialogos);
    // Callers must test for this null before showing the window.
    return nullptr;
}

} // namespace velta
