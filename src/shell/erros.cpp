/*
 * Builds the errors that carry a user message, and the strict integer parser that reports through
 * them: a caller gets a complete int or an ErroConversao.
 */
#include "shell/erros.h"

#include <limits>

namespace velta {

Erro::Erro(const QString& mensagem)
    : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem)
{
}

ErroConversao ErroConversao::inteiroInvalido(const QString& texto)
{
    return ErroConversao(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
}

int ConverteInteiro(const QString& texto)
{
    qsizetype i = 0;
    bool negativo = false;
    if (!texto.isEmpty() && (texto[0] == u'-' || texto[0] == u'+')) {
        negativo = texto[0] == u'-';
        ++i;
    }
    if (i == texto.size())
        throw ErroConversao::inteiroInvalido(texto);
    long long valor = 0;
    for (; i < texto.size(); ++i) {
        const char16_t c = texto[i].unicode();
        if (c < u'0' || c > u'9')
            throw ErroConversao::inteiroInvalido(texto);
        valor = valor * 10 + (c - u'0');
        // 2147483648 is let through because the sign is not applied yet: with "-" it is the
        // smallest int, without it the check after the loop refuses it. Testing at each digit
        // keeps valor from overflowing.
        if (valor > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
            throw ErroConversao::inteiroInvalido(texto);
    }
    if (negativo)
        valor = -valor;
    if (valor > std::numeric_limits<int>::max())
        throw ErroConversao::inteiroInvalido(texto);
    return static_cast<int>(valor);
}

} // namespace velta
