/*
 * Checks how a ClientDataSet selects, orders and finds records, using five fixed records rebuilt
 * for each test. Table-driven cases set a filter or an index and compare the IDs that ids()
 * collects in cursor order; the search cases compare the ID of the record the cursor lands on.
 * Filter, index and position belong to a cursor, while records and change log are shared with its
 * clones. Since ids() moves the cursor to the end, tests place it again before editing.
 */
#include "platform/dataset/client_dataset.h"

#include <gtest/gtest.h>

namespace velta {
namespace {

// Five records of the court's code lists kind: text, CHAR, number, money,
// date and one NULL in each nullable column.
class Codes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ds.declareField("ID", FieldType::Integer);
        ds.declareField("CODIGO", FieldType::String, 20);
        ds.declareField("CODLO", FieldType::FixedChar, 6);
        ds.declareField("NOME", FieldType::String, 40);
        ds.declareField("VALOR", FieldType::Currency);
        ds.declareField("DATA", FieldType::Date);
        ds.createDataSet();
        // A raw value of 15000 is 1.5, which is what the filters and searches on VALOR look for.
        // Record 5 has the same amount, so ties can be tested as well.
        add(1, "1112", "0101  ", "Ação Social", Currency::fromRaw(15000), QDate(2023, 1, 10));
        add(2, "11125001", "0102  ", "educação", Currency::fromRaw(-500), QDate(2023, 2, 1));
        add(3, "1113", "0101  ", "Saúde", Currency::fromInt(7), QDate(2023, 3, 15));
        add(4, "2", "0203  ", "ADMINISTRAÇÃO", Value(), Value());
        add(5, "11130", Value(), Value(), Currency::fromRaw(15000), QDate(2022, 12, 31));
        // Starts the log empty, so the changeCount() checks count only what the test itself
        // changed.
        ds.mergeChangeLog();
    }

    void add(int id, const Value& codigo, const Value& codlo, const Value& nome, const Value& valor,
             const Value& data)
    {
        // Values are matched to fields by position, so this list must keep the order of the
        // declarations in SetUp().
        ds.appendRecord({id, codigo, codlo, nome, valor, data});
    }

    std::vector<int> ids()
    {
        std::vector<int> out;
        ds.first();
        while (!ds.eof()) {
            out.push_back(ds.fieldByName("ID").asInteger());
            ds.next();
        }
        return out;
    }

    ClientDataSet ds{"cdsCodigos"};
};

struct FilterCase
{
    const char* filter;
    std::vector<int> ids;
    // Applies to equality: 'saúde' misses the stored "Saúde" by default and finds it with this
    // set.
    bool caseInsensitive = false;
    // Turns off the prefix meaning of a trailing asterisk in an equality: '1113*' finds records 3
    // and 5 by default and nothing with this set.
    bool noPartial = false;
};

