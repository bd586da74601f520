/*
 * Keeps one path in an ini file of the program's folder: reading and writing use the same section
 * and key, so a change to one must be made in the other.
 */
#include "registers/caminho_coletor.h"

#include "platform/ini/ini_file.h"
#include "shell/mensagens.h"
#include "shell/suite.h"

namespace velta {

QString ArquivoIniColetor()
{
    // The name is joined directly, so PastaPrograma() has to end in a separator.
    return PastaPrograma() + QStringLiteral("MORPA2014.INI");
}

QString LeCaminhoColetor()
{
    return ini::IniFile(ArquivoIniColetor()).readString(u"PATH", u"FILETESTE2014");
}

bool GravaCaminhoColetor(const QString& caminho)
{
    try {
        ini::IniFile(ArquivoIniColetor()).writeString(u"PATH", u"FILETESTE2014", caminho);
    } catch (const std::exception& e) {
        // The message names the full file so the user can see which one failed.
        Mensagem(QStringLiteral("Não foi possível gravar o caminho do coletor em ") +
                     ArquivoIniColetor() + QStringLiteral(": ") + QString::fromUtf8(e.what()),
                 TipoMensagem::Erro);
        return false;
    }
    Mensagem(QStringLiteral("Parâmetro Salvo Com Sucesso!"), TipoMensagem::Informacao);
    return true;
}

QString FiltroColetor()
{
    return QStringLiteral("Coletor do Sagres (ValidadorSagres.bat)");
}

} // namespace velta
