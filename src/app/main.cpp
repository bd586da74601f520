#include "app/programa.h"
#include "platform/widgets/fundo.h"
#include "shell/app_exception.h"
#include "shell/mensagens.h"
#include "shell/suite.h"

int main(int argc, char** argv)
{
    velta::AplicacaoComTratador aplicacao(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(VELTA_VERSAO));
    QApplication::setApplicationDisplayName(QStringLiteral("VAV-OR [SAGRES 2014/2015]"));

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
    programa.principal()->showMaximized();
    return QApplication::exec();
}
