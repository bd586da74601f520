#include "controls_ui/calendario.h"
#include "controls_ui/date_edit.h"
#include "controls_ui/db_date_edit.h"
#include "platform/dataset/client_dataset.h"
#include "platform/dataset/field.h"
#include "platform/widgets/controles.h"
#include "platform/widgets/edicao.h"
#include "shell/erros.h"

#include <gtest/gtest.h>
#include <QDialog>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace velta {
namespace {

const QDate kHoje(2025, 6, 15);

// A dialog with a date edit, a plain edit to leave it for and a default
// button.
template <class Edit> struct FormData
{
    QDialog dialogo;
    Edit* data = new Edit(&dialogo);
    QLineEdit* outro = new QLineEdit(&dialogo);
    QPushButton* ok = new QPushButton(QStringLiteral("OK"), &dialogo);
    int cliques = 0;

    FormData()
    {
        auto* layout = new QVBoxLayout(&dialogo);
        layout->addWidget(data);
        layout->addWidget(outro);
        layout->addWidget(ok);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, [this] { ++cliques; });
        data->setHoje(kHoje);
        dialogo.show();
        dialogo.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialogo));
        // Each test enters the date edit itself.
        sai();
    }
    void entra()
    {
        data->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
    void digita(const QString& texto)
    {
        entra();
        QTest::keyClicks(data, texto);
    }
    void sai()
    {
        outro->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
};

TEST(TEvDateEdit, LeavingCompletesOrRefusesWhatWasTyped)
{
    const struct
    {
        const char* digitado;
        int pivo;
        const char* texto;
        QDate data;
    } casos[] = {
        {"010224", 0, "01/02/2024", QDate(2024, 2, 1)},
        {"311245", 30, "31/12/1945", QDate(1945, 12, 31)},
        {"311225", 30, "31/12/2025", QDate(2025, 12, 31)},
        {"311245", 0, "31/12/2045", QDate(2045, 12, 31)},
        {"31022024", 0, "29/02/2024", QDate(2024, 2, 29)},
        {"31132023", 0, "31/12/2023", QDate(2023, 12, 31)},
        {"00022023", 0, "15/02/2023", QDate(2023, 2, 15)},
        {"3104", 0, "30/04/2025", QDate(2025, 4, 30)},
    };
    for (const auto& c : casos) {
        FormData<TEvDateEdit> f;
        f.data->setOverCentury(c.pivo);
        int saidas = 0;
        QObject::connect(f.data, &TEvCustomDateEdit::saiu, [&] { ++saidas; });
        f.digita(QString::fromLatin1(c.digitado));
        f.sai();
        EXPECT_EQ(f.data->text(), QString::fromLatin1(c.texto)) << c.digitado;
        EXPECT_EQ(f.data->DateValue(), c.data) << c.digitado;
        EXPECT_EQ(saidas, 1);
    }
}

TEST(TEvDateEdit, WithoutAssumeDefaultAnInvalidDateKeepsTheFocusAndSkipsOnExit)
{
    FormData<TEvDateEdit> f;
    f.data->setAssumeDefault(false);
    int erros = 0;
    int saidas = 0;
    f.data->OnDateError = [&](TEvCustomDateEdit&) { ++erros; };
    QObject::connect(f.data, &TEvCustomDateEdit::saiu, [&] { ++saidas; });
    f.digita(QStringLiteral("31022024"));
    EXPECT_TRUE(f.data->DateEmpty());
    f.sai();
    QCoreApplication::processEvents();
    EXPECT_EQ(erros, 1);
    EXPECT_EQ(saidas, 0);
    EXPECT_TRUE(f.data->hasFocus());
    EXPECT_EQ(f.data->selectedText(), QStringLiteral("31/02/2024"));
}

TEST(TEvDateEdit, BlanksOrZerosLeaveItEmpty)
{
    for (const char* digitado : {"", "00000000"}) {
        FormData<TEvDateEdit> f;
        f.data->setDateValue(QDate(2024, 5, 1));
        f.entra();
        f.data->selectAll();
        QTest::keyClick(f.data, Qt::Key_Delete);
        QTest::keyClicks(f.data, QString::fromLatin1(digitado));
        f.sai();
        EXPECT_TRUE(f.data->DateEmpty()) << digitado;
        EXPECT_EQ(f.data->DateText(), QStringLiteral("00/00/0000"));
        EXPECT_EQ(f.data->text(), QString());
    }
}

TEST(TEvDateEdit, DateTextAndValueAndTheChangeEvent)
{
    FormData<TEvDateEdit> f;
    f.data->setDateText(QStringLiteral("5/3/7"));
    EXPECT_EQ(f.data->DateValue(), QDate(2027, 3, 5));
    EXPECT_EQ(f.data->DateText(), QStringLiteral("05/03/2027"));
    f.data->setDateText(QStringLiteral("5.3.7"));
    EXPECT_TRUE(f.data->DateEmpty());

    f.data->setDateValue(QDate(2024, 2, 1));
    int mudancas = 0;
    QObject::connect(f.data, &TEvCustomDateEdit::alterado, [&] { ++mudancas; });
    f.entra();
    EXPECT_EQ(mudancas, 0);
    // While typing the date is empty until the text forms a valid one.
    f.data->selectAll();
    QTest::keyClicks(f.data, QStringLiteral("0302"));
    EXPECT_TRUE(f.data->DateEmpty());
    QTest::keyClicks(f.data, QStringLiteral("2023"));
    EXPECT_EQ(f.data->DateValue(), QDate(2023, 2, 3));
    EXPECT_GT(mudancas, 0);

    f.data->setCentury(false);
    EXPECT_EQ(f.data->text(), QStringLiteral("03/02/23"));
}

TEST(TEvDateEdit, EnterReachesTheDefaultButtonAndEscTheForm)
{
    FormData<TEvDateEdit> f;
    f.digita(QStringLiteral("01022024"));
    QTest::keyClick(f.data, Qt::Key_Return);
    EXPECT_EQ(f.cliques, 1);
    EXPECT_EQ(f.data->text(), QStringLiteral("01/02/2024"));
    QTest::keyClick(f.data, Qt::Key_Escape);
    EXPECT_FALSE(f.dialogo.isVisible());
    EXPECT_EQ(f.dialogo.result(), QDialog::Rejected);
}

TEST(TEvDateEdit, ThePointTypesTheSeparatorAndCOpensTheCalendar)
{
    FormData<TEvDateEdit> f;
    int aberturas = 0;
    f.data->OnBtnClick = [&](TEvCustomDateEdit&) { ++aberturas; };
    f.entra();
    QTest::keyClicks(f.data, QStringLiteral("c"));
    EXPECT_EQ(aberturas, 1);
    f.data->setEnabledBtn(false);
    QTest::keyClicks(f.data, QStringLiteral("C"));
    EXPECT_EQ(aberturas, 1);
    f.data->setShowButton(true);
    f.data->setEnabledBtn(true);
    QTest::mouseClick(f.data->Button(), Qt::LeftButton);
    EXPECT_EQ(aberturas, 2);
}

TEST(TFrmDateEdCal, StepsByMonthYearAndDecadeAndFollowsTheGrid)
{
    TFrmDateEdCal& cal = TFrmDateEdCal::Instancia();
    cal.DefineDataAtiva(QDate(2024, 2, 29));
    cal.UpDownMonthClick(+1, Qt::ControlModifier);
    EXPECT_EQ(cal.DataAtiva(), QDate(2034, 2, 28));
    cal.UpDownMonthClick(-1, Qt::ShiftModifier);
    EXPECT_EQ(cal.DataAtiva(), QDate(2033, 2, 28));
    cal.DefineDataAtiva(QDate(2024, 3, 31));
    cal.UpDownMonthClick(-1, Qt::NoModifier);
    EXPECT_EQ(cal.DataAtiva(), QDate(2024, 2, 29));
    cal.DefineDataAtiva(QDate(2024, 12, 15));
    cal.UpDownMonthClick(+1, Qt::NoModifier);
    EXPECT_EQ(cal.DataAtiva(), QDate(2025, 1, 15));
    EXPECT_EQ(cal.LblMonth->text(), QStringLiteral("Janeiro/2025"));

    // June 2025 starts on a Sunday; the grid keeps its dates by cell.
    cal.DefineDataAtiva(QDate(2025, 6, 10));
    EXPECT_EQ(cal.DataDaCelula(0, 0), QDate(2025, 6, 1));
    EXPECT_EQ(cal.DataDaCelula(5, 6), QDate(2025, 7, 12));
    EXPECT_EQ(cal.StrGrid->currentRow(), 1);
    EXPECT_EQ(cal.StrGrid->currentColumn(), 2);
    // A grey day of the next month moves the calendar to that month.
    cal.StrGrid->setCurrentCell(5, 1);
    EXPECT_EQ(cal.DataAtiva(), QDate(2025, 7, 7));
    EXPECT_EQ(cal.LblMonth->text(), QStringLiteral("Julho/2025"));
    EXPECT_EQ(cal.DataDaCelula(0, 0), QDate(2025, 6, 29));
}

// Each short day name stands whole in its 25-pixel cell, in the active
// caption's colour (blue here) on the button face.
TEST(TFrmDateEdCal, TheDayNamesStandWholeInTheirCells)
{
    TFrmDateEdCal& cal = TFrmDateEdCal::Instancia();
    QHeaderView* dias = cal.StrGrid->horizontalHeader();
    const QImage imagem = dias->grab().toImage();
    const QColor fundo = dias->palette().color(QPalette::Button);
    ASSERT_EQ(dias->count(), 7);
    for (int c = 0; c < 7; ++c) {
        SCOPED_TRACE(dias->model()->headerData(c, Qt::Horizontal).toString().toStdString());
        const int esquerda = dias->sectionViewportPosition(c);
        const int direita = esquerda + dias->sectionSize(c) - 1;
        QColor tinta = fundo;
        for (int y = 0; y < imagem.height(); ++y) {
            EXPECT_EQ(imagem.pixelColor(esquerda, y), fundo) << "y " << y;
            EXPECT_EQ(imagem.pixelColor(direita, y), fundo) << "y " << y;
            for (int x = esquerda; x <= direita; ++x)
                if (imagem.pixelColor(x, y).lightness() < tinta.lightness())
                    tinta = imagem.pixelColor(x, y);
        }
        EXPECT_LT(tinta.lightness(), fundo.lightness() - 60);
        EXPECT_GT(tinta.blue(), tinta.red() + 40);
    }
}

TEST(TFrmDateEdCal, OpensByTheEditOrAboveAndToTheLeftNearTheEdges)
{
    const QSize edit(100, 21);
    const QSize cal(179, 131);
    const QSize desktop(1000, 700);
    EXPECT_EQ(TFrmDateEdCal::Posicao({200, 100}, edit, cal, desktop), QPoint(198, 118));
    EXPECT_EQ(TFrmDateEdCal::Posicao({900, 100}, edit, cal, desktop), QPoint(819, 118));
    EXPECT_EQ(TFrmDateEdCal::Posicao({200, 650}, edit, cal, desktop), QPoint(198, 517));
}

TEST(TFrmDateEdCal, EnterInTheGridAnswersTheDayAndEscAnswersNothing)
{
    FormData<TEvDateEdit> f;
    f.data->setDateValue(QDate(2024, 3, 31));
    f.entra();
    TFrmDateEdCal& cal = TFrmDateEdCal::Instancia();
    QDate aberta;
    QTimer::singleShot(0, &cal, [&] {
        aberta = cal.DataAtiva();
        cal.UpDownMonthClick(-1, Qt::NoModifier);
        QTest::keyClick(cal.StrGrid, Qt::Key_Right);
        QTest::keyClick(cal.StrGrid, Qt::Key_Return);
    });
    f.data->ShowCalendar();
    EXPECT_EQ(aberta, QDate(2024, 3, 31));
    // 29/02/2024 was a Thursday; one cell right is Friday, 1 March.
    EXPECT_EQ(f.data->DateValue(), QDate(2024, 3, 1));
    EXPECT_EQ(f.data->text(), QStringLiteral("01/03/2024"));
    EXPECT_EQ(f.data->selectedText(), QStringLiteral("01/03/2024"));

    QTimer::singleShot(0, &cal, [&] {
        cal.UpDownMonthClick(+1, Qt::NoModifier);
        QTest::keyClick(cal.StrGrid, Qt::Key_Escape);
    });
    f.data->ShowCalendar();
    EXPECT_EQ(f.data->DateValue(), QDate(2024, 3, 1));
    EXPECT_FALSE(cal.isVisible());
}

// A dataset of one record with a date field.
struct Registro
{
    ClientDataSet ds{QStringLiteral("cdsAgente")};
    Registro()
    {
        ds.declareField(QStringLiteral("DT_POSSE"), FieldType::Date);
        ds.createDataSet();
        ds.appendRecord({QDate(2024, 2, 1)});
    }
    Field& campo() { return ds.fieldByName(QStringLiteral("DT_POSSE")); }
};

TEST(TEvDBDateEdit, ShowsTheFieldAndWritesNullForABlankText)
{
    Registro r;
    FormData<TEvDBDateEdit> f;
    f.data->setDataSource(&r.ds);
    f.data->setDataField(QStringLiteral("DT_POSSE"));
    EXPECT_EQ(f.data->text(), QStringLiteral("01/02/2024"));
    EXPECT_TRUE(f.data->EnabledBtn());
    EXPECT_TRUE(f.data->isReadOnly());

    f.entra();
    f.data->selectAll();
    QTest::keyClick(f.data, Qt::Key_Delete);
    EXPECT_EQ(r.ds.state(), DataSetState::Edit);
    f.sai();
    EXPECT_TRUE(r.campo().isNull());
    r.ds.post();
    EXPECT_TRUE(r.campo().isNull());
    EXPECT_EQ(f.data->text(), QString());
}

TEST(TEvDBDateEdit, APostCompletesTheTypedDateOrStopsSilentlyWithoutAssumeDefault)
{
    for (bool assume : {true, false}) {
        Registro r;
        FormData<TEvDBDateEdit> f;
        f.data->setDataSource(&r.ds);
        f.data->setDataField(QStringLiteral("DT_POSSE"));
        f.data->setAssumeDefault(assume);
        int erros = 0;
        f.data->OnDateError = [&](TEvCustomDateEdit&) { ++erros; };
        f.entra();
        f.data->selectAll();
        QTest::keyClicks(f.data, QStringLiteral("30022024"));
        EXPECT_TRUE(f.data->DateEmpty());
        EXPECT_EQ(r.campo().asDate(), QDate(2024, 2, 1));
        if (assume) {
            r.ds.post();
            EXPECT_EQ(r.campo().asDate(), QDate(2024, 2, 29));
            EXPECT_EQ(erros, 0);
        } else {
            EXPECT_THROW(r.ds.post(), AbortoSemMensagem);
            EXPECT_EQ(r.ds.state(), DataSetState::Edit);
            EXPECT_EQ(r.campo().asDate(), QDate(2024, 2, 1));
            EXPECT_EQ(erros, 1);
            r.ds.cancel();
            EXPECT_EQ(r.campo().asDate(), QDate(2024, 2, 1));
        }
    }
}

TEST(TEvDBDateEdit, EscBringsTheStoredDateBackAndTheFormSeesIt)
{
    Registro r;
    FormData<TEvDBDateEdit> f;
    f.data->setDataSource(&r.ds);
    f.data->setDataField(QStringLiteral("DT_POSSE"));
    f.entra();
    f.data->selectAll();
    QTest::keyClicks(f.data, QStringLiteral("0503"));
    QTest::keyClick(f.data, Qt::Key_Escape);
    EXPECT_EQ(f.data->text(), QStringLiteral("01/02/2024"));
    EXPECT_EQ(f.data->DateValue(), QDate(2024, 2, 1));
    EXPECT_FALSE(f.dialogo.isVisible());
}

TEST(TEvDBDateEdit, WithoutAFieldTheButtonIsOffAndOnABrowsingRecordWithoutAutoEditNoCalendar)
{
    FormData<TEvDBDateEdit> f;
    EXPECT_FALSE(f.data->EnabledBtn());
    EXPECT_EQ(f.data->text(), QString());
    int aberturas = 0;
    f.data->OnBtnClick = [&](TEvCustomDateEdit& e) {
        ++aberturas;
        e.ShowCalendar();
    };
    Registro r;
    f.data->setDataSource(&r.ds);
    f.data->setDataField(QStringLiteral("DT_POSSE"));
    f.data->setAutoEdit(false);
    f.data->ShowCalendar();
    EXPECT_FALSE(TFrmDBDateEdCal::Instancia().isVisible());
}

TEST(TEvDBDateEdit, TheCalendarStaysOpenBesideTheFormAndItsDayPutsTheRecordInEdit)
{
    Registro r;
    FormData<TEvDBDateEdit> f;
    f.data->setDataSource(&r.ds);
    f.data->setDataField(QStringLiteral("DT_POSSE"));
    f.data->setAutoHideCalendar(false);
    f.entra();
    TFrmDBDateEdCal& cal = TFrmDBDateEdCal::Instancia();
    f.data->ShowCalendar();
    ASSERT_TRUE(cal.isVisible());
    EXPECT_EQ(cal.DataAtiva(), QDate(2024, 2, 1));
    cal.UpDownMonthClick(+1, Qt::NoModifier);
    cal.Escolhe();
    EXPECT_FALSE(cal.isVisible());
    EXPECT_EQ(r.ds.state(), DataSetState::Edit);
    EXPECT_EQ(f.data->text(), QStringLiteral("01/03/2024"));
    // The field takes the day when the value is posted.
    EXPECT_EQ(r.campo().asDate(), QDate(2024, 2, 1));
    r.ds.post();
    EXPECT_EQ(r.campo().asDate(), QDate(2024, 3, 1));
}

// The registers show their forms modally: the calendar of a date edit on
// such a form takes the mouse as the form does, and goes with the form.
TEST(TEvDBDateEdit, TheCalendarOfAModalFormTakesTheMouse)
{
    Registro r;
    r.ds.edit();
    auto* form = new QDialog;
    auto* data = new TEvDBDateEdit(form);
    data->setDataSource(&r.ds);
    data->setDataField(QStringLiteral("DT_POSSE"));
    form->setWindowModality(Qt::ApplicationModal);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    TFrmDBDateEdCal* cal = &TFrmDBDateEdCal::Instancia();
    data->ShowCalendar();
    ASSERT_TRUE(cal->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(cal));
    EXPECT_EQ(cal->window()->windowHandle()->transientParent(), form->windowHandle());
    // The first Sunday of February 2024 is the 4th, in the second row.
    QTableWidget* grade = cal->StrGrid;
    const QRect celula = grade->visualRect(grade->model()->index(1, 0));
    const QPoint ponto = grade->viewport()->mapTo(cal, celula.center());
    QTest::mouseDClick(cal->windowHandle(), Qt::LeftButton, {}, ponto);
    EXPECT_EQ(data->text(), QStringLiteral("04/02/2024"));

    const QPointer<TFrmDBDateEdCal> antes(cal);
    data->ShowCalendar();
    delete form;
    EXPECT_TRUE(antes.isNull());
    EXPECT_FALSE(TFrmDBDateEdCal::Instancia().isVisible());
}

TEST(EdicaoComDatas, TheBrowseSwitchKnowsTheDateEditsByTheKindTheyDeclare)
{
    QWidget form;
    auto* data = new TEvDateEdit(&form);
    auto* db = new TEvDBDateEdit(&form);
    auto* guardada = new TEvDateEdit(&form);
    DefineTag(*guardada, 99);
    EXPECT_EQ(TipoControle(*data), QStringLiteral("TEvDateEdit"));
    EXPECT_EQ(TipoControle(*db), QStringLiteral("TEvDBDateEdit"));
    DesabilitaEdicao(form);
    EXPECT_FALSE(data->isEnabled());
    EXPECT_FALSE(db->isEnabled());
    EXPECT_TRUE(guardada->isEnabled());
    EXPECT_EQ(data->palette().color(QPalette::Base), CorDesabilitada());
    HabilitaEdicao(form);
    EXPECT_TRUE(data->isEnabled());
    EXPECT_TRUE(db->isEnabled());
}

} // namespace
} // namespace velta
