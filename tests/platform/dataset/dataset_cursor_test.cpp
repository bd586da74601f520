/*
 * Exercises ClientDataSet as an in-memory cursor: moving, editing, the change log, hooks,
 * calculated fields, bookmarks, unique keys, clones and observer notices. Many tests create a
 * four-field table with build() and fill it with add(), which leaves the cursor on the record just
 * posted. codes() then walks from first() to eof() and returns the order seen, so it also moves
 * the cursor; a test that cares about position has to read it before that walk or move again after
 * it. Error tests compare whole message texts, so a reworded message fails here even when the
 * right exception type is thrown.
 */
#include "platform/dataset/client_dataset.h"

#include <gtest/gtest.h>

namespace velta {
namespace {

// A small local dataset: code, name, amount, date.
void build(ClientDataSet& ds)
{
    // The last argument makes CODIGO required: posting a record where it is null fails, and the
    // error tests depend on that. A test that appends without add() must therefore fill CODIGO, in
    // code or in onNewRecord, before its post can succeed.
    ds.declareField("CODIGO", FieldType::Integer, 0, true);
    ds.declareField("NOME", FieldType::String, 10);
    ds.declareField("VALOR", FieldType::Currency);
    ds.declareField("DATA", FieldType::Date);
    ds.createDataSet();
}

// Appends one complete record and posts it, so the dataset is out of insert mode on return. VALOR
// and DATA stay null, and NOME holds at most 10 characters.
void add(ClientDataSet& ds, int code, const QString& name)
{
    ds.append();
    ds.fieldByName("CODIGO").setValue(code);
    ds.fieldByName("NOME").setValue(name);
    ds.post();
}

// Returns the codes in cursor order, or an empty vector when there are no records, since eof() is
// then true straight after first(). The cursor is left at the end.
std::vector<int> codes(ClientDataSet& ds)
{
    std::vector<int> out;
    ds.first();
    while (!ds.eof()) {
        // The field was declared as CODIGO, so each walk also depends on name lookup ignoring
        // case.
        out.push_back(ds.fieldByName("codigo").asInteger());
        ds.next();
    }
    return out;
}

TEST(ClientDataSetCursor, WalksRecordsAndReportsEnds)
{
    ClientDataSet ds("cdsTeste");
    build(ds);
    // An open dataset without records is at both ends at once and reports record number 0; real
    // records are numbered from 1.
    EXPECT_TRUE(ds.isEmpty());
    EXPECT_TRUE(ds.eof());
    EXPECT_TRUE(ds.bof());
    EXPECT_EQ(ds.recNo(), 0);
    for (int c : {1, 2, 3})
        add(ds, c, QStringLiteral("N%1").arg(c));
    EXPECT_EQ(ds.recordCount(), 3);
    EXPECT_EQ(codes(ds), (std::vector<int>{1, 2, 3}));
    // last() raises eof while the cursor still stands on record 3. That is why the prior() below
    // reaches code 2 and not code 3.
    ds.last();
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ds.recNo(), 3);
    ds.prior();
    EXPECT_EQ(ds.fieldByName("CODIGO").asInteger(), 2);
    ds.setRecNo(1);
    EXPECT_EQ(ds.fieldByName("CODIGO").asInteger(), 1);
    // Already on the first record, prior() has nowhere to go: bof becomes true and code 1 stays
    // readable.
    ds.prior();
    EXPECT_TRUE(ds.bof());
    EXPECT_EQ(ds.fieldByName("CODIGO").asInteger(), 1);
}

TEST(ClientDataSetCursor, InsertGoesBeforeTheCurrentRecordAndDeleteMovesToTheNext)
{
    ClientDataSet ds;
    build(ds);
    add(ds, 1, "A");
    add(ds, 3, "C");
    // first() and next() put the cursor on code 3, the second record. insert() opens the new
    // record in front of it, giving 1, 2, 3; an append would have given 1, 3, 2.
    ds.first();
    ds.next();
    ds.insert();
    ds.fieldByName("CODIGO").setValue(2);
    ds.post();
    EXPECT_EQ(codes(ds), (std::vector<int>{1, 2, 3}));
    // codes() left the cursor at the end, so the record to delete is chosen again by number.
    // Removing code 2 lets its follower, code 3, become current.
    ds.setRecNo(2);
    ds.deleteRecord();
    EXPECT_EQ(ds.fieldByName("CODIGO").asInteger(), 3);
    EXPECT_EQ(codes(ds), (std::vector<int>{1, 3}));
    ds.last();
    // The last record has no follower, so after the delete the cursor falls back to the one before
    // it, code 1.
    ds.deleteRecord();
    EXPECT_EQ(ds.fieldByName("CODIGO").asInteger(), 1);
}

TEST(ClientDataSetCursor, ErrorsCarryThePlatformTextsTheTranslatorKnows)
{
    ClientDataSet ds("cdsTeste");
    // Must run before build(), while the dataset is still closed. The inner catch compares the
    // text and rethrows, because EXPECT_THROW has to see the exception leave the block to check
    // its type.
    EXPECT_THROW(
        {
            try {
                ds.first();
            } catch (const DataSetError& e) {
                EXPECT_EQ(e.message(), "Cannot perform this operation on a closed dataset");
                throw;
            }
        },
        DataSetError);
    build(ds);
    // Returns the text of the DataSetError that f throws. When nothing is thrown the placeholder
    // text comes back, so the comparison fails visibly; any other exception type passes through.
    // The return type is deduced, so both returns must yield the same string type.
    const auto messageOf = [](auto&& f) {
        try {
            f();
        } catch (const DataSetError& e) {
            return e.message();
        }
        return QStringLiteral("(no error)");
    };
    EXPECT_EQ(messageOf([&] { ds.fieldByName("NADA"); }), "cdsTeste: Field 'NADA' not found");
    // Has to precede the first add(), since the message is about a dataset with no records.
    EXPECT_EQ(messageOf([&] { ds.deleteRecord(); }),
              "Cannot perform this operation on an empty dataset");
    add(ds, 1, "A");
    EXPECT_EQ(messageOf([&] { ds.fieldByName("NOME").setValue("B"); }),
              "Dataset not in edit or insert mode");
    // The dataset stays in insert mode from here to cancel(). The refused post does not end it, so
    // the setValue calls that follow reach the conversion of the text instead of failing with the
    // message about edit mode.
    ds.append();
    EXPECT_EQ(messageOf([&] { ds.post(); }), "Field 'CODIGO' must have a value");
    EXPECT_EQ(messageOf([&] { ds.fieldByName("CODIGO").setValue("abc"); }),
              "'abc' is not a valid integer value");
    EXPECT_EQ(messageOf([&] { ds.fieldByName("VALOR").setValue("1x"); }),
              "'1x' is not a valid floating point value");
    // The text has the right day, month, year form but names no calendar day, so checking the
    // pattern alone would not be enough.
    EXPECT_EQ(messageOf([&] { ds.fieldByName("DATA").setValue("31/02/2023"); }),
              "'31/02/2023' is not a valid date");
    // Throws the pending record away, which brings the count back to the one record that add()
    // posted.
    ds.cancel();
    EXPECT_EQ(ds.recordCount(), 1);
}

TEST(ClientDataSetCursor, ValuesConvertToTheFieldTypeAndReadBackInTheSuitesForms)
{
    ClientDataSet ds;
    ds.declareField("I", FieldType::SmallInt);
    ds.declareField("S", FieldType::String, 5);
    ds.declareField("C", FieldType::Currency);
    ds.declareField("D", FieldType::Date);
    ds.declareField("T", FieldType::DateTime);
    ds.declareField("F", FieldType::Double);
    ds.declareField("B", FieldType::Boolean);
    ds.createDataSet();
    ds.append();
    ds.fieldByName("I").setValue("42");
    ds.fieldByName("S").setValue("Conciliação");
    // Currency keeps four decimals as a whole number of ten-thousandths: 1234,5678 is stored as
    // raw 12345678. The comma is the decimal separator both when text is read and when it is
    // written.
    ds.fieldByName("C").setValue("1234,5678");
    ds.fieldByName("D").setValue("05/03/2023");
    ds.fieldByName("T").setValue(QDateTime(QDate(2023, 3, 5), QTime(14, 30, 1)));
    ds.fieldByName("F").setValue(2.5);
    ds.fieldByName("B").setValue(true);
    ds.post();
    EXPECT_EQ(ds.fieldByName("I").asInteger(), 42);
    EXPECT_EQ(ds.fieldByName("S").asString(), "Conci") << "text is cut to the field's size";
    EXPECT_EQ(ds.fieldByName("C").asCurrency(), Currency::fromRaw(12345678));
    EXPECT_EQ(ds.fieldByName("C").asString(), "1234,5678");
    EXPECT_EQ(ds.fieldByName("D").asString(), "05/03/2023");
    EXPECT_EQ(ds.fieldByName("D").asDate(), QDate(2023, 3, 5));
    EXPECT_EQ(ds.fieldByName("T").asString(), "05/03/2023 14:30:01");
    EXPECT_EQ(ds.fieldByName("F").asString(), "2,5");
    EXPECT_EQ(ds.fieldByName("B").asString(), "True");

    ds.edit();
    // 40000 is above the SmallInt limit of 32767. The refusal leaves the dataset in edit mode, so
    // the next assignment still works.
    EXPECT_THROW(ds.fieldByName("I").setValue(40000), DataSetError);
    ds.fieldByName("I").setValue("");
    EXPECT_TRUE(ds.fieldByName("I").isNull()) << "empty text clears a number";
    // A null reads as 0 through asInteger(), so only isNull() can tell a cleared number from a
    // stored zero.
    EXPECT_EQ(ds.fieldByName("I").asInteger(), 0);
    ds.post();
}

TEST(ClientDataSetCursor, RangeErrorNamesFieldAndBounds)
{
    ClientDataSet ds;
    ds.declareField("PercConsumo", FieldType::SmallInt);
    ds.createDataSet();
    ds.append();
    try {
        ds.fieldByName("PercConsumo").setValue(70000);
        // Reached only if 70000 was accepted. The try block is used because the text is compared
        // too, and it must name the field as declared along with both bounds.
        FAIL();
    } catch (const DataSetError& e) {
        EXPECT_EQ(e.message(), "70000 is not a valid value for field 'PercConsumo'. The allowed "
                               "range is -32768 to 32767");
    }
}

TEST(ClientDataSetCursor, ChangeLogKeepsOriginalsUndoesAndMerges)
{
    ClientDataSet ds;
    build(ds);
    add(ds, 1, "A");
    add(ds, 2, "B");
    // Makes the two added records the baseline. Without the merge they would count as pending
    // inserts, and oldValue() below could not be checked against "A" as the merged value.
    ds.mergeChangeLog();
    EXPECT_EQ(ds.changeCount(), 0);

    ds.first();
    ds.edit();
    ds.fieldByName("NOME").setValue("A2");
    ds.post();
    // A second edit of the same record. It adds a step that can be undone, but the record still
    // counts as one change, and oldValue() still goes back to the merged "A" rather than "A2".
    ds.edit();
    ds.fieldByName("NOME").setValue("A3");
    ds.post();
    EXPECT_EQ(ds.updateStatus(), RowState::Modified);
    EXPECT_EQ(ds.fieldByName("NOME").oldValue().toString(), "A") << "the value at the last merge";
    add(ds, 3, "C");
    ds.first();
    ds.next();
    ds.deleteRecord();
    // One change each for the edited record 1, the inserted record 3 and the deleted record 2,
    // although four operations were made.
    EXPECT_EQ(ds.changeCount(), 3);
    EXPECT_EQ(codes(ds), (std::vector<int>{1, 3}));

    // Undo runs backwards one step at a time: first the delete of 2, then the insert of 3, then
    // the edit from "A2" to "A3". Record 1 still differs from its merged value after that, so one
    // change remains.
    EXPECT_TRUE(ds.undoLastChange(true));
    EXPECT_EQ(codes(ds), (std::vector<int>{1, 2, 3})) << "the delete is undone in place";
    EXPECT_TRUE(ds.undoLastChange(true));
    EXPECT_EQ(codes(ds), (std::vector<int>{1, 2}));
    // The undo also brings the cursor to the record it restores: codes() had left it at the end,
    // yet the next line reads record 1.
    EXPECT_TRUE(ds.undoLastChange(true));
    EXPECT_EQ(ds.fieldByName("NOME").asString(), "A2");
    EXPECT_EQ(ds.changeCount(), 1);

    // Goes back to the state at the last merge in one step, so NOME becomes "A", not the
    // intermediate "A2". With the log empty, a further undo returns false instead of throwing.
    ds.cancelUpdates();
    EXPECT_EQ(ds.changeCount(), 0);
    ds.first();
    EXPECT_EQ(ds.fieldByName("NOME").asString(), "A");
    EXPECT_FALSE(ds.undoLastChange(false));
}

TEST(ClientDataSetCursor, PostingAnUnchangedEditLeavesTheLogAlone)
{
    ClientDataSet ds;
    build(ds);
    add(ds, 1, "A");
    // Clears the pending insert made by add(), which would otherwise make the count 1 whatever the
    // edit did.
    ds.mergeChangeLog();
    ds.edit();
    ds.fieldByName("NOME").setValue("A");
    ds.post();
    EXPECT_EQ(ds.changeCount(), 0);
}

TEST(ClientDataSetCursor, WithoutLogChangesEditsLeaveNoTrace)
{
    ClientDataSet ds;
    build(ds);
    // Has to come before the first add(), or those inserts would already be in the log.
    ds.setLogChanges(false);
    add(ds, 1, "A");
    add(ds, 2, "B");
    ds.first();
    ds.deleteRecord();
    EXPECT_EQ(ds.changeCount(), 0);
    EXPECT_EQ(codes(ds), (std::vector<int>{2}));
}

TEST(ClientDataSetCursor, EventsRunInTheSuitesOrder)
{
    ClientDataSet ds;
    build(ds);
    QStringList seen;
    ds.beforeInsert = [&](ClientDataSet&) { seen << "beforeInsert"; };
    ds.onNewRecord = [&](ClientDataSet& d) {
        seen << "newRecord";
        // CODIGO is required, so giving it here lets the post below succeed although the calling
        // code fills just NOME.
        d.fieldByName("CODIGO").setValue(0);
    };
    ds.afterInsert = [&](ClientDataSet&) { seen << "afterInsert"; };
    ds.beforePost = [&](ClientDataSet&) { seen << "beforePost"; };
    ds.afterPost = [&](ClientDataSet&) { seen << "afterPost"; };
    // Connected to prove an absence: appending and posting this record must not report a scroll,
    // so the expected list has no such entry.
    ds.afterScroll = [&](ClientDataSet&) { seen << "afterScroll"; };
    ds.append();
    EXPECT_FALSE(ds.modified()) << "defaults of a new record do not count as a change";
    EXPECT_EQ(ds.fieldByName("CODIGO").asInteger(), 0);
    ds.fieldByName("NOME").setValue("X");
    ds.post();
    EXPECT_EQ(seen,
              QStringList({"beforeInsert", "newRecord", "afterInsert", "beforePost", "afterPost"}));
}

TEST(ClientDataSetCursor, NavigatingAwayFromAnUntouchedNewRecordDropsIt)
{
    ClientDataSet ds;
    build(ds);
    add(ds, 1, "A");
    ds.append();
    // The untouched record has no CODIGO, so trying to post it would throw. first() discards it
    // quietly and the count stays at 1.
    ds.first();
    EXPECT_EQ(ds.recordCount(), 1);
}

TEST(ClientDataSetCursor, PostErrorHookSeesTheErrorAndPostFails)
{
    ClientDataSet ds;
    build(ds);
    QString seen;
    // The hook returns normally and the exception still reaches the caller of post(): it can
    // observe the error, but returning does not swallow it.
    ds.onPostError = [&](ClientDataSet&, const DataSetError& e) { seen = e.message(); };
    ds.append();
    EXPECT_THROW(ds.post(), DataSetError);
    EXPECT_EQ(seen, "Field 'CODIGO' must have a value");
    EXPECT_EQ(ds.state(), DataSetState::Insert) << "the record stays for the user to fix";
}

TEST(ClientDataSetCursor, CalculatedFieldsFollowTheirSources)
{
    ClientDataSet ds;
    ds.declareField("SOLUCAO", FieldType::Memo);
    FieldDef resumo("RESUMO", FieldType::String, 5);
    resumo.kind = FieldKind::InternalCalc;
    ds.declareField(resumo);
    // Runs in calc mode, where a calculated field may be written; the same assignment from
    // ordinary edit mode is refused further down. Here "abcdefgh" becomes "abcde", which also fits
    // the field's size of 5.
    ds.onCalcFields = [](ClientDataSet& d) {
        d.fieldByName("RESUMO").setValue(d.fieldByName("SOLUCAO").asString().left(5));
    };
    ds.createDataSet();
    ds.append();
    ds.fieldByName("SOLUCAO").setValue("abcdefgh");
    ds.post();
    EXPECT_EQ(ds.fieldByName("RESUMO").asString(), "abcde");
    ds.edit();
    EXPECT_THROW(ds.fieldByName("RESUMO").setValue("x"), DataSetError) << "outside calc mode";
    ds.cancel();
}

TEST(ClientDataSetCursor, BookmarksSurviveReorderingAndFailOnceTheRecordIsGone)
{
    ClientDataSet ds;
    build(ds);
    add(ds, 2, "B");
    add(ds, 1, "A");
    // Taken on code 1, the record added last. The index then moves it from second to first place,
    // and last() moves the cursor to code 2, so gotoBookmark() has a real move to make.
    const Bookmark b = ds.bookmark();
    ds.setIndexFieldNames("CODIGO");
    ds.last();
    ds.gotoBookmark(b);
    EXPECT_EQ(ds.fieldByName("CODIGO").asInteger(), 1);
    ds.deleteRecord();
    EXPECT_FALSE(ds.bookmarkValid(b));
    EXPECT_THROW(ds.gotoBookmark(b), DataSetError);
}

TEST(ClientDataSetCursor, UniqueIndexRefusesADuplicateKey)
{
    ClientDataSet ds;
    build(ds);
    IndexDef pk;
    pk.name = "PK";
    pk.fields = {"CODIGO"};
    pk.unique = true;
    // The index is added but not made active, so uniqueness is enforced at post time whatever
    // order the cursor uses.
    ds.addIndex(pk);
    add(ds, 1, "A");
    ds.append();
    ds.fieldByName("CODIGO").setValue(1);
    try {
        ds.post();
        FAIL();
    } catch (const DataSetError& e) {
        EXPECT_EQ(e.message(), "Key violation");
    }
    // The refused post leaves the duplicate pending. Cancelling it returns the cursor to the
    // posted record, which edit() then opens.
    ds.cancel();
    ds.edit();
    ds.fieldByName("NOME").setValue("A2");
    EXPECT_NO_THROW(ds.post()) << "a record does not clash with itself";
}

TEST(ClientDataSetCursor, CloseDropsTheRecordsButAClonesKeepsThem)
{
    ClientDataSet ds;
    build(ds);
    add(ds, 1, "A");
    add(ds, 2, "B");
    ClientDataSet clone;
    // The clone has to be made while the source is open. Both cursors then share the records, so
    // closing the source ends its own access but leaves them readable through the clone.
    clone.cloneCursor(ds);
    ds.close();
    EXPECT_FALSE(ds.active());
    EXPECT_EQ(clone.recordCount(), 2);
    EXPECT_EQ(codes(clone), (std::vector<int>{1, 2}));
}

// What a bound control hears: every field change with the field's value at
// that moment, and the other notices by kind.
class Ouvinte : public DataSetObserver
{
public:
    void dataSetChanged(ClientDataSet&, DataSetChange change, int) override
    {
        mudancas.push_back(change);
    }
    // Reads the field inside the notice, so the text shows the value at that moment. A null gives
    // empty text, as in "CPF=".
    void fieldChanged(ClientDataSet& ds, int field) override
    {
        campos.push_back(ds.field(field).fieldName() + "=" + ds.field(field).asString());
    }

