#pragma once

#include "platform/db/connection.h"

#include <QString>

namespace velta {

// The login of the suite's databases. The user is the schema owner
// DRVKOVA8 unless the installation names another; the password and the
// role are the installation's. Each comes from the environment
// (VELTA_FB_USUARIO, VELTA_FB_SENHA, VELTA_FB_PAPEL) or else from the suite
// ini, section [KOVA] (Usuario_Banco, Senha_Banco, Papel_Banco); the role is
// "RoleName" when neither sets it. Read again at every call. The password
// goes only into the connection parameters: never into a message or a log.
db::ConnectionParams LoginBanco();

// The login with the suite ini's client library (DLL, see
// BibliotecaCliente), the character set WIN1252 and the database given.
db::ConnectionParams ParametrosBanco(const QString& banco);

// The accounting database of the suite ini's exercise year:
// RetornaCaminho("B") + "KOVA" + Ano + ".FDB".
QString BancoDoExercicio();

} // namespace velta
