#pragma once

#include <QString>

namespace velta::test {

// The years that db/sample holds a sample exercise of.
inline constexpr int kAnosAmostra[] = {2021, 2022, 2023};

// The script of the demo's sample exercise of a year: db/accounting.sql and
// then what db/sample/exercicio.sh prints for that year, the text the
// demo's build runs into its database. Throws std::runtime_error, with the
// script's message, when it cannot be had.
QString scriptAmostra(int ano);

// Copies a sample installation that build_demo.sh built (its program
// folder with the suite ini and its databases) to destino and points the
// copy's suite ini at the copy, so that a test may change it. False when a
// file could not be copied.
bool copiaAmostra(const QString& origem, const QString& destino);

} // namespace velta::test
