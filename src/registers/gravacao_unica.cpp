/*
 * Saves or drops the cached changes of one dataset on behalf of a screen. The save borrows the
 * dataset's update-error hook, runs the shared transaction routine and then reports from what the
 * hook caught. Values assigned to listed rows stay in the cache until such a save.
 */
#include "registers/gravacao_unica.h"

#include "data/conjunto_dm.h"
#include "platform/dataset/field.h"
#include "shell/mensagens.h"

namespace velta {

GravacaoUnica::GravacaoUnica(Tdm& dm, ConjuntoDm& cds, Textos textos)
    : m_dm(dm), m_cds(cds), m_textos(std::move(textos))
{
}

bool GravacaoUnica::grava(bool confirmacao)
{
    if (!m_cds.active())
        return false;
    m_recusa.clear();
    // A refused row is told once, in the save's own message.
    auto& aviso = m_cds.provedor().onUpdateError;
    const auto anterior = aviso;
    // Only the first refusal is kept; later ones leave m_recusa as it is.
    aviso = [this](UpdateKind, const ChangeFailure& falha) {
        if (m_recusa.isEmpty())
            m_recusa = falha.message;
    };
    bool gravou = false;
    try {
        // The exception's message is shown by the routine itself.
        gravou = Transacao(m_dm, kGravar, m_cds, false,
                           TextosTransacao{m_textos.falha, m_textos.excecao});
    } catch (...) {
        aviso = anterior;
        throw;
    }
    // The handler captures this object, so the previous one goes back on the normal path as well
    // as on the throwing one.
    aviso = anterior;
    if (!confirmacao)
        return gravou;
    if (gravou)
        MensagemComTitulo(m_textos.tituloSucesso, m_textos.sucesso, TipoMensagem::Informacao);
    else if (!m_recusa.isEmpty())
        Mensagem(m_textos.falha + QStringLiteral("\r\n") + m_recusa, TipoMensagem::Aviso);
    return gravou;
}

void GravacaoUnica::cancela()
{
    // A row still being edited is abandoned first, then the changes already posted to the cache.
    if (m_cds.state() == DataSetState::Edit || m_cds.state() == DataSetState::Insert)
        m_cds.cancel();
    if (m_cds.active() && m_cds.changeCount() > 0)
        m_cds.cancelUpdates();
}

void AtribuiAosListados(ClientDataSet& cds, const QString& campo, const Value& valor)
{
    if (!cds.active() || cds.isEmpty())
        return;
    cds.checkBrowseMode();
    for (cds.first(); !cds.eof(); cds.next()) {
        cds.edit();
        cds.fieldByName(campo).setValue(valor);
        cds.post();
    }
    cds.first();
}

} // namespace velta