TEST_F(Codes, FilterExpressionForms)
{
    // A null satisfies no comparison, so VALOR <> 1.5 gives 2 and 3 but not record 4. In LIKE,
    // both % and * stand for any run of characters and _ for exactly one: '111_' matches 1112 but
    // not 11130. Trailing blanks of a CHAR are ignored when compared, yet kept when joined, hence
    // '2-0203  '. Date literals may be written day first or year first, so the date range runs
    // from 1 February up to, but not including, 15 March.
    const FilterCase cases[] = {
        {"ID = 3", {3}},
        {"ID <> 3", {1, 2, 4, 5}},
        {"ID != 3", {1, 2, 4, 5}},
        {"ID > 2 AND ID <= 4", {3, 4}},
        {"ID < 2 OR ID >= 5", {1, 5}},
        {"NOT (ID = 1 OR ID = 2)", {3, 4, 5}},
        {"CODIGO = '1112'", {1}},
        {"CODIGO LIKE '1112%'", {1, 2}},
        {"CODIGO LIKE '111*'", {1, 2, 3, 5}},
        {"CODIGO LIKE '111_'", {1, 3}},
        {"CODIGO NOT LIKE '1%'", {4}},
        {"CODIGO = '1113*'", {3, 5}},
        {"CODIGO = '1113*'", {}, false, true},
        {"NOME = 'saúde'", {}},
        {"NOME = 'saúde'", {3}, true},
        {"UPPER(NOME) = UPPER('educação')", {2}},
        {"UPPER(NOME) = 'EDUCAçãO'", {2}},
        {"UPPER(NOME) = 'EDUCAÇÃO'", {}}, // accented letters keep their form
        {"(UPPER(CODLO) = UPPER('0101')) OR (UPPER(CODLO) = UPPER('0203'))", {1, 3, 4}},
        {"CODLO = '0101'", {1, 3}},
        {"NOME IS NULL", {5}},
        {"NOME IS NOT NULL", {1, 2, 3, 4}},
        {"VALOR = 1.5", {1, 5}},
        {"VALOR < 0", {2}},
        {"VALOR <> 1.5", {2, 3}},
        {"VALOR * 2 = 3", {1, 5}},
        {"DATA >= '01/02/2023' AND DATA < '2023-03-15'", {2}},
        {"YEAR(DATA) = 2022", {5}},
        {"ID IN (1, 3, 5)", {1, 3, 5}},
        {"ID NOT IN (1, 3, 5)", {2, 4}},
        {"CODIGO + '-' + CODLO = '2-0203  '", {4}},
        {"SUBSTRING(CODIGO, 1, 3) = '111' and TRIM(CODLO) = '0101'", {1, 3}},
        {"[NOME] = \"Ação Social\"", {1}},
        {"ID = 2 or NOME like '%ção%'", {1, 2}},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.filter);
        ds.setFilterOptions(FilterOptions{c.caseInsensitive, c.noPartial});
        ds.setFilter(QString::fromUtf8(c.filter));
        ds.setFiltered(true);
        EXPECT_EQ(ids(), c.ids);
        // Switching the filter off keeps its text but shows the records again, which the check
        // after the loop confirms with all five IDs.
        ds.setFiltered(false);
    }
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(Codes, FilterThatCannotBeReadFailsAtOnceAndKeepsThePreviousOne)
{
    ds.setFilter("ID = 1");
    ds.setFiltered(true);
    // In order: an unknown field, a missing operand, an unclosed string, an unclosed parenthesis,
    // a leftover token and an unknown function.
    const char* bad[] = {"SEQ_SAGRES = 1", "ID = ", "ID = 'x", "(ID = 1", "ID = 1 ID", "FOO(ID)"};
    for (const char* f : bad) {
        SCOPED_TRACE(f);
        EXPECT_THROW(ds.setFilter(f), DataSetError);
    }
    // The loop has already shown that this expression throws, so only the wording is compared
    // here.
    try {
        ds.setFilter("SEQ_SAGRES = 1");
    } catch (const DataSetError& e) {
        EXPECT_EQ(e.message(), "cdsCodigos: Field 'SEQ_SAGRES' not found");
    }
    EXPECT_EQ(ids(), (std::vector<int>{1}));
    // The grammar is fine here; the literal is converted to the field's type when the filter is
    // set, not when a record is first tested.
    EXPECT_THROW(ds.setFilter("DATA = '31/02/2023'"), DataSetError);
}

TEST_F(Codes, FilterFollowsEditsAndAppends)
{
    ds.setFilter("VALOR > 1");
    ds.setFiltered(true);
    EXPECT_EQ(ids(), (std::vector<int>{1, 3, 5}));
    ds.first();
    ds.edit();
    // VALOR > 1 no longer holds for record 1, so it leaves the view once posted.
    ds.fieldByName("VALOR").setValue(0);
    ds.post();
    EXPECT_EQ(ids(), (std::vector<int>{3, 5}));
    ds.appendRecord({6, "9", Value(), Value(), 100, Value()});
    EXPECT_EQ(ids(), (std::vector<int>{3, 5, 6}));
    ds.appendRecord({7, "9", Value(), Value(), 0, Value()});
    EXPECT_EQ(ids(), (std::vector<int>{3, 5, 6})) << "a record outside the filter disappears";
    // The edit of record 1 and the inserts of 6 and 7. Record 7 is hidden by the filter but still
    // stored and logged.
    EXPECT_EQ(ds.changeCount(), 3);
}

