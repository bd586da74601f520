// bench_packets: what reading a data packet costs as it grows, in the two
// shapes that used to cost far more than their size: many declared fields
// and rows that carry none of them, and a change log whose original records
// all come before their modified ones. The goal (it asserts nothing): both
// linear in the packet's size, "BigO" near N, the first no slower per byte
// than a packet of few fields, the second no slower than its interleaved
// form.

#include "platform/dataset/data_packet.h"
#include "platform/dataset/data_packet_xml.h"

#include <benchmark/benchmark.h>

using namespace velta;

namespace {

QByteArray packet(const QByteArray& fields, const QByteArray& params, const QByteArray& rows)
{
    return "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET "
           "Version=\"2.0\"><METADATA><FIELDS>" +
           fields + "</FIELDS><PARAMS " + params + "/></METADATA><ROWDATA>" + rows +
           "</ROWDATA></DATAPACKET>";
}

// n fields and n rows that carry none of them.
QByteArray wideEmpty(int n)
{
    QByteArray fields, rows;
    for (int i = 0; i < n; ++i) {
        fields += "<FIELD attrname=\"CAMPO" + QByteArray::number(i) + "\" fieldtype=\"i4\"/>";
        rows += "<ROW/>";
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

} // namespace

BENCHMARK(WideEmptyRows)->RangeMultiplier(2)->Range(500, 4000)->Complexity(benchmark::oN);
BENCHMARK(OriginalsFirst)->RangeMultiplier(4)->Range(6250, 100000)->Complexity(benchmark::oN);
BENCHMARK(OriginalsInterleaved)->RangeMultiplier(4)->Range(6250, 100000)->Complexity(benchmark::oN);

BENCHMARK_MAIN();
