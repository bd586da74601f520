#pragma once

#include "app/contexto_aplicacao.h"
#include "app/frm_principal_rr.h"

#include <functional>
#include <memory>
#include <QObject>
#include <vector>

namespace velta {

class AnalyticsDoPrograma;
class TfrmAguardeVista;
class TdmPreencherBalanco;

// The long-lived objects of a run, made in the program's fixed order and
// destroyed the last made first: the PCASP data module and the shared data
// module (made by the main window, whose data they are), the main window,
// the budget-unit lookup, the code search, the 2021 generator, the
// balance-annex fill screen, the wait window, the fill screen's data module
// and the 2022 and 2023 generators. None but the main window is ever shown.
class Programa
{
public:
    struct Opcoes
    {
        OpcoesPrincipal principal;
        // The hidden generator windows of the start-up; by default the
        // main window's factory.
        std::function<QWidget*(int exercicio, QWidget* dono)> fabricaGerador;
        // The process's services, installed for the life of the program.
        ContextoAplicacao contexto;
    };

    // Installs the context, then makes the objects; once the main window
    // stands, the launch's user is the one who may publish. After a refused
    // start or a fatal database condition nothing more is made and
    // iniciado() is false. An error of any other object's creation goes to
    // the application's handler and the next one is made.
    explicit Programa(Opcoes opcoes);
    ~Programa();
    Programa(const Programa&) = delete;
    Programa& operator=(const Programa&) = delete;

    bool iniciado() const { return m_principal != nullptr; }
    TFrmPrincipalRR* principal() const { return m_principal.get(); }

    // The objects made after the main window, by name, in the order made.
    QStringList objetosCriados() const;

private:
    template <class Criacao> void cria(const char* nome, Criacao criacao);

    // First made, last gone: everything below may reach the context.
    ContextoInstalado m_contexto;
    // Made next and ended after the windows: every window's page view goes
    // to it.
    std::unique_ptr<AnalyticsDoPrograma> m_analytics;
    std::unique_ptr<TFrmPrincipalRR> m_principal;
    std::vector<std::pair<QString, std::function<void()>>> m_libera;
};

} // namespace velta
