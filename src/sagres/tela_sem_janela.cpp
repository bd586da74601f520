/*
 * Keeps in plain containers what a window would show, and answers questions without a user. Texts
 * set by the data module are read back from the same hash that escolheMes writes to, and messages
 * and listings are stored before their callbacks run, so a callback already finds them in the
 * lists.
 */
#include "sagres/tela_sem_janela.h"

#include "platform/report/engine.h"

namespace velta {

void TelaSemJanela::escolheMes(const QString& texto, int indice)
{
    m_textos[ControleTela::CboMesSagres] = texto;
    m_indiceMes = indice;
}

QString TelaSemJanela::texto(ControleTela controle) const
{
    return m_textos.value(controle);
}

void TelaSemJanela::defineTexto(ControleTela controle, const QString& texto)
{
    m_textos[controle] = texto;
}

void TelaSemJanela::habilita(ControleTela controle, bool habilitado)
{
    m_habilitados[controle] = habilitado;
}

int TelaSemJanela::indiceEscolhido(ControleTela controle) const
{
    return controle == ControleTela::CboMesSagres ? m_indiceMes : -1;
}

bool TelaSemJanela::marcado(ControleTela controle) const
{
    // Until defineMarcado says otherwise, ChConsolidado counts as ticked and every other box as
    // unticked.
    return m_marcados.value(controle, controle == ControleTela::ChConsolidado);
}

void TelaSemJanela::mostraBarra(ControleTela barra, int total, int posicao)
{
    m_barras[barra] = {total, posicao};
}

void TelaSemJanela::statusAlterado(int indice, const ItemStatus& item)
{
    // An index outside the list is ignored.
    if (indice >= 0 && indice < static_cast<int>(m_status.size()))
        m_status[static_cast<std::size_t>(indice)] = item;
}

void TelaSemJanela::processaEventos()
{
    if (aoProcessarEventos)
        aoProcessarEventos();
}

Botao TelaSemJanela::mensagem(const QString& texto, TipoMensagem tipo, Botoes botoes, Botao padrao)
{
    // Only a box that offers both Sim and Nao uses up a queued reply; a plain message returns its
    // default button and leaves the queue as it was.
    const bool pergunta = botoes.testFlag(Botao::Sim) && botoes.testFlag(Botao::Nao);
    Botao resposta = padrao;
    if (pergunta)
        resposta = m_respostas.isEmpty() ? respostaPadrao : m_respostas.takeFirst();
    m_mensagens.push_back({texto, tipo, pergunta, resposta});
    if (aoMostrarMensagem)
        aoMostrarMensagem(m_mensagens.back());
    return resposta;
}

void TelaSemJanela::imprime(const report::Report& relatorio)
{
    const report::Document documento = report::render(relatorio);
    Listagem listagem{relatorio.name, {}};
    for (int pagina = 0; pagina < documento.pageCount(); ++pagina)
        listagem.texto << documento.pageText(pagina).join(u'\n');
    m_listagens.push_back(listagem);
    if (aoImprimir)
        aoImprimir(m_listagens.back());
}

} // namespace velta
