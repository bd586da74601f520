#include "analytics/google_analytics.h"
#include "analytics/servidor_hits.h"
#include "platform/ini/ini_file.h"
#include "shell/erros.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace velta;

namespace {

// The hits in the order they were made: the network may deliver them in
// any order over its parallel connections, and seg counts them.
QList<ServidorHits::Pedido> emOrdem(const ServidorHits& servidor)
{
    QList<ServidorHits::Pedido> pedidos = servidor.pedidos();
    std::sort(pedidos.begin(), pedidos.end(), [](const auto& a, const auto& b) {
        return a.valor(QStringLiteral("seg")).toInt() < b.valor(QStringLiteral("seg")).toInt();
    });
    return pedidos;
}

class Analytics : public ::testing::Test
{
protected:
    ConfiguracaoAnalytics configuracao(const QString& base)
    {
        ConfiguracaoAnalytics c;
        c.enderecoBase = base;
        c.propertyId = QStringLiteral("G-TESTE");
        c.arquivoIni = pasta.filePath(QStringLiteral("KOVA.INI"));
        c.cidade = QStringLiteral("Vila Nova");
        c.estado = QStringLiteral("RR");
        c.resolucao = QStringLiteral("1920x1080");
        c.profundidade = QStringLiteral("24-bits");
        c.conectado = [] { return true; };
        c.agora = [] { return std::int64_t(1735000000); };
        return c;
    }
    static void identifica(TGoogleAnalytics& ga)
    {
        ga.AppInfo().AppName = QStringLiteral("Velta & Cia");
        ga.AppInfo().AppVersion = QStringLiteral("1.0.0.0");
    }

