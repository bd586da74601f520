#include "app/programa.h"
#include "data_ui/telas_relatorios.h"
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
    programa.principal()->showMaximized();
    return QApplication::exec();
}
