// bench_packets: what reading a data packet costs as it grows, in the two
// shapes that used to cost far more than their size: many declared fields
// and rows that carry none of them, and a change log whose original records
// all come before their modified ones. The goal (it asserts nothing): both
// linear in the packet's size, "BigO" near N, the first no slower per byte
// than a packet of few fields, the second no slower than its interleaved
// form.
//
// WideEmptyIntoDataSet loads the first shape into a client dataset, as a
// screen or a generator loads a file, and reports beside the time of a load
// the most memory a process that loads it once holds (peak_MB). The goal at
// 4,000 fields and 4,000 rows (a packet of 183 KB): under 0.5 s and under
// 200 MB. WideLastFieldIntoDataSet: the same with every row carrying the
// last field, which a record holds alone.

#include "platform/dataset/client_dataset.h"
#include "platform/dataset/data_packet.h"
#include "platform/dataset/data_packet_xml.h"

#include <benchmark/benchmark.h>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace velta;

namespace {

QByteArray packet(const QByteArray& fields, const QByteArray& params, const QByteArray& rows)
{
    return "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET "
           "Version=\"2.0\"><METADATA><FIELDS>" +
           fields + "</FIELDS><PARAMS " + params + "/></METADATA><ROWDATA>" + rows +
           "</ROWDATA></DATAPACKET>";
}

// n fields and n rows that carry none of them, or only the last one.
QByteArray wideEmpty(int n, bool lastField = false)
{
    QByteArray fields, rows;
    const QByteArray row =
        lastField ? "<ROW CAMPO" + QByteArray::number(n - 1) + "=\"7\"/>" : QByteArray("<ROW/>");
    for (int i = 0; i < n; ++i) {
        fields += "<FIELD attrname=\"CAMPO" + QByteArray::number(i) + "\" fieldtype=\"i4\"/>";
        rows += row;
    }
    return packet(fields, {}, rows);
}

// n modified records, their originals all first or each just before it.
QByteArray changed(int n, bool originalsFirst)
{
    QByteArray originals, modified, log;
    for (int i = 0; i < n; ++i) {
        const QByteArray seq = QByteArray::number(i);
        const QByteArray original = "<ROW RowState=\"1\" SEQ=\"" + seq + "\"/>";
        const QByteArray change = "<ROW RowState=\"8\" SEQ=\"" + seq + "\" NOME=\"novo\"/>";
        if (originalsFirst) {
            originals += original;
            modified += change;
            log += QByteArray::number(n + i + 1) + ' ' + QByteArray::number(i + 1) + " 8 ";
        } else {
            originals += original + change;
            log += QByteArray::number(2 * i + 2) + ' ' + QByteArray::number(2 * i + 1) + " 8 ";
        }
    }
    return packet("<FIELD attrname=\"SEQ\" fieldtype=\"i4\"/>"
                  "<FIELD attrname=\"NOME\" fieldtype=\"string\" WIDTH=\"20\"/>",
                  "CHANGE_LOG=\"" + log.trimmed() + "\"", originals + modified);
}

void read(benchmark::State& state, const QByteArray& bytes)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(datapacket::fromXml(bytes, QStringLiteral("bench")));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes.size());
    state.SetComplexityN(bytes.size());
}

void WideEmptyRows(benchmark::State& state)
{
    read(state, wideEmpty(static_cast<int>(state.range(0))));
}

void OriginalsFirst(benchmark::State& state)
{
    read(state, changed(static_cast<int>(state.range(0)), true));
}

void OriginalsInterleaved(benchmark::State& state)
{
    read(state, changed(static_cast<int>(state.range(0)), false));
}

// The peak resident memory, in MB, of a child process that runs work once;
// -1 when the child fails.
double peakOfChild(const std::function<void()>& work)
{
    const pid_t pid = fork();
    if (pid == 0) {
        try {
            work();
        } catch (...) {
            _exit(1);
        }
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void intoDataSet(benchmark::State& state, const QByteArray& bytes)
{
    const auto load = [&bytes] {
        ClientDataSet ds;
        ds.loadFromBytes(bytes, QStringLiteral("bench"));
        benchmark::DoNotOptimize(ds.recordCount());
    };
    for (auto _ : state)
        load();
    state.counters["peak_MB"] = peakOfChild(load);
    state.counters["packet_KB"] = static_cast<double>(bytes.size()) / 1024.0;
}

void WideEmptyIntoDataSet(benchmark::State& state)
{
    intoDataSet(state, wideEmpty(static_cast<int>(state.range(0))));
}

// The same rows each carrying the last field only.
void WideLastFieldIntoDataSet(benchmark::State& state)
{
    intoDataSet(state, wideEmpty(static_cast<int>(state.range(0)), true));
}

} // namespace

BENCHMARK(WideEmptyIntoDataSet)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(WideLastFieldIntoDataSet)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(WideEmptyRows)->RangeMultiplier(2)->Range(500, 4000)->Complexity(benchmark::oN);
BENCHMARK(OriginalsFirst)->RangeMultiplier(4)->Range(6250, 100000)->Complexity(benchmark::oN);
BENCHMARK(OriginalsInterleaved)->RangeMultiplier(4)->Range(6250, 100000)->Complexity(benchmark::oN);

BENCHMARK_MAIN();
