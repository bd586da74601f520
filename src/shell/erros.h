#pragma once

#include <QString>
#include <stdexcept>

namespace velta {

// A plain error with a Portuguese message for the user, the kind the
// application's exception handler shows as it stands. what() holds the same
// text in UTF-8.
class Erro : public std::runtime_error
{
public:
    explicit Erro(const QString& mensagem);
    const QString& mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

// A text that should have been a number: a code too long for an integer, a
// year in the suite ini that is not one.
class ErroConversao : public Erro
{
public:
    using Erro::Erro;
    // "'<texto>' não é um valor inteiro válido"
    static ErroConversao inteiroInvalido(const QString& texto);
};

// An operation given up on purpose after the user was already told (a beep,
// the focus put back): the application's handler shows nothing for it.
class AbortoSemMensagem : public std::exception
{
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

// The text as a signed 32-bit integer: optional sign and decimal digits,
// nothing else (leading zeros are fine); throws ErroConversao otherwise.
int ConverteInteiro(const QString& texto);

} // namespace velta
