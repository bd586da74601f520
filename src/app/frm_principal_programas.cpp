#include "app/frm_principal_rr.h"
#include "app/lancamento.h"
#include "platform/ini/ini_file.h"
#include "registers/caminho_coletor.h"
#include "shell/mensagens.h"
#include "shell/suite.h"

#include <QDir>
#include <QFileInfo>

namespace velta {

namespace {

const QString kColetorPadrao = QStringLiteral("C:\\ValidadorSagres2014\\ValidadorSagres.bat");
const QString kQuildex = QStringLiteral("QUILDEX.exe");

// The court's validator batch: the path the sibling module stores, or the
// installer's default when the stored one names no file.
QString caminhoDoColetor()
{
    const QString ini = ArquivoIniColetor();
    if (QFileInfo::exists(ini)) {
        const QString gravado = ini::IniFile(ini).readString(u"PATH", u"FILETESTE2014").trimmed();
        if (!gravado.isEmpty() && QFileInfo(gravado).isFile())
            return gravado;
    }
    return kColetorPadrao;
}

// Starts the program from its own folder, as the suite's programs expect,
// and comes back to the folder it was in.
bool iniciaNaPastaDoArquivo(const QString& arquivo)
{
    const QString anterior = QDir::currentPath();
    QDir::setCurrent(QFileInfo(arquivo).absolutePath());
    const bool iniciado = ExecutaPrograma(QFileInfo(arquivo).absoluteFilePath(), {});
    QDir::setCurrent(anterior);
    return iniciado;
}

} // namespace

void TFrmPrincipalRR::AcUtAbrirColSagresExecute()
{
    const QString caminho = caminhoDoColetor();
    if (!QFileInfo(caminho).isFile()) {
        MensagemComTitulo(
            QStringLiteral("ATENÇÃO"),
            QStringLiteral("O arquivo ") + caminho +
                QStringLiteral(" não foi encontrado! Verifique se o Coletor Audesp (AMBIENTE DE "
                               "TESTE) foi instalado corretamente ou se o caminho do arquivo esta "
                               "definido corretamente nas configurações iniciais!"),
            TipoMensagem::Informacao);
        return;
    }
    if (!iniciaNaPastaDoArquivo(caminho))
        MensagemComTitulo(QStringLiteral("ATENÇÃO"),
                          QStringLiteral("Não foi possível iniciar o arquivo ") + caminho +
                              QStringLiteral(". Verifique se ele pode ser executado."),
                          TipoMensagem::Aviso);
}

void TFrmPrincipalRR::AcUtAcCadDupExecute()
{
    const QString programa = PastaPrograma() + kQuildex;
    const QString problema = QStringLiteral("Houve Algum Problema Com o ") + kQuildex +
                             QuebraLinha() + QuebraLinha() +
                             QStringLiteral("               Favor Verificar !!!");
    try {
        if (!QFileInfo(programa).isFile()) {
            const QString linha = QuebraLinha() + QuebraLinha();
            MensagemComTitulo(
                QStringLiteral("Atenção"),
                QStringLiteral("O arquivo Necessário para Execução do Programa não foi "
                               "Localizado") +
                    linha + QStringLiteral("Arquivo: \"") + kQuildex + QStringLiteral("\"") +
                    linha + QStringLiteral("Faça um Donwload do Arquivo em: \"") +
                    ConfiguracaoVelta(u"Endereco_Download_QUILDEX") + QStringLiteral("\"") + linha +
                    QStringLiteral("Salve em: ") + PastaPrograma(),
                TipoMensagem::Informacao);
            return;
        }
        if (!ExecutaPrograma(programa, {}))
            MensagemComTitulo(QStringLiteral("Atenção"), problema, TipoMensagem::Informacao);
    } catch (const std::exception&) {
        MensagemComTitulo(QStringLiteral("Atenção"), problema, TipoMensagem::Informacao);
    }
}

} // namespace velta