TEST_F(Codes, OnFilterRecordReadsTheRecordBeingTested)
{
    // No filter text is set, so the hook alone decides. Field reads inside it must give the
    // candidate record, not the one the cursor was on.
    ds.onFilterRecord = [](ClientDataSet& d) { return d.fieldByName("ID").asInteger() % 2 == 0; };
    ds.setFiltered(true);
    EXPECT_EQ(ids(), (std::vector<int>{2, 4}));
}

struct IndexCase
{
    const char* fields;
    bool descending;
    bool caseInsensitive;
    std::vector<int> ids;
};

TEST_F(Codes, LocalIndexes)
{
    // Nulls sort first going up and last going down. Descending reverses the whole key: records 1
    // and 5 tie on VALOR, so their order by ID flips as well. CODIGO sorts as text, so 11125001
    // comes before 1113. With case respected, "educação" falls after "Saúde"; ignoring case puts
    // it before.
    const IndexCase cases[] = {
        {"CODIGO", false, false, {1, 2, 3, 5, 4}},  {"VALOR;ID", false, false, {4, 2, 1, 5, 3}},
        {"VALOR;ID", true, false, {3, 5, 1, 2, 4}}, {"CODLO;ID", false, false, {5, 1, 3, 2, 4}},
        {"NOME", false, false, {5, 4, 1, 3, 2}},    {"NOME", false, true, {5, 4, 1, 2, 3}},
        {"DATA", false, false, {4, 5, 1, 2, 3}},
    };
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(c.fields);
        // The same name is reused in each round, so adding an index must replace the earlier
        // definition even while that one is active.
        ds.addIndex("idx", c.fields, c.descending, c.caseInsensitive);
        ds.setIndexName("idx");
        EXPECT_EQ(ids(), c.ids);
        EXPECT_EQ(ds.activeIndexFields(), IndexDef::splitFields(c.fields));
    }
    ds.setIndexFieldNames("ID");
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_THROW(ds.setIndexFieldNames("NADA"), DataSetError);
    EXPECT_THROW(ds.setIndexName("nenhum"), DataSetError);
}

TEST_F(Codes, IndexPlacesNewAndEditedRecords)
{
    ds.setIndexFieldNames("CODIGO");
    // "0" sorts before the other codes, so the appended record becomes number 1 instead of going
    // to the end.
    ds.appendRecord({6, "0", Value(), Value(), Value(), Value()});
    EXPECT_EQ(ds.fieldByName("ID").asInteger(), 6) << "the cursor stays on the new record";
    EXPECT_EQ(ds.recNo(), 1);
    ds.locate("ID", 3);
    ds.edit();
    // Changing the key moves the record when it is posted: "3" sorts after "2", so record 3 goes
    // from the middle to the end.
    ds.fieldByName("CODIGO").setValue("3");
    ds.post();
    EXPECT_EQ(ids(), (std::vector<int>{6, 1, 2, 5, 4, 3}));
}

