/*
 * Turns amounts, codes, dates, texts and document numbers into the text forms of the output,
 * without keeping any state. Amounts and ordinary dates are built digit by digit in a stack
 * buffer, each number from its last digit back; codes and dates outside the simple case go to the
 * general formatting functions.
 */
#include "sagres/formatos_sagres.h"

#include "controls/cpf_cnpj.h"
#include "shell/formatacao.h"

#include <cstdint>

namespace velta {

namespace {

// Digits and capitals are all a clean code has: FormataCodigo leaves them
// as they are.
bool codigoLimpo(QStringView codigo)
{
    for (const QChar c : codigo) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z')))
            return false;
    }
    return true;
}

// The decimal digits of n, at least `digitos` of them, ending just before
// `fim`; the first of them.
char* escreveNatural(char* fim, std::uint64_t n, int digitos = 1)
{
    int escritos = 0;
    // The body runs at least once, so 0 gives "0"; 5 with two digits gives "05". The caller must
    // leave enough room before fim.
    do {
        *--fim = static_cast<char>('0' + n % 10);
        n /= 10;
        ++escritos;
    } while (n > 0 || escritos < digitos);
    return fim;
}

} // namespace

// The amount format, FormataCodigoDecimal(FormataValor(2, valor), 16), written
// straight from the amount: an entries file has a hundred thousand of them.
QString ValorSagres(Currency valor)
{
    const std::int64_t ticks = valor.rounded(2).raw();
    // The sign is dropped here. Negating as unsigned stays defined for the lowest 64-bit value,
    // where a signed negation would overflow.
    const std::uint64_t magnitude =
        ticks < 0 ? 0ULL - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
    const std::uint64_t centavos = magnitude / (Currency::kFactor / 100);
    char texto[32];
    char* const fim = texto + sizeof texto;
    // -1234.56 becomes 123456 cents, written as 56, the point, then 1234: seven characters, so
    // nine zeros go in front.
    char* inicio = escreveNatural(fim, centavos % 100, 2);
    *--inicio = '.';
    inicio = escreveNatural(inicio, centavos / 100);
    const auto tamanho = static_cast<qsizetype>(fim - inicio);
    // From 16 characters on nothing is padded and the end is cut: 12345678901234.56 loses its last
    // digit.
    if (tamanho >= 16)
        return QString::fromLatin1(inicio, 16);
    QString saida(16 - tamanho, u'0');
    saida += QLatin1StringView(inicio, tamanho);
    return saida;
}

QString CodigoSagres(const QString& codigo, int largura)
{
    return codigoLimpo(codigo) ? CompletaZeros(codigo, largura) : FormataCodigo(codigo, largura);
}

QString DataSagres(const QDate& data)
{
    // escreveNatural has no upper limit on digits, so a five-digit year would write before the
    // start of texto.
    if (!data.isValid() || data.year() < 1 || data.year() > 9999)
        return FormataDataXML(data);
    char texto[10];
    escreveNatural(texto + 4, static_cast<std::uint64_t>(data.year()), 4);
    texto[4] = '-';
    escreveNatural(texto + 7, static_cast<std::uint64_t>(data.month()), 2);
    texto[7] = '-';
    escreveNatural(texto + 10, static_cast<std::uint64_t>(data.day()), 2);
    return QString::fromLatin1(texto, sizeof texto);
}

QString NumeroNeutro(Currency valor)
{
    // The decimals are written out in full so that the point stops the loop: 20 loses its decimal
    // zeros, then the point, but not its own 0.
    QString texto = valor.toString(Currency::kScale);
    while (texto.endsWith(u'0'))
        texto.chop(1);
    if (texto.endsWith(u'.'))
        texto.chop(1);
    return texto;
}

QString TextoSagres(const QString& texto, int comprimento)
{
    return RemoveQuebraLinha(LimpaTexto(texto)).left(comprimento);
}

QString TextoData(const Value& data)
{
    if (data.isNull())
        return QString();
    return data.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

bool SemData(const Value& data)
{
    const QDate dia = data.toDate();
    return !dia.isValid() || dia == QDate(1899, 12, 30);
}

QString ValidaCpfCnpj(const QString& Documento)
{
    // Length alone picks the test, so a CNPJ with its punctuation, 18 characters, gives zeros
    // untested. A failed CPF also gives 14 zeros, not 11.
    const QString zeros(14, u'0');
    if (Documento.size() == 14) {
        TEvCheckCNPJ cnpj;
        cnpj.setCNPJ(Documento);
        return cnpj.Valid() ? Documento : zeros;
    }
    if (Documento.size() == 11) {
        TEvCheckCPF cpf;
        cpf.setCPF(Documento);
        return cpf.Valid() ? Documento : zeros;
    }
    return zeros;
}

} // namespace velta
