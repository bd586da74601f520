/*
 * Exercises the Qt table model that presents a client dataset as rows and columns. The model
 * follows the dataset: appends, sorting, filters, changes made through a clone and closing all
 * show in its counts and texts. Edits go the other way, from a cell through setData into a posted
 * record. Further cases cover notifications held back while controls are disabled, a chosen column
 * list, and a model that lives longer than its dataset.
 */
#include "platform/dataset/table_model.h"
#include "support/registro_qt.h"

#include <gtest/gtest.h>
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTableView>

namespace velta {
namespace {

// Four declared fields, of which INTERNO is hidden, and two records. Only ERRO has a label of its
// own, so the other headers fall back on the field name.
class Grid : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ds.declareField("SEQ", FieldType::Integer);
        FieldDef erro("ERRO", FieldType::String, 20);
        erro.displayLabel = "Erro";
        ds.declareField(erro);
        FieldDef hidden("INTERNO", FieldType::Integer);
        hidden.visible = false;
        ds.declareField(hidden);
        ds.declareField("VALOR", FieldType::Currency);
        ds.createDataSet();
        // Raw currency has four decimals, so 15000 is 1.5 and shows as "1,5".
        ds.appendRecord({1, "primeiro", 9, Currency::fromRaw(15000)});
        ds.appendRecord({2, "segundo", 9, Value()});
    }

    ClientDataSet ds{"cdsXML_Erros"};
};

TEST_F(Grid, ShowsVisibleFieldsWithTheirLabelsAndTexts)
{
    DataSetTableModel model(ds);
    // Qt's tester watches the model's signals and checks that indexes and counts stay consistent;
    // in this mode it logs problems as warnings.
    QAbstractItemModelTester tester(&model,
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Erro");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "VALOR");
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), "1,5");
    EXPECT_EQ(model.data(model.index(1, 2)).toString(), "");
    // Hidden INTERNO takes field position 2, so the third visible column maps to field 3. Code
    // that turns a column into a field has to go through this mapping.
    EXPECT_EQ(model.fieldIndex(2), 3);
}

TEST_F(Grid, FollowsTheDatasetAndItsClones)
{
    DataSetTableModel model(ds);
    QAbstractItemModelTester tester(&model,
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    ds.appendRecord({3, "terceiro"});
    EXPECT_EQ(model.rowCount(), 3);
    ds.setIndexFieldNames("ERRO");
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "primeiro");
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), "terceiro");

    ClientDataSet clone;
    // The clone has its own cursor over the same records, so its delete also removes the row from
    // ds.
    clone.cloneCursor(ds);
    // Earlier steps may already have reset the model, so only the increase from here on counts.
    const int before = static_cast<int>(resets.count());
    clone.first();
    clone.deleteRecord();
    EXPECT_GT(resets.count(), before) << "a change made through a clone reaches the grid";
    EXPECT_EQ(model.rowCount(), 2);

    ds.setFilter("SEQ = 2");
    ds.setFiltered(true);
    EXPECT_EQ(model.rowCount(), 1);
    ds.close();
    // A closed dataset has neither rows nor columns, though the model stays attached.
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
}

TEST_F(Grid, DisabledControlsHoldTheSignalsUntilEnabled)
{
    DataSetTableModel model(ds);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    ds.disableControls();
    // Disabling is counted: two calls need two enables before signals pass again.
    ds.disableControls();
    for (int i = 10; i < 20; ++i)
        ds.appendRecord({i, "lote"});
    ds.enableControls();
    EXPECT_EQ(resets.count(), 0) << "still disabled once";
    ds.enableControls();
    // The ten appends arrive as a single reset, and the rows add up to 2 + 10 = 12.
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model.rowCount(), 12);
}

