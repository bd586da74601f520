#pragma once

#include <atomic>
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QUrl>
#include <utility>

class QNetworkAccessManager;

namespace velta {

using CabecalhosHit = QList<std::pair<QByteArray, QByteArray>>;

// The sending side of the analytics client. It lives on the client's worker
// thread, sends each request it is given there and counts its answer down
// on the client's pending counter; answers are not read and errors are
// dropped.
class EnvioHits : public QObject
{
public:
    explicit EnvioHits(std::atomic<int>& pendentes) : m_pendentes(pendentes) {}

    // Both run on the worker thread.
    void Envia(const QUrl& url, const CabecalhosHit& cabecalhos);
    // Aborts every request still on its way and frees the network access.
    void Abandona();

private:
    std::atomic<int>& m_pendentes;
    QNetworkAccessManager* m_rede = nullptr;
};

} // namespace velta
