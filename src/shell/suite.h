#pragma once

#include <functional>
#include <QString>
#include <QStringList>

namespace velta {

// The folder of the program, where the suite's KOVA.INI and the module's own
// ini files live, ending in a separator. It is the executable's folder
// unless DefinePastaPrograma or the environment variable
// VELTA_PASTA_PROGRAMA says otherwise (tests, the demo).
QString PastaPrograma();
// An empty text goes back to the environment variable or the executable's
// folder.
void DefinePastaPrograma(const QString& pasta);

// The folder that holds the ini file (the caller appends the name): the
// program's folder, or in terminal-services mode (KOVA.INI of the program's
// folder with [KOVA] TERMINAL_SERVICES=S) the user's own copy under
// <per-user folder>/Zanderil/KOVA_8/, copied from the program's folder on
// first use. The per-user folder is APPDATA when set, else the platform's
// per-user configuration folder. With forcaCopia the user's copy is taken
// again from the program's folder. Never fails: any problem gives the
// program's folder. The first call installs the application exception
// handler.
QString LocalizaIni(const QString& nomeArquivo, bool forcaCopia = false);

// The application's handler of unhandled exceptions is set up by the
// application layer: it registers how here, and LocalizaIni runs it.
void DefineInstaladorTratadorExcecao(std::function<void()> instalador);
void InstalaTratadorExcecao();

// The full name of the suite ini, KOVA.INI in the folder LocalizaIni gives.
QString ArquivoIniSuite();

// Starts a program and does not wait for it; no shell is involved and each
// argument reaches the program as it stands, so blanks or quotes in a path
// cannot change what runs. False when it cannot be started.
bool ExecutaPrograma(const QString& programa, const QStringList& argumentos);
// A command line as the suite's callers build it (a program and arguments,
// those with blanks between double quotes) is split into its words first.
bool ExecutaPrograma(const QString& linhaComando);

// The value of an environment variable; the empty text when it is not set.
QString LeVariavelAmbiente(const QString& nome);

// The program file's name in lower case, without extension.
QString NomeModulo();

// The entity-number condition of the client record (TCadCli::FiltraDB); the
// shared data module registers it when it creates the record. The empty
// text while it does not exist.
void DefineFiltroDBCliente(std::function<QString(const QString&, const QString&)> filtro);
QString FiltroDBCliente(const QString& alias, const QString& tipoFiltro);

} // namespace velta
