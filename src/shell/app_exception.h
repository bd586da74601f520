#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <QString>

namespace velta {

// How the application's handler tells errors apart.
enum class TipoErro {
    // An engine error class that carries a numeric Firebird code and is
    // shown by the code's own message.
    Firebird,
    // The data-access layer of the account lookup's own connection: its
    // client-library test first, then the data-access chain.
    FireDAC,
    // Datasets, client datasets and providers: the data-access chain.
    AcessoDados,
    // A text that should have been a number or a date.
    Conversao,
    // A fault of the program itself (what an access violation was).
    ViolacaoAcesso,
    // Everything else, the database driver's errors with Firebird's own
    // text among them: the other-errors chain.
    Outro,
};

struct ErroAplicacao
{
    TipoErro tipo = TipoErro::Outro;
    QString mensagem;
    std::intptr_t codigo = 0; // Firebird's code, for TipoErro::Firebird
};

// The kind and text of an exception as the handler reads it: the database
// layer's errors are the driver's (the other-errors chain), the dataset
// layer's the data-access chain, ErroConversao a conversion, a broken
// precondition of the program (std::logic_error and the like) a fault.
ErroAplicacao ClassificaErro(const std::exception& e);

// Closes and reopens the shared accounting connection, with everything its
// opening prepares; the shared data module registers it while it exists
// (an empty function: nothing to reconnect).
void DefineReconexaoBanco(std::function<void()> reconecta);

// The handler of every error that no screen handles: one Portuguese box
// (through Mensagem) in place of the engine's or the platform's text, and
// a reconnection of the accounting database when the connection was lost.
// It never raises and never stops the program.
class TfrmAppException
{
public:
    static void AppException(const std::exception& E);
    static void AppException(const ErroAplicacao& E);
    // The box of the Firebird code table; a code outside it shows the
    // error's own text.
    static void MostraErroFirebird(std::intptr_t codigo, const QString& mensagem);

    // Whether a fault of the program shows the internal-error box (the
    // debugger's view) rather than the plain error box; on in debug builds.
    static void DefineSobDepurador(bool sobDepurador);
    // The support person named by the corrupted-database message.
    static void DefineContatoSuporte(const QString& nome, const QString& email);
};

// Runs an action and hands whatever it raises to the application's handler.
void ExecutaComTratador(const std::function<void()>& acao);

// Makes AppException the handler of the errors that leave the event
// handlers of the application: what the first call of LocalizaIni runs
// (the application registers it with DefineInstaladorTratadorExcecao).
// Repeated calls change nothing.
void InstalaTratadorAplicacao();
bool TratadorAplicacaoInstalado();

// Delivers one event of the application: an error that leaves it goes to
// AppException once the handler is installed, and before that to a plain
// box with the error's own text, as the platform showed it. The event then
// counts as not handled.
bool EntregaComTratador(const std::function<bool()>& entrega);

// The translator of the errors that datasets report when a record cannot be
// posted or applied: every rule that holds shows its box, in order, so one
// text can give several boxes. Two rules read the year's database through a
// connection of their own; a failed read is passed over.
void TrataErroBanco(const QString& M);

} // namespace velta
