// Report layouts as a user may be handed them: reading never crashes, and
// a layout that was read is written and read back to the same description.
#include "platform/report/report.h"
#include "platform/report/report_error.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace velta::report;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Report read;
    try {
        read.loadLayout(bytes);
    } catch (const ReportError&) {
        return 0;
    }
    const QByteArray saved = read.toXml();
    // Whatever the program saves it must be able to load again.
    const auto again = Report::fromXml(saved);
    if (again->toXml() != saved) {
        std::fprintf(stderr, "the layout read back differs:\n%s\n---\n%s\n", saved.constData(),
                     again->toXml().constData());
        std::abort();
    }
    return 0;
}
