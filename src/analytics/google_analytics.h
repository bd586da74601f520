#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <QList>
#include <QString>
#include <QThread>
#include <utility>

namespace velta {

class EnvioHits;

// An ordered list of protocol parameters: a name set again keeps its first
// place and takes the new value.
class ParametrosHit
{
public:
    void Define(const QString& nome, const QString& valor);
    void Adiciona(const QString& nome, const QString& valor) { Define(nome, valor); }
    const QList<std::pair<QString, QString>>& itens() const { return m_itens; }
    QString valor(const QString& nome) const;
    bool vazio() const { return m_itens.isEmpty(); }

private:
    QList<std::pair<QString, QString>> m_itens;
};

// The application's name and version as the hits carry them; the other
// four texts are kept and never sent.
struct TGoogleAppInfo
{
    QString AppName;
    QString AppVersion;
    QString AppID;
    QString AppInstalerID;
    QString AppLicense;
    QString AppEdition;

    // Sets an = name, blank, version.
    void PrepareParams(ParametrosHit& params) const;
};

// What the client takes from its installation. The collection service's
// base address and the property id are settings of the installation, empty
// unless configured: with no base address the client builds and sends
// nothing at all.
struct ConfiguracaoAnalytics
{
    QString enderecoBase;
    QString propertyId;
    // The suite ini whose section [analytics] keeps city, region, country
    // and the first-visit switch.
    QString arquivoIni;
    // The client record's city and state, written to the ini when it has
    // none.
    QString cidade;
    QString estado;
    // "1920x1080" and "24-bits", from the screen the program runs on.
    QString resolucao;
    QString profundidade;
    // Whether the machine is online; by default the system's network
    // information (online when it cannot tell).
    std::function<bool()> conectado;
    // The local clock read as if it were UTC, in whole seconds since 1970.
    std::function<std::int64_t()> agora;
    // Hits waiting for an answer beyond this number are dropped.
    int maxPendentes = 16;
    // How long the client's end waits for hits still on their way before it
    // abandons them.
    int prazoEncerramentoMs = 500;
};

// The usage-analytics client: every hit is one GET of measurement-protocol
// parameters to <base>/g/collect. A hit leaves the machine only when it is
// online and a user id other than "MASTER" is set.
//
// Hits are built on the calling thread and sent by one worker thread of the
// client's own, which holds nothing but copies of the requests; destroying
// the client waits up to prazoEncerramentoMs for them, then aborts what is
// left and ends the worker before it returns.
class TGoogleAnalytics
{
public:
    TGoogleAnalytics(ConfiguracaoAnalytics configuracao, const QString& userId);
    ~TGoogleAnalytics();
    TGoogleAnalytics(const TGoogleAnalytics&) = delete;
    TGoogleAnalytics& operator=(const TGoogleAnalytics&) = delete;

    const QString& GooglePropertyID() const { return m_propertyId; }
    TGoogleAnalytics& setGooglePropertyID(const QString& id);
    const QString& ClienteID() const { return m_clienteId; }
    TGoogleAnalytics& setClienteID(const QString& id);
    const QString& UserID() const { return m_userId; }
    TGoogleAnalytics& setUserID(const QString& id);
    const QString& SystemPlatform() const { return m_plataforma; }
    const QString& ScreenResolution() const { return m_resolucao; }
    // The base address followed by "/g/collect"; empty without a base.
    const QString& URL() const { return m_url; }
    TGoogleAnalytics& setURL(const QString& url);
    TGoogleAppInfo& AppInfo() { return m_appInfo; }

    // The hits. Each throws Erro "Google Property ID "TID" não informado!"
    // when the property id is blank (and a base address is configured).
    TGoogleAnalytics& Event(const QString& action, const ParametrosHit& params = {});
    TGoogleAnalytics& Exception(const QString& description, bool isFatal);
    TGoogleAnalytics& ScreenView(const QString& screenName);
    TGoogleAnalytics& PageView(const QString& page, const QString& title);
    TGoogleAnalytics& FirstVisit(const QString& page, const QString& title);
    TGoogleAnalytics& FormOpen(const QString& formName);
    // session_start with the user's place, then the first visit when one
    // is due (once per installation).
    TGoogleAnalytics& StartSession(const QString& page, const QString& title);
    TGoogleAnalytics& EndSession();

    // One more hit counted; the common parameters in the protocol's order.
    void PrepareParams(ParametrosHit& params);
    // Sends one hit unless offline or without a user id; the event
    // parameters travel as "ep.<name>".
    void SendRequest(ParametrosHit params, const ParametrosHit& eventParams);
    // The URL of a hit, each name and value percent-encoded on its own.
    QString BuildURL(const ParametrosHit& params) const;

    std::int64_t ContadorHits() const { return m_contador.load(); }
    std::int64_t UltimoHit() const { return m_ultimoHit.load(); }
    bool PrimeiraVisitaPendente() const { return m_primeiraVisita; }
    const QString& Cidade() const { return m_cidade; }
    const QString& Regiao() const { return m_regiao; }
    const QString& Pais() const { return m_pais; }
    // Hits handed to the worker and not yet answered.
    int HitsPendentes() const { return m_pendentes.load(); }

private:
    struct Comando;

    void leIni(const ConfiguracaoAnalytics& c);
    bool ativo() const { return !m_url.isEmpty(); }
    void CheckPropertyID() const;
    TGoogleAnalytics& executa(const Comando& comando);
    std::int64_t agora() const;

    QString m_propertyId;
    QString m_clienteId;
    QString m_userId;
    QString m_plataforma;
    QString m_versaoPlataforma;
    QString m_resolucao;
    QString m_profundidade;
    std::int64_t m_sessao = 0;
    std::atomic<std::int64_t> m_contador{0};
    std::atomic<std::int64_t> m_ultimoHit{0};
    QString m_cidade;
    QString m_regiao;
    QString m_pais;
    bool m_primeiraVisita = true;
    QString m_url;
    TGoogleAppInfo m_appInfo;
    std::function<bool()> m_conectado;
    std::function<std::int64_t()> m_agora;
    int m_maxPendentes;
    int m_prazoEncerramentoMs;

    std::atomic<int> m_pendentes{0};
    QThread m_thread;
    EnvioHits* m_envio = nullptr;
};

// Ten digits (the first from 1 to 7, the others from 0 to 8), a point and
// the time in seconds.
QString GenerateClientID(std::int64_t segundos);

} // namespace velta
