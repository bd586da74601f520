/*
 * Turns calls such as Event or PageView into GET hits for an analytics endpoint. They build a
 * Comando, from which executa makes the parameters common to all hits plus those of its kind;
 * SendRequest then filters the hit, builds its URL and posts it to the EnvioHits living on
 * m_thread. Both threads share m_pendentes, raised before a hit is posted and lowered when its
 * request finishes: it caps the hits in flight and tells the destructor whether to keep waiting. A
 * hit that is held back is dropped, not stored for later.
 */
#include "analytics/google_analytics.h"

#include "analytics/envio_hits.h"
#include "platform/ini/ini_file.h"
#include "shell/erros.h"

#include <chrono>
#include <QDateTime>
#include <QNetworkInformation>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QUrl>

namespace velta {

namespace {

const QString kSecao = QStringLiteral("analytics");

std::int64_t segundosLocaisComoUtc()
{
    // The local wall clock is relabelled as UTC, not converted: 09:00 at UTC-3 gives the seconds
    // of 09:00 UTC, 10800 fewer than the true epoch time. Values from here compare only with each
    // other.
    const QDateTime local = QDateTime::currentDateTime();
    return QDateTime(local.date(), local.time(), Qt::UTC).toSecsSinceEpoch();
}

bool maquinaConectada()
{
    // The backend is loaded once per process, on the first call. Where there is none the state
    // can't be known, and the machine counts as connected; so does an unknown reachability, since
    // only Disconnected holds hits back.
    static const bool carregado = QNetworkInformation::loadDefaultBackend();
    const QNetworkInformation* info = QNetworkInformation::instance();
    if (!carregado || !info)
        return true;
    return info->reachability() != QNetworkInformation::Reachability::Disconnected;
}

QString aspas(const QString& texto)
{
    return u'"' + texto + u'"';
}

} // namespace

void ParametrosHit::Define(const QString& nome, const QString& valor)
{
    // A repeated name keeps its place and takes the new value, so names stay unique and the order
    // of first definition is the order in the URL.
    for (auto& item : m_itens)
        if (item.first == nome) {
            item.second = valor;
            return;
        }
    m_itens.append({nome, valor});
}

// An absent name gives a null string, which compares equal to a value stored empty.
QString ParametrosHit::valor(const QString& nome) const
{
    for (const auto& item : m_itens)
        if (item.first == nome)
            return item.second;
    return {};
}

void TGoogleAppInfo::PrepareParams(ParametrosHit& params) const
{
    params.Define(QStringLiteral("an"), AppName + u' ' + AppVersion);
}

QString GenerateClientID(std::int64_t segundos)
{
    // bounded() excludes its upper limit: the first digit is 1 to 7, so the number never starts
    // with zero, and the nine after it are 0 to 8. The result looks like 4028315760.1700000000.
    QRandomGenerator* aleatorio = QRandomGenerator::global();
    QString id = QString::number(aleatorio->bounded(1, 8));
    for (int i = 0; i < 9; ++i)
        id += QString::number(aleatorio->bounded(0, 9));
    return id + u'.' + QString::number(segundos);
}

// One hit: its kind's fields and the name under which the protocol knows it.
struct TGoogleAnalytics::Comando
{
    enum class Tipo { Event, Exception, PageView, ScreenView, FirstVisit };
    explicit Comando(Tipo t) : tipo(t) {}
    Tipo tipo;
    QString action;
    ParametrosHit eventParams;
    QString description;
    bool isFatal = false;
    QString hostName;
    QString page;
    QString title;
    QString screenName;
};

TGoogleAnalytics::TGoogleAnalytics(ConfiguracaoAnalytics c, const QString& userId)
    : m_propertyId(c.propertyId), m_userId(userId), m_resolucao(c.resolucao),
      m_profundidade(c.profundidade), m_conectado(std::move(c.conectado)),
      m_agora(std::move(c.agora)), m_maxPendentes(c.maxPendentes),
      m_prazoEncerramentoMs(c.prazoEncerramentoMs)
{
    if (!m_conectado)
        m_conectado = maquinaConectada;
    if (!m_agora)
        m_agora = segundosLocaisComoUtc;
    // The clock must be set by now. The same second serves as session id and as the suffix of the
    // generated client id.
    m_sessao = agora();
    m_clienteId = GenerateClientID(m_sessao);
    m_plataforma = QSysInfo::prettyProductName();
    m_versaoPlataforma = QSysInfo::productVersion();
    leIni(c);
    if (!c.enderecoBase.isEmpty())
        m_url = c.enderecoBase + QStringLiteral("/g/collect");

    // The sender gets no parent, because Qt refuses to move an object that has one to another
    // thread. It keeps a reference to m_pendentes, so it must be gone before that member is.
    m_envio = new EnvioHits(m_pendentes);
    m_envio->moveToThread(&m_thread);
    m_thread.setObjectName(QStringLiteral("analytics"));
    m_thread.start();
}

TGoogleAnalytics::~TGoogleAnalytics()
{
    // Hits in flight get until the deadline to finish, polled every 5 ms; with none pending the
    // loop ends at once.
    const auto limite =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(m_prazoEncerramentoMs);
    while (m_pendentes.load() > 0 && std::chrono::steady_clock::now() < limite)
        QThread::msleep(5);
    EnvioHits* envio = m_envio;
    // The call blocks until the worker has run it, after any Envia queued earlier. The network
    // access is thus freed on the thread that created it, while its event loop still runs;
    // quitting first would leave this call waiting forever.
    QMetaObject::invokeMethod(
        envio, [envio] { envio->Abandona(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
    // Only once the thread has ended may this one delete an object that lived on it.
    delete m_envio;
}

void TGoogleAnalytics::leIni(const ConfiguracaoAnalytics& c)
{
    // A value the ini lacks is written with the one used, so that later runs
    // send the same place.
    const auto valor = [&](ini::IniFile& arquivo, const char16_t* chave, const QString& padrao) {
        if (arquivo.valueExists(kSecao, chave))
            return arquivo.readString(kSecao, chave);
        // An ini that can't be written is tolerated: this run still uses the default, and the next
        // one tries again.
        try {
            arquivo.writeString(kSecao, chave, padrao);
        } catch (const ini::IniError&) {
        }
        return padrao;
    };
    if (c.arquivoIni.isEmpty())
        return;
    ini::IniFile arquivo(c.arquivoIni);
    m_cidade = valor(arquivo, u"cidade", c.cidade);
    m_regiao = valor(arquivo, u"estado", c.estado);
    m_pais = valor(arquivo, u"pais", QStringLiteral("Brasil"));
    if (arquivo.valueExists(kSecao, u"first_open")) {
        m_primeiraVisita = arquivo.readString(kSecao, u"first_open") == u"S";
    } else {
        // With no mark yet, this run is the first visit and N is stored at once, so the next run
        // reads N and is not. If the write fails, the next run counts as first too.
        m_primeiraVisita = true;
        try {
            arquivo.writeString(kSecao, u"first_open", u"N");
        } catch (const ini::IniError&) {
        }
    }
}

std::int64_t TGoogleAnalytics::agora() const
{
    return m_agora();
}

TGoogleAnalytics& TGoogleAnalytics::setGooglePropertyID(const QString& id)
{
    // Not validated here: an empty id makes the next hit throw, if the client is active.
    m_propertyId = id;
    return *this;
}

TGoogleAnalytics& TGoogleAnalytics::setClienteID(const QString& id)
{
    m_clienteId = id;
    return *this;
}

TGoogleAnalytics& TGoogleAnalytics::setUserID(const QString& id)
{
    m_userId = id;
    return *this;
}

TGoogleAnalytics& TGoogleAnalytics::setURL(const QString& url)
{
    // Replaces the whole address, path included, whereas the configured base gets /g/collect
    // appended.
    m_url = url;
    return *this;
}

void TGoogleAnalytics::CheckPropertyID() const
{
    if (m_propertyId.trimmed().isEmpty())
        throw Erro(QStringLiteral("Google Property ID \"TID\" não informado!"));
}

TGoogleAnalytics& TGoogleAnalytics::Event(const QString& action, const ParametrosHit& params)
{
    Comando c(Comando::Tipo::Event);
    c.action = action;
    c.eventParams = params;
    return executa(c);
}

TGoogleAnalytics& TGoogleAnalytics::Exception(const QString& description, bool isFatal)
{
    Comando c(Comando::Tipo::Exception);
    c.description = description;
    c.isFatal = isFatal;
    return executa(c);
}

TGoogleAnalytics& TGoogleAnalytics::ScreenView(const QString& screenName)
{
    Comando c(Comando::Tipo::ScreenView);
    c.screenName = screenName;
    return executa(c);
}

TGoogleAnalytics& TGoogleAnalytics::PageView(const QString& page, const QString& title)
{
    Comando c(Comando::Tipo::PageView);
    c.page = page;
    c.title = title;
    return executa(c);
}

TGoogleAnalytics& TGoogleAnalytics::FirstVisit(const QString& page, const QString& title)
{
    Comando c(Comando::Tipo::FirstVisit);
    c.page = page;
    c.title = title;
    return executa(c);
}

TGoogleAnalytics& TGoogleAnalytics::FormOpen(const QString& formName)
{
    Comando c(Comando::Tipo::PageView);
    c.hostName = m_appInfo.AppName;
    c.page = formName;
    return executa(c);
}

TGoogleAnalytics& TGoogleAnalytics::StartSession(const QString& page, const QString& title)
{
    ParametrosHit params;
    params.Define(QStringLiteral("user_city"), m_cidade);
    params.Define(QStringLiteral("user_region"), m_regiao);
    params.Define(QStringLiteral("user_country"), m_pais);
    params.Define(QStringLiteral("app_version"), m_appInfo.AppVersion);
    params.Define(QStringLiteral("user_login"), m_userId);
    Event(QStringLiteral("session_start"), params);
    // An inactive client keeps the first visit pending, so a later StartSession can still report
    // it. The flag is cleared after the call, so it also survives an exception.
    if (ativo() && m_primeiraVisita) {
        FirstVisit(page, title);
        m_primeiraVisita = false;
    }
    return *this;
}

TGoogleAnalytics& TGoogleAnalytics::EndSession()
{
    Event(QStringLiteral("session_end"));
    // Must follow the Event, since executa stamps m_ultimoHit with the current time and would
    // overwrite the zero.
    m_ultimoHit = 0;
    return *this;
}

TGoogleAnalytics& TGoogleAnalytics::executa(const Comando& c)
{
    // Tested before the property id, so an inactive client accepts any call without throwing.
    if (!ativo())
        return *this;
    CheckPropertyID();
    ParametrosHit params;
    PrepareParams(params);
    // Kept apart from params because SendRequest prefixes these names; the fields set directly on
    // params go out as they are.
    ParametrosHit eventParams;
    switch (c.tipo) {
    case Comando::Tipo::Event:
        params.Define(QStringLiteral("en"), c.action);
        eventParams = c.eventParams;
        break;
    case Comando::Tipo::Exception:
        params.Define(QStringLiteral("en"), QStringLiteral("error"));
        eventParams.Define(QStringLiteral("description"), c.description);
        eventParams.Define(QStringLiteral("fatal"),
                           c.isFatal ? QStringLiteral("-1") : QStringLiteral("0"));
        break;
    case Comando::Tipo::PageView:
    case Comando::Tipo::FirstVisit:
        params.Define(QStringLiteral("en"), c.tipo == Comando::Tipo::PageView
                                                ? QStringLiteral("page_view")
                                                : QStringLiteral("first_visit"));
        params.Define(QStringLiteral("dl"), c.page);
        params.Define(QStringLiteral("dt"), c.title);
        break;
    case Comando::Tipo::ScreenView:
        params.Define(QStringLiteral("en"), QStringLiteral("screen_view"));
        eventParams.Define(QStringLiteral("app_name"), m_appInfo.AppName);
        eventParams.Define(QStringLiteral("screen_name"), c.screenName);
        break;
    }
    SendRequest(std::move(params), eventParams);
    // Stamped even when SendRequest dropped the hit.
    m_ultimoHit = agora();
    return *this;
}

void TGoogleAnalytics::PrepareParams(ParametrosHit& params)
{
    // Counts hits prepared, not sent, so dropped ones leave gaps in the numbers received.
    const std::int64_t seg = ++m_contador;
    params.Define(QStringLiteral("v"), QStringLiteral("2"));
    params.Define(QStringLiteral("tid"), m_propertyId);
    params.Define(QStringLiteral("cid"), m_clienteId);
    if (!m_userId.isEmpty())
        params.Define(QStringLiteral("uid"), m_userId);
    params.Define(QStringLiteral("ul"), QStringLiteral("pt-br"));
    params.Define(QStringLiteral("sr"), m_resolucao);
    params.Define(QStringLiteral("uap"), m_plataforma);
    params.Define(QStringLiteral("uapv"), m_versaoPlataforma);
    m_appInfo.PrepareParams(params);
    params.Define(QStringLiteral("ds"), QStringLiteral("app"));
    params.Define(QStringLiteral("geoid"), m_cidade + u',' + m_regiao + u',' + m_pais);
    params.Define(QStringLiteral("de"), QStringLiteral("UTF-8"));
    params.Define(QStringLiteral("sd"), m_profundidade);
    params.Define(QStringLiteral("gtm"), QStringLiteral("2oeb90"));
    params.Define(QStringLiteral("uaw"), QStringLiteral("0"));
    params.Define(QStringLiteral("_s"), QStringLiteral("1"));
    params.Define(QStringLiteral("sid"), QString::number(m_sessao));
    params.Define(QStringLiteral("sct"), QStringLiteral("1"));
    params.Define(QStringLiteral("seg"), QString::number(seg));
    params.Define(QStringLiteral("_ee"), QStringLiteral("1"));
    // Gives 0 while the clock is still in the second of the last hit, 1 once it has moved on.
    // After EndSession the stored zero makes it 1.
    params.Define(QStringLiteral("_ss"),
                  agora() > m_ultimoHit.load() ? QStringLiteral("1") : QStringLiteral("0"));
}

QString TGoogleAnalytics::BuildURL(const ParametrosHit& params) const
{
    QString url = m_url;
    if (!params.vazio())
        url += u'?';
    bool primeiro = true;
    for (const auto& [nome, valor] : params.itens()) {
        if (!primeiro)
            url += u'&';
        primeiro = false;
        // Names and values are encoded as UTF-8, so an & or = inside a value can't split the
        // query: "São Paulo" becomes S%C3%A3o%20Paulo, and the commas of geoid become %2C.
        url += QString::fromLatin1(QUrl::toPercentEncoding(nome)) + u'=' +
               QString::fromLatin1(QUrl::toPercentEncoding(valor));
    }
    return url;
}

void TGoogleAnalytics::SendRequest(ParametrosHit params, const ParametrosHit& eventParams)
{
    // The user id is looked at first: without one the network is never
    // probed.
    const QString usuario = m_userId.trimmed();
    if (!ativo() || usuario.isEmpty() || usuario == u"MASTER" || !m_conectado())
        return;
    // An event parameter user_city goes out as ep.user_city, so it can't replace a common field of
    // the same name.
    for (const auto& [nome, valor] : eventParams.itens())
        params.Define(QStringLiteral("ep.") + nome, valor);
    // At the limit the new hit is discarded; those already in flight are left alone.
    if (m_pendentes.load() >= m_maxPendentes)
        return;
    const QUrl url = QUrl::fromEncoded(BuildURL(params).toLatin1(), QUrl::StrictMode);
    const CabecalhosHit cabecalhos = {
        {"authority", url.host().toUtf8()},
        {"accept", "*/*"},
        {"accept-language", "pt-BR,pt;q=0.9,en-US;q=0.8,en;q=0.7"},
        {"content-length", "0"},
        {"sec-ch-ua",
         (aspas(m_appInfo.AppName) + QStringLiteral(";v=") + aspas(m_appInfo.AppVersion)).toUtf8()},
        {"sec-ch-ua-mobile", "?0"},
        {"sec-ch-ua-platform", "\"Windows\""},
        {"sec-fetch-mode", "no-cors"},
        {"sec-fetch-site", "cross-site"},
    };
    // Raised before posting, so the worker can't lower it first and the destructor also waits for
    // hits still queued.
    ++m_pendentes;
    EnvioHits* envio = m_envio;
    // url and cabecalhos are captured by value, because the worker runs this after SendRequest may
    // have returned.
    QMetaObject::invokeMethod(
        envio, [envio, url, cabecalhos] { envio->Envia(url, cabecalhos); }, Qt::QueuedConnection);
}

} // namespace velta