    QTemporaryDir pasta;
};

TEST_F(Analytics, APageViewCarriesTheProtocolParametersInOrderWithEachPartEncoded)
{
    ServidorHits servidor;
    TGoogleAnalytics ga(configuracao(servidor.base()), QStringLiteral("ANA"));
    identifica(ga);
    ga.PageView(QStringLiteral("TFrmPrincipalRR"), QStringLiteral("a=b&c d"));
    ga.PageView(QStringLiteral("TFrmRazao"), QStringLiteral("Razão"));
    ASSERT_TRUE(esperaAte([&] { return servidor.pedidos().size() == 2; }));

    const QList<ServidorHits::Pedido> hits = emOrdem(servidor);
    const auto& primeiro = hits[0];
    EXPECT_TRUE(primeiro.alvo.startsWith("/g/collect?v=2&tid=G-TESTE&cid="));
    // The "&" and "=" of a value are encoded, the separators are not.
    EXPECT_TRUE(primeiro.alvo.contains("&dt=a%3Db%26c%20d")) << primeiro.alvo.constData();
    QStringList nomes;
    for (const auto& [nome, valor] : primeiro.parametros())
        nomes << nome;
    EXPECT_EQ(nomes, QStringList({"v",   "tid", "cid",   "uid", "ul",  "sr",  "uap", "uapv",
                                  "an",  "ds",  "geoid", "de",  "sd",  "gtm", "uaw", "_s",
                                  "sid", "sct", "seg",   "_ee", "_ss", "en",  "dl",  "dt"}));
    EXPECT_EQ(primeiro.valor("uid"), QStringLiteral("ANA"));
    EXPECT_EQ(primeiro.valor("sr"), QStringLiteral("1920x1080"));
    EXPECT_EQ(primeiro.valor("an"), QStringLiteral("Velta & Cia 1.0.0.0"));
    EXPECT_EQ(primeiro.valor("geoid"), QStringLiteral("Vila Nova,RR,Brasil"));
    EXPECT_EQ(primeiro.valor("sd"), QStringLiteral("24-bits"));
    EXPECT_EQ(primeiro.valor("sid"), QStringLiteral("1735000000"));
    EXPECT_EQ(primeiro.valor("en"), QStringLiteral("page_view"));
    EXPECT_EQ(primeiro.valor("dl"), QStringLiteral("TFrmPrincipalRR"));
    EXPECT_EQ(primeiro.valor("dt"), QStringLiteral("a=b&c d"));
    EXPECT_EQ(primeiro.valor("seg"), QStringLiteral("1"));
    EXPECT_EQ(hits[1].valor("seg"), QStringLiteral("2"));
    EXPECT_EQ(hits[1].valor("dt"), QStringLiteral("Razão"));
    // The clock stood still: the second hit is not later than the first.
    EXPECT_EQ(primeiro.valor("_ss"), QStringLiteral("1"));
    EXPECT_EQ(hits[1].valor("_ss"), QStringLiteral("0"));

    QList<QByteArray> nomesCabecalhos;
    for (const auto& [nome, valor] : primeiro.cabecalhos)
        nomesCabecalhos << nome;
    for (const char* nome :
         {"authority", "accept", "accept-language", "sec-ch-ua", "sec-ch-ua-mobile",
          "sec-ch-ua-platform", "sec-fetch-mode", "sec-fetch-site"})
        EXPECT_TRUE(nomesCabecalhos.contains(nome)) << nome;
    EXPECT_EQ(primeiro.cabecalho("authority"), "127.0.0.1");
    EXPECT_EQ(primeiro.cabecalho("sec-ch-ua"), "\"Velta & Cia\";v=\"1.0.0.0\"");
    EXPECT_EQ(primeiro.cabecalho("accept-language"), "pt-BR,pt;q=0.9,en-US;q=0.8,en;q=0.7");
    EXPECT_EQ(primeiro.cabecalho("sec-ch-ua-platform"), "\"Windows\"");
}

TEST_F(Analytics, EventsErrorsAndScreenViewsSendTheirParametersAsEp)
{
    ServidorHits servidor;
    TGoogleAnalytics ga(configuracao(servidor.base()), QStringLiteral("ANA"));
    identifica(ga);
    ParametrosHit params;
    params.Define(QStringLiteral("description"), QStringLiteral("saldo & total"));
    ga.Event(QStringLiteral("fechamento"), params);
    ga.Exception(QStringLiteral("falhou"), true);
    ga.ScreenView(QStringLiteral("Balancete"));
    ga.FormOpen(QStringLiteral("TFrmRazao"));
    ASSERT_TRUE(esperaAte([&] { return servidor.pedidos().size() == 4; }));
    const QList<ServidorHits::Pedido> p = emOrdem(servidor);
    EXPECT_EQ(p[0].valor("en"), QStringLiteral("fechamento"));
    EXPECT_EQ(p[0].valor("ep.description"), QStringLiteral("saldo & total"));
    EXPECT_EQ(p[0].parametros().last().first, QStringLiteral("ep.description"));
    EXPECT_EQ(p[1].valor("en"), QStringLiteral("error"));
    EXPECT_EQ(p[1].valor("ep.description"), QStringLiteral("falhou"));
    EXPECT_EQ(p[1].valor("ep.fatal"), QStringLiteral("-1"));
    EXPECT_EQ(p[2].valor("en"), QStringLiteral("screen_view"));
    EXPECT_EQ(p[2].valor("ep.app_name"), QStringLiteral("Velta & Cia"));
    EXPECT_EQ(p[2].valor("ep.screen_name"), QStringLiteral("Balancete"));
    EXPECT_EQ(p[3].valor("en"), QStringLiteral("page_view"));
    EXPECT_EQ(p[3].valor("dl"), QStringLiteral("TFrmRazao"));
    EXPECT_EQ(p[3].valor("dt"), QString());
}

TEST_F(Analytics, NothingLeavesWithoutAUserIdOrEndpointOrWhenOffline)
{
    ServidorHits servidor;
    {
        TGoogleAnalytics ga(configuracao(servidor.base()), QString());
        for (const char* usuario : {"", "MASTER", "  MASTER ", "   "}) {
            ga.setUserID(QString::fromLatin1(usuario));
            ga.PageView(QStringLiteral("TFrmRazao"), QStringLiteral("TFrmRazao"));
        }
        // The hits are counted all the same.
        EXPECT_EQ(ga.ContadorHits(), 4);
    }
    {
        ConfiguracaoAnalytics c = configuracao(servidor.base());
        c.conectado = [] { return false; };
        TGoogleAnalytics ga(c, QStringLiteral("ANA"));
        ga.PageView(QStringLiteral("TFrmRazao"), QStringLiteral("TFrmRazao"));
    }
    {
        // No endpoint: not even a missing property id is reported.
        ConfiguracaoAnalytics c = configuracao(QString());
        c.propertyId.clear();
        TGoogleAnalytics ga(c, QStringLiteral("ANA"));
        EXPECT_TRUE(ga.URL().isEmpty());
        ga.PageView(QStringLiteral("TFrmRazao"), QStringLiteral("TFrmRazao"));
        ga.StartSession(QStringLiteral("TFrmPrincipalRR"), QString());
        EXPECT_EQ(ga.ContadorHits(), 0);
    }
    {
        TGoogleAnalytics ga(configuracao(servidor.base()), QStringLiteral("ANA"));
        ga.PageView(QStringLiteral("TFrmEnviado"), QString());
    }
    ASSERT_TRUE(esperaAte([&] { return !servidor.pedidos().isEmpty(); }));
    esperaAte([] { return false; }, 200);
    ASSERT_EQ(servidor.pedidos().size(), 1);
    EXPECT_EQ(servidor.pedidos()[0].valor("dl"), QStringLiteral("TFrmEnviado"));
}

TEST_F(Analytics, ABlankPropertyIdIsRefusedWithItsMessage)
{
    ConfiguracaoAnalytics c = configuracao(QStringLiteral("http://127.0.0.1:9"));
    c.propertyId = QStringLiteral("  ");
    TGoogleAnalytics ga(c, QStringLiteral("ANA"));
    try {
        ga.PageView(QStringLiteral("X"), QStringLiteral("X"));
        FAIL() << "no error";
    } catch (const Erro& e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("Google Property ID \"TID\" não informado!"));
    }
}