TEST_F(Codes, IndexWithFilterAndClones)
{
    ds.setIndexFieldNames("CODIGO");
    ds.setFilter("VALOR > 0");
    ds.setFiltered(true);
    ClientDataSet same, bare, own;
    // A plain clone takes over the source's index and filter. With the second argument true it
    // starts with neither, and with the third true it keeps what it had set itself, here the order
    // by ID and no filter.
    same.cloneCursor(ds);
    bare.cloneCursor(ds, true);
    own.setIndexFieldNames("ID");
    own.cloneCursor(ds, false, true);
    const auto walk = [](ClientDataSet& d) {
        std::vector<int> out;
        for (d.first(); !d.eof(); d.next())
            out.push_back(d.fieldByName("ID").asInteger());
        return out;
    };
    EXPECT_EQ(walk(same), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(walk(bare), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(walk(own), (std::vector<int>{1, 2, 3, 4, 5}));

    bare.locate("ID", 2);
    bare.deleteRecord();
    own.locate("ID", 3);
    own.edit();
    // An amount of -1 fails the source's filter VALOR > 0. With record 2 deleted through the other
    // clone, the source is left with records 1 and 5.
    own.fieldByName("VALOR").setValue(-1);
    own.post();
    EXPECT_EQ(walk(ds), (std::vector<int>{1, 5})) << "the source sees the clones' changes";
    EXPECT_EQ(ds.changeCount(), 2) << "one change log for all cursors";
    EXPECT_EQ(own.fieldByName("ID").asInteger(), 3) << "each cursor keeps its own position";
}

struct LocateCase
{
    const char* fields;
    std::vector<Value> values;
    // The first flag ignores case and the second accepts a prefix: with both set, "adm" finds
    // "ADMINISTRAÇÃO".
    LocateOptions options;
    int id; // 0: not found
};

TEST_F(Codes, Locate)
{
    // Search values are converted to the field's type, so "3" finds ID 3 and "1,5" finds the
    // amount 1.5. When several records match, the first in cursor order wins: record 1, not 5, for
    // that amount. A null value finds the record whose field is null.
    const LocateCase cases[] = {
        {"ID", {3}, {}, 3},
        {"ID", {"3"}, {}, 3},
        {"ID", {9}, {}, 0},
        {"CODIGO", {"1113"}, {}, 3},
        {"CODIGO", {"111"}, {}, 0},
        {"CODIGO", {"111"}, {false, true}, 1},
        {"NOME", {"SAÚDE"}, {}, 0},
        {"NOME", {"saúde"}, {true, false}, 3},
        {"NOME", {"adm"}, {true, true}, 4},
        {"CODLO;VALOR", {"0101", 7}, {}, 3},
        {"CODLO;VALOR", {"0101", 8}, {}, 0},
        {"NOME", {Value()}, {}, 5},
        {"DATA", {QDate(2023, 2, 1)}, {}, 2},
        {"VALOR", {"1,5"}, {}, 1},
    };
    // Runs the whole table twice, since an active index must not change what is found.
    for (const bool indexed : {false, true}) {
        ds.setIndexFieldNames(indexed ? "CODIGO" : "");
        for (const LocateCase& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 %2 indexed=%3")
                             .arg(c.fields, c.values[0].toString())
                             .arg(indexed)
                             .toStdString());
            // Gives each case a known starting point, so a failed search can be checked by the
            // cursor still being on record 4.
            ds.locate("ID", 4);
            const bool found = ds.locate(c.fields, c.values, c.options);
            EXPECT_EQ(found, c.id != 0);
            EXPECT_EQ(ds.fieldByName("ID").asInteger(), c.id != 0 ? c.id : 4)
                << "a failed locate does not move";
        }
    }
    // Returns the values in the order the fields were asked for; no match gives an empty vector
    // instead of nulls.
    EXPECT_EQ(ds.lookup("CODIGO", {"2"}, "NOME;ID"),
              (std::vector<Value>{Value("ADMINISTRAÇÃO"), Value(4)}));
    EXPECT_TRUE(ds.lookup("CODIGO", {"x"}, "NOME").empty());
}

TEST_F(Codes, FindKeyAndFindNearestOnTheActiveIndex)
{
    // Without an active index there are no key fields to compare the values with, so the call
    // throws.
    EXPECT_THROW(ds.findKey({1}), DataSetError);
    ds.setIndexFieldNames("CODLO;ID");
    EXPECT_TRUE(ds.findKey({"0101  ", 3}));
    EXPECT_EQ(ds.fieldByName("ID").asInteger(), 3);
    // Fewer values than key fields is allowed: CODLO alone decides here, and ID is left open.
    EXPECT_TRUE(ds.findKey({"0102  "}));
    EXPECT_EQ(ds.fieldByName("ID").asInteger(), 2);
    EXPECT_FALSE(ds.findKey({"0150"}));
    // Goes to the first key at or after the one given. "0150" lies between "0102" and "0203", so
    // the cursor lands on record 4.
    ds.findNearest({"0150"});
    EXPECT_EQ(ds.fieldByName("ID").asInteger(), 4);
}

} // namespace
} // namespace velta
