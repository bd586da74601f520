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

} // namespace velta::test
