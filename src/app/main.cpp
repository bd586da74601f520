#include "app/programa.h"
#include "data/publicacao_web.h"
#include "data_ui/telas_relatorios.h"
#include "platform/widgets/fundo.h"
#include "shell/app_exception.h"
#include "shell/mensagens.h"
#include "shell/suite.h"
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
    velta::DefineMensagens(&mensagens);
    velta::DefineInstaladorTratadorExcecao(velta::InstalaTratadorAplicacao);
    velta::DefineTratadorErroFundo(
        [](const std::exception& e) { velta::TfrmAppException::AppException(e); });

    velta::Programa::Opcoes opcoes;
    opcoes.principal.argumentos = QApplication::arguments();
    velta::Programa programa(std::move(opcoes));
    if (!programa.iniciado())
        return 1;
    velta::InstalaTelasRelatorios();
    const velta::Lancamento& lancamento = programa.principal()->lancamento();
    velta::DefineUsuarioLogado({lancamento.usuario, lancamento.modoDesenvolvedor});
    // Opened maximised; where no window manager maximises it, it still
    // takes the work area.
    if (const QScreen* tela = QGuiApplication::primaryScreen())
        programa.principal()->setGeometry(tela->availableGeometry());
    programa.principal()->showMaximized();
    return QApplication::exec();
}
