/*
 * Sends message boxes to whichever sink is installed. The Mensagem functions resolve the sink
 * through saida() at each call, which falls back to a log writer when the shared pointer
 * g_mensagens is null. DefineMensagens and MensagensNoEscopo change that pointer without owning
 * its target, so a sink must outlive its installation.
 */
#include "shell/mensagens.h"

#include <QtDebug>

namespace velta {

namespace {

IMensagens* g_mensagens = nullptr;

// With no default, OK answers when it is offered or when no buttons were given; Sim | Nao without
// a default gives Nenhum.
Botao respostaPadrao(Botoes botoes, Botao padrao)
{
    if (padrao != Botao::Nenhum)
        return padrao;
    return botoes.testFlag(Botao::OK) || !botoes ? Botao::OK : Botao::Nenhum;
}

class MensagensNoLog : public IMensagens
{
public:
    Botao mostra(const QString& texto, TipoMensagem, Botoes botoes, Botao padrao) override
    {
        qWarning().noquote() << "Atenção:" << texto;
        return respostaPadrao(botoes, padrao);
    }
};

IMensagens& saida()
{
    static MensagensNoLog noLog;
    return g_mensagens ? *g_mensagens : noLog;
}

} // namespace

void DefineMensagens(IMensagens* mensagens)
{
    g_mensagens = mensagens;
}

IMensagens* MensagensAtuais()
{
    return g_mensagens;
}

Botao MensagensGravadas::mostra(const QString& texto, TipoMensagem tipo, Botoes botoes,
                                Botao padrao)
{
    return mostraComTitulo(QStringLiteral("Atenção"), texto, tipo, botoes, padrao);
}

Botao MensagensGravadas::mostraComTitulo(const QString& titulo, const QString& texto,
                                         TipoMensagem tipo, Botoes botoes, Botao padrao)
{
    m_registros.append({texto, tipo, botoes, padrao, titulo});
    // Queued replies go out first in, first out, and aren't checked against the buttons offered.
    if (!m_respostas.isEmpty())
        return m_respostas.takeFirst();
    return respostaPadrao(botoes, padrao);
}

MensagensNoEscopo::MensagensNoEscopo(IMensagens& mensagens) : m_anterior(g_mensagens)
{
    g_mensagens = &mensagens;
}

// Scopes must end in reverse order of creation; otherwise an older sink, perhaps already
// destroyed, would be put back.
MensagensNoEscopo::~MensagensNoEscopo()
{
    g_mensagens = m_anterior;
}

void Mensagem(const QString& texto, TipoMensagem tipo)
{
    saida().mostra(texto, tipo, Botao::OK, Botao::Nenhum);
}

void Mensagem(const QString& texto, TipoMensagem tipo, Botoes botoes)
{
    saida().mostra(texto, tipo, botoes, Botao::Nenhum);
}

Botao Mensagem(const QString& texto, TipoMensagem tipo, Botoes botoes, Botao padrao)
{
    return saida().mostra(texto, tipo, botoes, padrao);
}

Botao MensagemComTitulo(const QString& titulo, const QString& texto, TipoMensagem tipo,
                        Botoes botoes, Botao padrao)
{
    return saida().mostraComTitulo(titulo, texto, tipo, botoes, padrao);
}

QString QuebraLinha()
{
    return QStringLiteral("\r");
}

} // namespace velta