TEST_F(Grid, EditingACellPostsTheRecordAndARefusedValueChangesNothing)
{
    DataSetTableModel model(ds);
    model.setEditable(true);
    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    // setData does the whole edit and post, so the dataset is back in Browse afterwards.
    EXPECT_TRUE(model.setData(model.index(1, 1), "corrigido"));
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), "corrigido");
    EXPECT_EQ(ds.state(), DataSetState::Browse);
    // SEQ is an integer field and cannot take this text. The refused edit must also be undone, or
    // the dataset would stay in edit state with the grid showing a value that was never posted.
    EXPECT_FALSE(model.setData(model.index(0, 0), "não é número"));
    EXPECT_EQ(model.lastError(), "'não é número' is not a valid integer value");
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "1");
    EXPECT_EQ(ds.state(), DataSetState::Browse);
}

// A cell typed in a grid: what the post sets off (a save that reads the
// dataset again, a record more) reaches the grid only once the cell's
// editor is closed, which Qt would otherwise find gone ("closeEditor
// called with an editor that does not belong to this view").
TEST_F(Grid, ACellTypedInAViewClosesItsEditorBeforeTheGridIsReadAgain)
{
    DataSetTableModel model(ds);
    model.setEditable(true);
    QTableView view;
    view.setModel(&model);
    view.show();
    const auto digita = [&](int linha, const QString& texto) {
        test::DigitaNaCelula(view, model.index(linha, 1), texto);
    };

    // Created before the first cell is typed so that its linhas, checked at the end, cover both
    // edits.
    test::RegistroQt registro;
    // Merging the change log inside the handler alters the dataset while the cell's editor is
    // still closing.
    ds.afterPost = [](ClientDataSet& d) { d.mergeChangeLog(); };
    digita(1, "corrigido");
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), "corrigido");

    ds.afterPost = [](ClientDataSet& d) {
        // The handler removes itself first, because appending a record posts as well and would
        // call it again without end.
        d.afterPost = {};
        d.appendRecord({3, "terceiro"});
    };
    digita(0, "outro");
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "outro");
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), "terceiro");
    EXPECT_TRUE(registro.linhas.isEmpty()) << registro.linhas.join('\n').toStdString();
}

// The columns a grid lists: in its order, with its titles where given,
// through every time the dataset is closed and opened again.
TEST_F(Grid, ListedColumnsStayInTheirOrderWhenTheDatasetIsReadAgain)
{
    DataSetTableModel model(ds);
    QAbstractItemModelTester tester(&model,
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    // SEQ is listed without a title and keeps its own label.
    model.setColumns({{"VALOR", "Valor"}, {"SEQ"}, {"NAO_EXISTE"}, {"INTERNO", "Oculto"}});
    const auto titulos = [&] {
        QStringList t;
        for (int c = 0; c < model.columnCount(); ++c)
            t << model.headerData(c, Qt::Horizontal).toString();
        return t;
    };
    EXPECT_EQ(titulos(), (QStringList{"Valor", "SEQ", "Oculto"}))
        << "a listed field shows even when hidden, a missing one is left out";
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "1,5");
    // The packet has to be taken while the dataset is open; loading it later opens the dataset
    // again with the same fields.
    const QByteArray pacote = ds.saveToBytes();
    ds.close();
    // No columns show while closed, but the model keeps the list and applies it again on the next
    // load.
    EXPECT_EQ(model.columnCount(), 0);
    ds.loadFromBytes(pacote, "grade.xml");
    EXPECT_EQ(titulos(), (QStringList{"Valor", "SEQ", "Oculto"}));
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), "2");
}

TEST(GridLifetime, ModelOutlivingItsDatasetShowsNothing)
{
    // Held by pointer so that the dataset can be destroyed while the model still exists.
    auto ds = std::make_unique<ClientDataSet>();
    ds->declareField("A", FieldType::Integer);
    ds->createDataSet();
    ds->appendRecord({1});
    DataSetTableModel model(*ds);
    EXPECT_EQ(model.rowCount(), 1);
    ds.reset();
    // The model lets go of the dataset when it is destroyed; a pointer kept here would dangle on
    // the next call from a view.
    EXPECT_EQ(model.dataSet(), nullptr);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
}

} // namespace
} // namespace velta
