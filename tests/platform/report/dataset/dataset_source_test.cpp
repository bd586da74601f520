/*
 * Checks that a report fed from a ClientDataSet prints the records its filter and index let
 * through, and puts the cursor back afterwards.
 */
#include "platform/report/dataset_source.h"
#include "platform/report/engine.h"

#include <gtest/gtest.h>

using namespace velta;
using namespace velta::report;

namespace {

TEST(DataSetSource, PrintsTheFilteredRecordsInIndexOrderAndKeepsTheCursor)
{
    ClientDataSet ds("cdsContas");
    ds.declareField("CONTA", FieldType::String, 10);
    ds.declareField("VALOR", FieldType::Currency);
    ds.createDataSet();
    ds.appendRecord({"3", *Currency::parse("30")});
    ds.appendRecord({"1", *Currency::parse("10")});
    ds.appendRecord({"2", *Currency::parse("20")});
    ds.setIndexFieldNames("CONTA");
    ds.setFilter("VALOR > 15");
    ds.setFiltered(true);
    ds.first();
    ds.next();
    // The filter drops 10 and the index puts 2 before 3, so first and next stop at 3. Rendering
    // walks all records, which would move the cursor if it were not restored.
    const QString current = ds.fieldByName(QStringLiteral("CONTA")).value().toString();

    Report r;
    r.setDataSource(std::make_shared<DataSetSource>(ds));
    r.detail(5).field("CONTA", {0, 0, 20, 5});
    r.summary(5).sum("VALOR", {0, 0, 20, 5}).format("#,0.00");
    const Document doc = render(r);
    EXPECT_EQ(doc.pageText(0), QStringList({"2", "3", "50,00"}));
    EXPECT_EQ(ds.fieldByName(QStringLiteral("CONTA")).value().toString(), current);
}

} // namespace
