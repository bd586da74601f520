#pragma once

#include "platform/report/report.h"

#include <memory>
#include <QByteArray>

// A trial-balance-like listing over a small fixture: page header with the
// entity and its logo, accounts grouped by class with class totals, a
// report total, a signature block as a sub-report and "Página N de M".
namespace sample {

struct Account
{
    const char* group;
    const char* code;
    const char* title;
    const char* amount;
};

// The fixture's rows; enough of them for two A4 pages.
const std::vector<Account>& accounts();

QByteArray logoPng();

// The code side of the report: expressions, conditions, sources.
void addCode(velta::report::Report& report);
// The layout side, described in code.
void addLayout(velta::report::Report& report);

std::unique_ptr<velta::report::Report> makeReport();

} // namespace sample
