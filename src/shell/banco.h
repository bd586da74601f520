#pragma once

#include "platform/db/connection.h"

#include <QString>

namespace velta {

// Whether the database can be opened, before the real connection is tried:
// the file in the database folder of the code (its first "D" read as "B",
// so "D", "TD" and "DA" name the matching database folders), opened and
// closed with the login given (the schema owner's, with the installation's
// password) and the suite ini's client library. Never raises and shows
// nothing; the caller decides what a failure means.
bool TestaConexaoBanco(const QString& arquivo, const QString& codigo,
                       const db::ConnectionParams& login);

// The client library of the suite ini's DLL for this platform: the Windows
// file names (fbclient.dll, gds32.dll) stand for the system's own library.
QString BibliotecaCliente(const QString& dll);

// Whether the suite's new advance-payment scheme is in use: VALOR of the
// first row of GETNOVOADIANTAMENTO is exactly "S". A database without it
// raises db::Error to the caller.
bool UsaNovoAdiantamento(db::Connection& conexao);

} // namespace velta
