#include "data_ui/telas_relatorios.h"

#include "data/dm_relatorios.h"
#include "data_ui/frm_relatorio.h"
#include "data_ui/frm_relatorio_imp.h"
#include "data_ui/saida_relatorio_qt.h"

namespace velta {

void InstalaTelasRelatorios()
{
    static SaidaRelatorioQt saida;
    static EscolhaLayoutTela escolha;
    DefineSaidaRelatorio(&saida);
    DefineEscolhaLayout(&escolha);
    DefineAberturaGerenciador(&AbreGerenciadorLayout);
}

} // namespace velta