    std::vector<DataSetChange> mudancas;
    std::vector<QString> campos;
};

TEST(ClientDataSetCursor, EveryValueSetReachesTheObserversWithItsField)
{
    ClientDataSet ds;
    ds.declareField("CPF", FieldType::String, 15);
    FieldDef resumo("RESUMO", FieldType::String, 3);
    resumo.kind = FieldKind::InternalCalc;
    ds.declareField(resumo);
    ds.onCalcFields = [](ClientDataSet& d) {
        d.fieldByName("RESUMO").setValue(d.fieldByName("CPF").asString().left(3));
    };
    ds.createDataSet();
    // Gives a value for CPF alone; RESUMO is filled by the hook. The observer is added afterwards,
    // so it hears nothing of this append.
    ds.appendRecord({"111.444.777-35"});
    Ouvinte ouvinte;
    ds.addObserver(&ouvinte);

    ds.edit();
    ds.fieldByName("CPF").clear();
    EXPECT_EQ(ouvinte.campos, (std::vector<QString>{"CPF=", "RESUMO="}))
        << "a value set by code is told, and the calculated field with it";
    ouvinte.campos.clear();
    ds.fieldByName("CPF").setValue("529.982.247-25");
    // The order matters as well: the field that was set is told first, then the calculated field
    // that depends on it.
    EXPECT_EQ(ouvinte.campos, (std::vector<QString>{"CPF=529.982.247-25", "RESUMO=529"}));
    ds.post();

    // While the controls are disabled nothing is told field by field: the
    // views read everything again once they are enabled.
    ouvinte.campos.clear();
    ouvinte.mudancas.clear();
    ds.disableControls();
    ds.edit();
    ds.fieldByName("CPF").setValue("1");
    ds.cancel();
    EXPECT_TRUE(ouvinte.campos.empty());
    ds.enableControls();
    // The edit, the assignment and the cancel made while disabled all collapse into one Reset,
    // sent when the controls are enabled again.
    EXPECT_EQ(ouvinte.mudancas, (std::vector<DataSetChange>{DataSetChange::Reset}));
    // Locals are destroyed in reverse order, so the observer goes before the dataset. Since it was
    // registered by address, it is taken off the list first.
    ds.removeObserver(&ouvinte);
}

} // namespace
} // namespace velta
