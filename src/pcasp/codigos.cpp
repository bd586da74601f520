#include "pcasp/codigos.h"

#include "pcasp/regras_texto.h"

#include <QStringList>

namespace velta {

namespace {

// The suite's delimited-text split with the full stop as delimiter: blanks
// and control characters separate parts as well, consecutive delimiters give
// empty parts, and a part in double quotes stays whole (a doubled quote
// inside it is one quote).
QStringList partesDelimitadas(const QString& texto)
{
    QStringList partes;
    const qsizetype n = texto.size();
    auto branco = [&](qsizetype i) {
        return i < n && texto[i] > QChar(0) && texto[i] <= QLatin1Char(' ');
    };
    qsizetype i = 0;
    while (branco(i))
        ++i;
    while (i < n) {
        QString parte;
        if (texto[i] == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (texto[i] == QLatin1Char('"')) {
                    if (i + 1 < n && texto[i + 1] == QLatin1Char('"')) {
                        parte += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                parte += texto[i++];
            }
        } else {
            const qsizetype inicio = i;
            while (i < n && texto[i] > QLatin1Char(' ') && texto[i] != QLatin1Char('.'))
                ++i;
            parte = texto.mid(inicio, i - inicio);
        }
        partes << parte;
        while (branco(i))
            ++i;
        if (i < n && texto[i] == QLatin1Char('.')) {
            if (i + 1 == n)
                partes << QString();
            do {
                ++i;
            } while (branco(i));
        }
    }
    return partes;
}

} // namespace

TCatec::TCatec(const QString& valor)
{
    if (valor.isEmpty())
        return;
    const QStringList partes = partesDelimitadas(valor);
    QString* campos[] = {&Categoria, &Grupo, &Modalidade, &Elemento, &Desdobro};
    for (qsizetype i = 0; i < partes.size(); ++i) {
        if (i < 5)
            *campos[i] = partes[i];
        else
            Subdesdobro += partes[i];
    }
}

QString TCatec::ToString() const
{
    QString texto = Categoria + QLatin1Char('.') + Grupo + QLatin1Char('.') + Modalidade +
                    QLatin1Char('.') + Elemento;
    if (!Desdobro.isEmpty())
        texto += QLatin1Char('.') + Desdobro;
    if (!Subdesdobro.isEmpty())
        texto += QLatin1Char('.') + Subdesdobro;
    return texto;
}

QString TCatec::ToString(int uf, const QString&) const
{
    const QString sub =
        Subdesdobro.isEmpty() ? QString(LarguraSubdetalheUF(uf), QLatin1Char('0')) : Subdesdobro;
    return Categoria + Grupo + Modalidade + Elemento + Desdobro + sub;
}

QString TCodre::ToString(int uf, const QString& exercicio) const
{
    QString codigo = Codre;
    codigo.remove(QLatin1Char('.'));
    const int tamanho = TamanhoCodigoReceitaUF(uf, AnoExercicio(exercicio));
    // A state outside the 27 has no stored length: the whole code is kept.
    if (tamanho > 0 && codigo.size() > tamanho)
        codigo.truncate(tamanho);
    return codigo;
}

} // namespace velta
