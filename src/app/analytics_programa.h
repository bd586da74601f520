#pragma once

#include "analytics/google_analytics.h"
#include "platform/widgets/form.h"

#include <functional>
#include <memory>

namespace velta {

// The user id the analytics hits carry. Nothing in this module fills it, so
// no hit leaves the machine.
extern QString vUsuarioID;

// The installation's analytics settings: [VELTA] Analytics_Endereco (the
// collection service's base address), Analytics_Propriedade (the property
// id) and Analytics_Aplicacao (the application name), or the environment
// variables VELTA_ANALYTICS_ENDERECO, VELTA_ANALYTICS_PROPRIEDADE and
// VELTA_ANALYTICS_APLICACAO; all empty by default, and without a base
// address nothing is ever sent.
struct AjustesAnalytics
{
    QString endereco;
    QString propriedade;
    QString aplicacao;
    static AjustesAnalytics DaInstalacao();
};

// The program's analytics client and the receiver of the windows' page
// views: while it lives, every window shown hands its page view to the
// client, which is made at the first one. Destroying it takes the receiver
// away first, then ends the client.
class AnalyticsDoPrograma : public IVisualizacaoPagina
{
public:
    // The client record's city and state, read when the client is made.
    using Local = std::function<std::pair<QString, QString>()>;
    AnalyticsDoPrograma(AjustesAnalytics ajustes, Local local);
    ~AnalyticsDoPrograma() override;
    AnalyticsDoPrograma(const AnalyticsDoPrograma&) = delete;
    AnalyticsDoPrograma& operator=(const AnalyticsDoPrograma&) = delete;

    // The client, with the application's name and version and the user id
    // set again on every call.
    TGoogleAnalytics& ObtemAnalytics();
    bool clienteCriado() const { return m_cliente != nullptr; }

    void PageView(const QString& pagina, const QString& titulo) override;

private:
    AjustesAnalytics m_ajustes;
    Local m_local;
    std::unique_ptr<TGoogleAnalytics> m_cliente;
};

} // namespace velta