TEST_F(Analytics, TheFirstVisitIsSentOnceAcrossTwoRunsAndThePlaceIsWrittenBack)
{
    ServidorHits servidor;
    for (int execucao = 0; execucao < 2; ++execucao) {
        TGoogleAnalytics ga(configuracao(servidor.base()), QStringLiteral("ANA"));
        ga.StartSession(QStringLiteral("TFrmPrincipalRR"), QStringLiteral("Principal"));
        ga.StartSession(QStringLiteral("TFrmPrincipalRR"), QStringLiteral("Principal"));
        ga.EndSession();
        EXPECT_EQ(ga.UltimoHit(), 0);
    }
    ASSERT_TRUE(esperaAte([&] { return servidor.pedidos().size() == 7; }));
    QStringList eventos;
    for (const auto& p : servidor.pedidos())
        eventos << p.valor("en");
    EXPECT_EQ(eventos.count(QStringLiteral("first_visit")), 1);
    EXPECT_EQ(eventos.count(QStringLiteral("session_start")), 4);
    EXPECT_EQ(eventos.count(QStringLiteral("session_end")), 2);
    const auto& inicio = emOrdem(servidor)[0];
    EXPECT_EQ(inicio.valor("ep.user_city"), QStringLiteral("Vila Nova"));
    EXPECT_EQ(inicio.valor("ep.user_region"), QStringLiteral("RR"));
    EXPECT_EQ(inicio.valor("ep.user_country"), QStringLiteral("Brasil"));
    EXPECT_EQ(inicio.valor("ep.user_login"), QStringLiteral("ANA"));

    const ini::IniFile arquivo(pasta.filePath(QStringLiteral("KOVA.INI")));
    EXPECT_EQ(arquivo.readString(u"analytics", u"first_open"), QStringLiteral("N"));
    EXPECT_EQ(arquivo.readString(u"analytics", u"cidade"), QStringLiteral("Vila Nova"));
    EXPECT_EQ(arquivo.readString(u"analytics", u"pais"), QStringLiteral("Brasil"));
}

TEST_F(Analytics, AnIniThatAsksForAFirstVisitKeepsAskingAndItsPlaceWins)
{
    ini::IniFile arquivo(pasta.filePath(QStringLiteral("KOVA.INI")));
    arquivo.writeString(u"analytics", u"first_open", u"S");
    arquivo.writeString(u"analytics", u"cidade", u"Boa Vista");
    TGoogleAnalytics ga(configuracao(QStringLiteral("http://127.0.0.1:9")), QString());
    EXPECT_TRUE(ga.PrimeiraVisitaPendente());
    EXPECT_EQ(ga.Cidade(), QStringLiteral("Boa Vista"));
    EXPECT_EQ(arquivo.readString(u"analytics", u"first_open"), QStringLiteral("S"));
}

TEST(AnalyticsClientId, TenDigitsFromTheRangesThenThePointAndTheTime)
{
    const QRegularExpression forma(QStringLiteral("^[1-7][0-8]{9}\\.1735000000$"));
    for (int i = 0; i < 200; ++i)
        EXPECT_TRUE(forma.match(GenerateClientID(1735000000)).hasMatch());
}

TEST_F(Analytics, EndingWithHitsPendingAbandonsThemWithinTheWait)
{
    ServidorHits mudo(false);
    ConfiguracaoAnalytics c = configuracao(mudo.base());
    c.maxPendentes = 3;
    c.prazoEncerramentoMs = 100;
    QElapsedTimer relogio;
    {
        TGoogleAnalytics ga(c, QStringLiteral("ANA"));
        for (int i = 0; i < 5; ++i)
            ga.PageView(QStringLiteral("TFrmRazao"), QString());
        // Beyond the bound the hits are dropped.
        EXPECT_EQ(ga.HitsPendentes(), 3);
        ASSERT_TRUE(esperaAte([&] { return mudo.pedidos().size() == 3; }));
        relogio.start();
    }
    EXPECT_LT(relogio.elapsed(), 5000);
    EXPECT_EQ(mudo.pedidos().size(), 3);
}

} // namespace
