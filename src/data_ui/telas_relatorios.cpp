/*
 * Gathers the report windows and registers them with the report services.
 */
#include "data_ui/telas_relatorios.h"

#include "data/relatorio.h"
#include "data_ui/frm_relatorio.h"
#include "data_ui/frm_relatorio_imp.h"
#include "data_ui/saida_relatorio_qt.h"

namespace velta {

TelasRelatorio TelasRelatoriosQt()
{
    // Static objects, built on the first call, keep the returned pointers valid after the function
    // ends.
    static SaidaRelatorioQt saida;
    static EscolhaLayoutTela escolha;
    return {&saida, &escolha, &AbreGerenciadorLayout};
}

void InstalaTelasRelatorios()
{
    const TelasRelatorio telas = TelasRelatoriosQt();
    DefineSaidaRelatorio(telas.saida);
    DefineEscolhaLayout(telas.escolha);
    DefineAberturaGerenciador(telas.abertura);
}

} // namespace velta
