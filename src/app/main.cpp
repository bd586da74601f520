#include "app/programa.h"
#include "controls_ui/focus_color.h"
#include "controls_ui/xp_style.h"
#include "data_ui/telas_relatorios.h"
#include "platform/core/termination_signals.h"
#include "platform/db/connection.h"
#include "sagres/dm_gera_arquivo_xml.h"
#include "shell/app_exception.h"
#include "shell_ui/aplicacao.h"
#include "shell_ui/mensagens_qt.h"
#include "shell_ui/traducoes_qt.h"

#include <QGuiApplication>
#include <QScreen>

int main(int argc, char** argv)
{
    velta::AplicacaoComTratador aplicacao(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(VELTA_VERSAO));
    QApplication::setApplicationDisplayName(QStringLiteral("VAV-OR [SAGRES 2014/2015]"));
    velta::InstalaTraducoesQt(aplicacao);

    velta::MensagensQt mensagens;
    // TERM, INT and HUP end the program as closing its window does: a run
    // under way is cancelled, every event loop ends (a question on the
    // screen included) and the objects below are destroyed, which rolls
    // back what is open and closes the connections.
    const velta::TerminationSignals sinais([](int sinal) {
        velta::TdmGeraArquivoXML::EncerraGeracoes();
        QCoreApplication::exit(128 + sinal);
    });
    velta::db::Connection::setAttachObserver(&velta::TerminationSignals::install);

    // The flat look and the focus colour of the main window act on every
    // window of the program; controls tagged 99 keep the platform's.
    auto* estilo = new velta::TEvXPStyle;
    estilo->setSkipTag(99);
    QApplication::setStyle(estilo);
    velta::TEvFocusColor corDoFoco;
    corDoFoco.setColor(velta::TEvFocusColor::clMoneyGreen());
    corDoFoco.setChangeFont(false);
    corDoFoco.setSkipTag(99);

    velta::Programa::Opcoes opcoes;
    opcoes.contexto.mensagens = &mensagens;
    opcoes.contexto.instaladorTratadorExcecao = velta::InstalaTratadorAplicacao;
    opcoes.contexto.tratadorErroFundo = [](const std::exception& e) {
        velta::TfrmAppException::AppException(e);
    };
    opcoes.contexto.telasRelatorio = velta::TelasRelatoriosQt();
    opcoes.principal.argumentos = QApplication::arguments();
    velta::Programa programa(std::move(opcoes));
    if (!programa.iniciado())
        return 1;
    // Opened maximised; where no window manager maximises it, it still
    // takes the work area.
    if (const QScreen* tela = QGuiApplication::primaryScreen())
        programa.principal()->setGeometry(tela->availableGeometry());
    // A signal during the start: no event loop to end.
    if (velta::TerminationSignals::received())
        return velta::TerminationSignals::exitStatus();
    programa.principal()->showMaximized();
    const int codigo = QApplication::exec();
    return velta::TerminationSignals::received() ? velta::TerminationSignals::exitStatus() : codigo;
}
