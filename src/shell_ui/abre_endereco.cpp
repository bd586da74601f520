/*
 * Opens a configured address with the system's handler and tells the user when it is missing or
 * can't be opened.
 */
#include "shell_ui/abre_endereco.h"

#include "shell/mensagens.h"

#include <QDesktopServices>
#include <QUrl>

namespace velta {

void AbreEnderecoConfigurado(const QString& endereco, const QString& oQue, const QString& chave)
{
    if (endereco.isEmpty()) {
        Mensagem(QStringLiteral("O endereço do %1 não está configurado (KOVA.INI, seção [VELTA], "
                                "chave %2).")
                     .arg(oQue, chave),
                 TipoMensagem::Informacao);
        return;
    }
    // fromUserInput completes an address given without a scheme, so a bare host name works too.
    if (!QDesktopServices::openUrl(QUrl::fromUserInput(endereco)))
        Mensagem(QStringLiteral("Não foi possível abrir o %1: %2").arg(oQue, endereco),
                 TipoMensagem::Aviso);
}

} // namespace velta
