/*
 * Holds the text rules that the PCASP services share: strict integer conversion, trimming, and the
 * entity condition added to queries. InteiroEstrito does the parsing and reports failure as an
 * empty optional; ConverteInteiroEstrito turns that failure into an exception, and AnoExercicio
 * lets an empty year through as 0 before calling it.
 */
#include "pcasp/regras_texto.h"

#include "shell/erros.h"

#include <limits>

namespace velta {

std::optional<int> InteiroEstrito(const QString& texto)
{
    // Only the space is skipped here; a leading tab makes the text invalid, although Aparado would
    // remove it.
    qsizetype i = 0;
    const qsizetype n = texto.size();
    while (i < n && texto[i] == QLatin1Char(' '))
        ++i;
    bool negativo = false;
    if (i < n && (texto[i] == QLatin1Char('-') || texto[i] == QLatin1Char('+'))) {
        negativo = texto[i] == QLatin1Char('-');
        ++i;
    }
    if (i == n)
        return std::nullopt;
    // Accumulated as a negative number so that the 32-bit minimum fits.
    long long valor = 0;
    for (; i < n; ++i) {
        const QChar c = texto[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        valor = valor * 10 - (c.unicode() - '0');
        // Checked at each digit, so a very long text is refused before the 64-bit accumulator can
        // overflow.
        if (valor < std::numeric_limits<int>::min())
            return std::nullopt;
    }
    if (!negativo) {
        valor = -valor;
        if (valor > std::numeric_limits<int>::max())
            return std::nullopt;
    }
    return static_cast<int>(valor);
}

int ConverteInteiroEstrito(const QString& texto)
{
    if (const auto valor = InteiroEstrito(texto))
        return *valor;
    throw ErroConversao::inteiroInvalido(texto);
}

int AnoExercicio(const QString& exercicio)
{
    return exercicio.isEmpty() ? 0 : ConverteInteiroEstrito(exercicio);
}

QString Aparado(const QString& texto)
{
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    // Compares character codes, so tabs and line ends go too, but a no-break space stays.
    while (inicio < fim && texto[inicio] <= QLatin1Char(' '))
        ++inicio;
    while (fim > inicio && texto[fim - 1] <= QLatin1Char(' '))
        --fim;
    return texto.mid(inicio, fim - inicio);
}

QString FiltroEntidade(int numero, const QString& alias, const QString& palavra)
{
    if (numero < 0)
        return {};
    QString filtro = QStringLiteral(" ");
    const QString p = Aparado(palavra);
    if (!p.isEmpty())
        filtro += QLatin1Char(' ') + p + QLatin1Char(' ');
    const QString a = Aparado(alias);
    if (!a.isEmpty())
        filtro += a + QLatin1Char('.');
    return filtro + QStringLiteral("DB = ") + QString::number(numero) + QLatin1Char(' ');
}

} // namespace velta
