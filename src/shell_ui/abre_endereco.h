#pragma once

#include <QString>

namespace velta {

// Opens the address a setting gives with the system's own handler. Without
// an address the user is told which setting to fill ("O endereço do <oQue>
// não está configurado (KOVA.INI, seção [VELTA], chave <chave>)."), and
// when the system cannot open it, that it could not.
void AbreEnderecoConfigurado(const QString& endereco, const QString& oQue, const QString& chave);

} // namespace velta
