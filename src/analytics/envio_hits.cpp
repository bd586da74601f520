/*
 * Sends each hit as a GET on a network access created on first use, so that it belongs to the
 * worker thread, and tears it down there.
 */
#include "analytics/envio_hits.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace velta {

void EnvioHits::Envia(const QUrl& url, const CabecalhosHit& cabecalhos)
{
    if (!m_rede)
        m_rede = new QNetworkAccessManager(this);
    QNetworkRequest pedido(url);
    for (const auto& [nome, valor] : cabecalhos)
        pedido.setRawHeader(nome, valor);
    QNetworkReply* resposta = m_rede->get(pedido);
    QObject::connect(resposta, &QNetworkReply::finished, this, [this, resposta] {
        resposta->deleteLater();
        --m_pendentes;
    });
}

void EnvioHits::Abandona()
{
    if (!m_rede)
        return;
    // abort() emits finished at once, so the handler set in Envia still counts each aborted
    // request down.
    for (QNetworkReply* resposta : m_rede->findChildren<QNetworkReply*>())
        if (!resposta->isFinished())
            resposta->abort();
    delete m_rede;
    m_rede = nullptr;
}

} // namespace velta
