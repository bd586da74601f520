#pragma once

#include <algorithm>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <vector>

namespace velta::bench {

// The median of a benchmark's runs; 0 when there are none.
inline double mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// The two options every benchmark of one measure takes (./dev bench passes
// the same to all): --lancamentos N (20,000 unless given) and --vezes N,
// the runs whose median is reported (5 unless given).
struct Opcoes
{
    int lancamentos = 20000;
    int vezes = 5;
};

inline Opcoes leOpcoes(const QCoreApplication& app, const QString& oQueSaoOsLancamentos)
{
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("lancamentos"), oQueSaoOsLancamentos, QStringLiteral("N"),
                      QStringLiteral("20000")});
    parser.addOption({QStringLiteral("vezes"), QStringLiteral("runs of each"), QStringLiteral("N"),
                      QStringLiteral("5")});
    parser.process(app);
    return {std::max(1, parser.value(QStringLiteral("lancamentos")).toInt()),
            std::max(1, parser.value(QStringLiteral("vezes")).toInt())};
}

} // namespace velta::bench
