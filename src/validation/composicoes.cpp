#include "pcasp/regras_texto.h"
#include "validation/tabelas.h"

#include <span>

namespace velta::tabelas {

namespace {

// The compositions MA accepts, in the court's order: each line names the
// first three parts, a colon and the details that follow each of them
// (a range a-b of six-digit details).
// clang-format off
constexpr const char* kMA18[] = {
    "0.1.00 0.1.01 0.1.02: 0", "0.1.05: 15 16", "0.1.14: 8-14", "0.1.15: 49-53",
    "0.1.16 0.1.17 0.1.18 0.1.19: 0", "0.1.22 0.1.23 0.1.24 0.1.25: 54-57",
    "0.1.29 0.1.30 0.1.31 0.1.40: 0", "0.1.90: 21-24", "0.1.91: 25-28",
    "0.1.92 0.1.93 0.2.03 0.2.12 0.2.13 0.2.92 0.2.93: 0"};
constexpr const char* kMA19[] = {
    "0.1.00 0.1.01 0.1.02: 0", "0.1.05: 15 16", "0.1.14: 1 2", "0.1.15: 49-53",
    "0.1.16 0.1.17 0.1.18 0.1.19: 0", "0.1.22 0.1.23 0.1.24 0.1.25: 54-57",
    "0.1.29 0.1.30 0.1.31 0.1.32: 0", "0.1.35: 0 1 99", "0.1.40: 0", "0.1.90: 21-24",
    "0.1.91: 25-28", "0.1.92 0.1.93 0.2.00 0.2.03 0.2.04 0.2.12 0.2.13 0.2.92 0.2.93: 0"};
constexpr const char* kMA20[] = {
    "0.1.00 0.1.01 0.1.02: 0", "0.1.05: 15 16", "0.1.14: 1-4", "0.1.15: 49-59",
    "0.1.16 0.1.17 0.1.18 0.1.19: 0", "0.1.22 0.1.23 0.1.24 0.1.25: 54-57", "0.1.29: 0 1",
    "0.1.30 0.1.31: 0", "0.1.32: 0 1", "0.1.33 0.1.34: 0", "0.1.35: 0 1 99", "0.1.36: 2",
    "0.1.37 0.1.40: 0", "0.1.90: 21-24", "0.1.91: 25-28",
    "0.1.92 0.1.93 0.2.00 0.2.03 0.2.04 0.2.12 0.2.13: 0", "0.2.24: 54 55", "0.2.92 0.2.93: 0"};
// clang-format on

// From 2020 the detail is the group digit, the especificação and the
// former six digits.
QStringList expande(std::span<const char* const> linhas, bool detalheLongo)
{
    QStringList lista;
    for (const char* linha : linhas) {
        const QString texto = QString::fromLatin1(linha);
        const qsizetype doisPontos = texto.indexOf(QLatin1Char(':'));
        const QStringList prefixos =
            texto.left(doisPontos).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QStringList detalhes =
            texto.mid(doisPontos + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& prefixo : prefixos)
            for (const QString& d : detalhes) {
                const QStringList faixa = d.split(QLatin1Char('-'));
                const int de = faixa.first().toInt();
                const int ate = faixa.last().toInt();
                for (int v = de; v <= ate; ++v) {
                    QString detalhe = QString::number(v).rightJustified(6, QLatin1Char('0'));
                    if (detalheLongo)
                        detalhe = prefixo.mid(2, 1) + prefixo.mid(4, 2) + detalhe;
                    lista.append(prefixo + QLatin1Char('.') + detalhe);
                }
            }
    }
    return lista;
}

QString preencheZeros(QString& texto, int tamanho)
{
    if (texto.size() < tamanho)
        texto = texto.rightJustified(tamanho, QLatin1Char('0'));
    return texto;
}

} // namespace

QStringList Composicoes(const ContextoFonte& c, const QString& uf)
{
    if (uf != QLatin1String("MA"))
        return {};
    const int ano = ConverteInteiroEstrito(c.mexer);
    if (ano == 2018)
        return expande(kMA18, false);
    if (ano == 2019)
        return expande(kMA19, false);
    if (ano >= 2020)
        return expande(kMA20, true);
    return {};
}

bool ComposicaoValida(const ContextoFonte& c, QString& idUso, QString& grupo, QString& codigo,
                      QString& fonro)
{
    if (c.uf != QLatin1String("MA"))
        return true;
    const int ano = ConverteInteiroEstrito(c.mexer);
    if (ano != 2018 && ano != 2019 && ano != 2020)
        return true;
    const QString chave = preencheZeros(idUso, 1) + QLatin1Char('.') + preencheZeros(grupo, 1) +
                          QLatin1Char('.') + preencheZeros(codigo, 2) + QLatin1Char('.') +
                          preencheZeros(fonro, ano == 2020 ? 9 : 6);
    return Composicoes(c, c.uf).contains(chave, Qt::CaseInsensitive);
}

QString ComposicaoValidaString(const ContextoFonte& c, const QString& desdobro)
{
    QString texto;
    int posicao = 0;
    for (const QString& entrada : Composicoes(c, c.uf)) {
        if (desdobro.isEmpty() || entrada.contains(desdobro)) {
            if (posicao > 4) {
                texto += QLatin1Char('\r') + entrada + QStringLiteral("  ");
                posicao = 0;
            } else {
                texto += entrada + QStringLiteral("  ");
            }
        }
        ++posicao;
    }
    return texto;
}

} // namespace velta::tabelas
