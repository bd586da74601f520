#include "app/analytics_programa.h"

#include "app/lancamento.h"
#include "shell/suite.h"
#include "shell/utilitarios.h"

#include <QGuiApplication>
#include <QScreen>

namespace velta {

QString vUsuarioID;

AjustesAnalytics AjustesAnalytics::DaInstalacao()
{
    return {ConfiguracaoInstalacao("VELTA_ANALYTICS_ENDERECO", u"Analytics_Endereco", {}),
            ConfiguracaoInstalacao("VELTA_ANALYTICS_PROPRIEDADE", u"Analytics_Propriedade", {}),
            ConfiguracaoInstalacao("VELTA_ANALYTICS_APLICACAO", u"Analytics_Aplicacao", {})};
}

AnalyticsDoPrograma::AnalyticsDoPrograma(AjustesAnalytics ajustes, Local local)
    : m_ajustes(std::move(ajustes)), m_local(std::move(local))
{
    DefineVisualizacaoPagina(this);
}

AnalyticsDoPrograma::~AnalyticsDoPrograma()
{
    if (VisualizacaoPaginaAtual() == this)
        DefineVisualizacaoPagina(nullptr);
}

TGoogleAnalytics& AnalyticsDoPrograma::ObtemAnalytics()
{
    if (!m_cliente) {
        ConfiguracaoAnalytics c;
        c.enderecoBase = m_ajustes.endereco;
        c.propertyId = m_ajustes.propriedade;
        c.arquivoIni = ArquivoIniSuite();
        if (m_local)
            std::tie(c.cidade, c.estado) = m_local();
        if (const QScreen* tela = QGuiApplication::primaryScreen()) {
            c.resolucao =
                QStringLiteral("%1x%2").arg(tela->size().width()).arg(tela->size().height());
            c.profundidade = QString::number(tela->depth()) + QStringLiteral("-bits");
        }
        m_cliente = std::make_unique<TGoogleAnalytics>(std::move(c), QString());
    }
    m_cliente->AppInfo().AppName = m_ajustes.aplicacao;
    m_cliente->AppInfo().AppVersion = VersaoExe();
    m_cliente->setUserID(vUsuarioID);
    return *m_cliente;
}

void AnalyticsDoPrograma::PageView(const QString& pagina, const QString& titulo)
{
    ObtemAnalytics().PageView(pagina, titulo);
}

} // namespace velta
