#include "app/contexto_aplicacao.h"

#include "data/relatorio.h"
#include "platform/widgets/fundo.h"
#include "shell/mensagens.h"
#include "shell/suite.h"

namespace velta {

ContextoInstalado::ContextoInstalado(ContextoAplicacao contexto) : m_instalado(std::move(contexto))
{
    if (m_instalado.mensagens) {
        m_mensagensAnteriores = MensagensAtuais();
        DefineMensagens(m_instalado.mensagens);
    }
    if (m_instalado.instaladorTratadorExcecao)
        DefineInstaladorTratadorExcecao(m_instalado.instaladorTratadorExcecao);
    if (m_instalado.tratadorErroFundo)
        DefineTratadorErroFundo(m_instalado.tratadorErroFundo);
    const TelasRelatorio& telas = m_instalado.telasRelatorio;
    if (telas.saida) {
        m_telasAnteriores.saida = SaidaRelatorioAtual();
        DefineSaidaRelatorio(telas.saida);
    }
    if (telas.escolha) {
        m_telasAnteriores.escolha = EscolhaLayoutAtual();
        DefineEscolhaLayout(telas.escolha);
    }
    if (telas.abertura)
        DefineAberturaGerenciador(telas.abertura);
}

ContextoInstalado::~ContextoInstalado()
{
    const TelasRelatorio& telas = m_instalado.telasRelatorio;
    if (telas.abertura)
        DefineAberturaGerenciador({});
    if (telas.escolha)
        DefineEscolhaLayout(m_telasAnteriores.escolha);
    if (telas.saida)
        DefineSaidaRelatorio(m_telasAnteriores.saida);
    if (m_instalado.tratadorErroFundo)
        DefineTratadorErroFundo({});
    if (m_instalado.instaladorTratadorExcecao)
        DefineInstaladorTratadorExcecao({});
    if (m_instalado.mensagens)
        DefineMensagens(m_mensagensAnteriores);
}

} // namespace velta
