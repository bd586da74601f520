#pragma once

#include <functional>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QTcpServer>
#include <utility>

namespace velta {

// A loopback HTTP server for the tests of the analytics hits: it records
// the request line and headers of every GET; with responde off it keeps
// the connections open without answering.
class ServidorHits
{
public:
    struct Pedido
    {
        QByteArray alvo;
        QList<std::pair<QByteArray, QByteArray>> cabecalhos;
        // Names and values of the query, each decoded on its own.
        QList<std::pair<QString, QString>> parametros() const;
        QString valor(const QString& nome) const;
        QByteArray cabecalho(const QByteArray& nome) const;
    };

    explicit ServidorHits(bool responde = true);
    QString base() const;
    const QList<Pedido>& pedidos() const { return m_pedidos; }

private:
    void registra(const QByteArray& cabecalho);

    QTcpServer m_servidor;
    bool m_responde;
    QList<Pedido> m_pedidos;
};

// Runs the event loop until the condition holds or the time is up.
bool esperaAte(const std::function<bool()>& condicao, int ms = 5000);

} // namespace velta
