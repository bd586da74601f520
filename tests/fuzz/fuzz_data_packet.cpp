// Data packets as a damaged disk or another program may hand them over:
// reading never crashes, and a packet that was read is written and read
// back to the same fields and records.
#include "platform/dataset/client_dataset.h"
#include "platform/dataset/data_packet.h"
#include "platform/dataset/data_packet_xml.h"
#include "platform/dataset/dataset_error.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace velta;

namespace {

bool same(const Value& a, const Value& b)
{
    if (a.holds<double>() && b.holds<double>() && std::isnan(a.toDouble()) &&
        std::isnan(b.toDouble()))
        return true;
    return a == b;
}

// A field a row does not hold is NULL.
bool sameValues(const RowValues& a, const RowValues& b)
{
    const std::size_t n = std::max(a.extent(), b.extent());
    for (std::size_t i = 0; i < n; ++i)
        if (!same(a[i], b[i]))
            return false;
    return true;
}

[[noreturn]] void differs(const char* what)
{
    std::fprintf(stderr, "the packet read back differs: %s\n", what);
    std::abort();
}

void compare(const DataPacket& a, const DataPacket& b)
{
    if (a.fields.size() != b.fields.size())
        differs("field count");
    for (std::size_t i = 0; i < a.fields.size(); ++i) {
        const FieldDef& x = a.fields[i];
        const FieldDef& y = b.fields[i];
        // A text field read without a width is saved with one its values fit.
        const bool sized = x.size == y.size || (x.size == 0 && y.size > 0);
        if (x.name != y.name || x.type != y.type || !sized || x.precision != y.precision ||
            x.decimals != y.decimals || x.required != y.required || x.readOnly != y.readOnly ||
            x.providerFlags.inKey != y.providerFlags.inKey)
            differs("field");
    }
    if (a.rows.size() != b.rows.size())
        differs("row count");
    for (std::size_t i = 0; i < a.rows.size(); ++i) {
        if (a.rows[i].state != b.rows[i].state)
            differs("row state");
        if (!sameValues(a.rows[i].values, b.rows[i].values))
            differs("values");
        if (a.rows[i].state == RowState::Modified &&
            !sameValues(a.rows[i].original, b.rows[i].original))
            differs("original values");
    }
    if (a.params != b.params)
        differs("parameters");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    DataPacket read;
    try {
        read = datapacket::fromXml(bytes, QStringLiteral("entrada"));
    } catch (const DataSetError&) {
        return 0;
    }
    // Whatever the program saves it must be able to load again.
    const DataPacket again = datapacket::fromXml(datapacket::toXml(read), QStringLiteral("salvo"));
    compare(read, again);
    // And a dataset holds what it was given.
    ClientDataSet dataset;
    dataset.setData(read);
    compare(read, dataset.data());
    return 0;
}
