/*
 * Gives the analytics tests a local HTTP endpoint whose traffic they can inspect. Bytes gather per
 * connection until a blank line ends the headers, then registra turns them into a Pedido that the
 * tests query. It all runs on the caller's event loop, so a test must pump it, as esperaAte does,
 * for a hit to arrive.
 */
#include "analytics/servidor_hits.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>

namespace velta {

QList<std::pair<QString, QString>> ServidorHits::Pedido::parametros() const
{
    QList<std::pair<QString, QString>> lista;
    const QByteArray consulta = alvo.mid(alvo.indexOf('?') + 1);
    // Split before decoding, so an encoded separator stays inside its value: a=1%262 gives a and
    // 1&2.
    for (const QByteArray& par : consulta.split('&')) {
        const qsizetype igual = par.indexOf('=');
        lista.append({QString::fromUtf8(QByteArray::fromPercentEncoding(par.left(igual))),
                      QString::fromUtf8(QByteArray::fromPercentEncoding(par.mid(igual + 1)))});
    }
    return lista;
}

QString ServidorHits::Pedido::valor(const QString& nome) const
{
    for (const auto& [n, v] : parametros())
        if (n == nome)
            return v;
    return {};
}

QByteArray ServidorHits::Pedido::cabecalho(const QByteArray& nome) const
{
    // registra stores the names in lower case, so nome must be in lower case to match.
    for (const auto& [n, v] : cabecalhos)
        if (n == nome)
            return v;
    return {};
}

ServidorHits::ServidorHits(bool responde) : m_responde(responde)
{
    // With no port given the system picks a free one, which base() reads back.
    m_servidor.listen(QHostAddress::LocalHost);
    QObject::connect(&m_servidor, &QTcpServer::newConnection, [this] {
        while (QTcpSocket* s = m_servidor.nextPendingConnection()) {
            // One buffer per connection, as a request may arrive in several reads.
            auto lido = std::make_shared<QByteArray>();
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, lido] {
                *lido += s->readAll();
                if (!lido->contains("\r\n\r\n"))
                    return;
                registra(*lido);
                // Emptied so that the next request on the same connection starts afresh.
                lido->clear();
                if (m_responde)
                    s->write("HTTP/1.1 204 No Content\r\nContent-Length: 0\r\n\r\n");
            });
        }
    });
}

QString ServidorHits::base() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_servidor.serverPort());
}

void ServidorHits::registra(const QByteArray& cabecalho)
{
    const QList<QByteArray> linhas = cabecalho.split('\n');
    Pedido p;
    p.alvo = linhas.first().trimmed().split(' ').value(1);
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        const QByteArray linha = linhas[i].trimmed();
        const qsizetype doisPontos = linha.indexOf(':');
        // The blank lines at the end have no colon and are skipped.
        if (doisPontos > 0)
            p.cabecalhos.append(
                {linha.left(doisPontos).toLower(), linha.mid(doisPontos + 1).trimmed()});
    }
    m_pedidos.append(p);
}

bool esperaAte(const std::function<bool()>& condicao, int ms)
{
    QElapsedTimer relogio;
    relogio.start();
    while (!condicao() && relogio.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked again because the last round of events may have fulfilled it just as the time ran out.
    return condicao();
}

} // namespace velta
