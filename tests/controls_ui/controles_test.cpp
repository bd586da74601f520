/*
 * Exercises the visual components by driving real Qt widgets and reading back focus, palettes,
 * frame widths and single pixels. The style tests follow one path: restore the shared named
 * palette, give the style to a widget and its children, render into a picture, then compare pixels
 * with palette entries or mixes of them. The focus and number-check tests move the keyboard focus
 * around a small active window instead. Palette and highlighted control are reached without an
 * object, so they are state common to the tests, and a test that changes a colour restores it.
 * Sizes and positions are set by hand so that the pixel coordinates can be worked out.
 */
#include "controls_ui/associacao_check.h"
#include "controls_ui/check_box.h"
#include "controls_ui/criptografa_componente.h"
#include "controls_ui/focus_color.h"
#include "controls_ui/xp_style.h"
#include "platform/dataset/client_dataset.h"
#include "platform/dataset/table_model.h"
#include "platform/widgets/controles.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QStyleOptionMenuItem>
#include <QTabBar>
#include <QTableView>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace velta {
namespace {

// A window with the controls the focus tests move between.
struct Tela
{
    // The dialog is declared first because the controls below take its address as parent while
    // they are being initialised. It owns them, so a test may delete one early and Qt takes it off
    // the parent's list.
    QDialog janela;
    QLineEdit* edit = new QLineEdit(&janela);
    QLineEdit* guardado = new QLineEdit(&janela);
    QPlainTextEdit* memo = new QPlainTextEdit(&janela);
    QTreeView* arvore = new QTreeView(&janela);
    QPushButton* botao = new QPushButton(QStringLiteral("OK"), &janela);

    // Focus changes reach a control only in an active window, hence the wait at the end. The check
    // there is an EXPECT because the ASSERT macros return from the function and cannot be used in
    // a constructor. Tag 99 marks the one edit that the focus test asks the component to skip.
    Tela()
    {
        auto* layout = new QVBoxLayout(&janela);
        for (QWidget* w : std::initializer_list<QWidget*>{edit, guardado, memo, arvore, botao})
            layout->addWidget(w);
        DefineTag(*guardado, 99);
        janela.show();
        janela.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&janela));
    }
    // Events are processed after the focus moves, so anything the components post in answer has
    // run before the next check.
    static void foca(QWidget* w)
    {
        w->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
    static QColor fundo(const QWidget* w) { return w->palette().color(QPalette::Base); }
};

// The focus starts on the button, which is no entry control, so the edit's own colour can be read
// before anything highlights it. From then on each step depends on the one before: entering a
// control must also restore the one that was left.
TEST(TEvFocusColor, HighlightsTheFocusedEntryControlAndGivesTheLastOneItsColourBack)
{
    Tela t;
    Tela::foca(t.botao);
    const QColor original = Tela::fundo(t.edit);
    TEvFocusColor cor;
    cor.setColor(TEvFocusColor::clMoneyGreen());
    cor.setChangeFont(false);
    cor.setSkipTag(99);

    Tela::foca(t.edit);
    EXPECT_EQ(Tela::fundo(t.edit), TEvFocusColor::clMoneyGreen());
    EXPECT_EQ(TEvFocusColor::Destacado(), t.edit);
    Tela::foca(t.memo);
    EXPECT_EQ(Tela::fundo(t.edit), original);
    EXPECT_EQ(Tela::fundo(t.memo), TEvFocusColor::clMoneyGreen());
    // Tag 99 keeps its colour; the one before is still restored.
    Tela::foca(t.guardado);
    EXPECT_EQ(Tela::fundo(t.memo), original);
    EXPECT_EQ(Tela::fundo(t.guardado), original);
    EXPECT_EQ(TEvFocusColor::Destacado(), nullptr);
    // A button is no entry control; a tree only when asked for.
    Tela::foca(t.botao);
    EXPECT_EQ(TEvFocusColor::Destacado(), nullptr);
    Tela::foca(t.arvore);
    EXPECT_EQ(TEvFocusColor::Destacado(), nullptr);
    // The tree already has the focus and setting it again would raise no focus change. The new
    // option is therefore tried by going to the button and back.
    cor.setControls(cor.Controls() | TEvFocusControl::fcTreeView);
    Tela::foca(t.botao);
    Tela::foca(t.arvore);
    EXPECT_EQ(TEvFocusColor::Destacado(), t.arvore);

    // A new colour repaints the highlighted control at once.
    Tela::foca(t.edit);
    // The colour given back when the edit is left must be the one it had before the first
    // highlight. If the component saved the colour again at this change, it would restore green
    // instead of the original.
    cor.setColor(Qt::yellow);
    EXPECT_EQ(Tela::fundo(t.edit), QColor(Qt::yellow));
    Tela::foca(t.botao);
    EXPECT_EQ(Tela::fundo(t.edit), original);
}

TEST(TEvFocusColor, TheChangeHandlerMayRefuseAndAFreedControlIsForgotten)
{
    Tela t;
    Tela::foca(t.botao);
    TEvFocusColor cor;
    // The handler answers through its bool reference: false for the edit, true for the others.
    // Refusing leaves nothing highlighted, while the next control still takes the colour as usual.
    cor.OnChangeControl = [&](TEvFocusColor&, QWidget& novo, bool& muda) {
        muda = &novo != t.edit;
    };
    Tela::foca(t.edit);
    EXPECT_EQ(TEvFocusColor::Destacado(), nullptr);
    Tela::foca(t.memo);
    EXPECT_EQ(TEvFocusColor::Destacado(), t.memo);
    // The memo is highlighted when it is destroyed, so the component must drop its pointer at
    // once. The focus change after it has no check of its own: it makes the component restore the
    // previous control when that control no longer exists.
    delete t.memo;
    EXPECT_EQ(TEvFocusColor::Destacado(), nullptr);
    Tela::foca(t.edit);
}

// The named colours are shared, so the test restores them before reading the defaults and again
// after changing one; otherwise the later drawing tests would start from a red edit border.
TEST(TEvXPStyle, ThePaletteByNameAndItsPrimitives)
{
    RestauraCoresXP();
    EXPECT_EQ(NomesCoresXP().size(), 30);
    EXPECT_EQ(CorXP(QStringLiteral("clEditBorder")), QColor(0x75, 0x9D, 0xC3));
    EXPECT_EQ(CorXP(QStringLiteral("clGridHeaderSelected")), QColor(0xE5, 0x97, 0x00));
    // Writing an unknown name does not create an entry, and reading it gives an invalid QColor.
    // The count of 30 names therefore holds for writes as well.
    ChangeColor(QStringLiteral("clNaoExiste"), Qt::red);
    EXPECT_FALSE(CorXP(QStringLiteral("clNaoExiste")).isValid());
    ChangeColor(QStringLiteral("clEditBorder"), Qt::red);
    EXPECT_EQ(CorXP(QStringLiteral("clEditBorder")), QColor(Qt::red));
    RestauraCoresXP();
    // Per channel, truncated toward zero.
    EXPECT_EQ(Mix(QColor(0, 100, 255), QColor(255, 0, 0), 33), QColor(84, 67, 171));
    // The last argument is the percentage of the second colour, and what gets truncated is the
    // share of the difference. From 255 to 0 at 33 per cent that is 255 + trunc(-84.15) = 171,
    // where truncating the final 170.85 would give 170. Here it is 10 + trunc(9.9) = 19.
    EXPECT_EQ(Mix(QColor(10, 10, 10), QColor(20, 20, 20), 99), QColor(19, 19, 19));
}

// A widget that was never shown has not been polished, so its style is applied here before the
// size is taken. The magenta ground makes unpainted pixels stand out, and the 32-bit opaque format
// keeps colours exact for comparison. Children are rendered too, so drawing a whole view also
// shows what its parts paint over its frame.
QImage desenha(QWidget& w)
{
    w.ensurePolished();
    QImage imagem(w.size(), QImage::Format_RGB32);
    imagem.fill(Qt::magenta);
    w.render(&imagem);
    return imagem;
}

TEST(TEvXPStyle, EditsTakeTheFlatBorderUnlessTaggedToBeSkipped)
{
    RestauraCoresXP();
    // setStyle does not take ownership, so the style is declared before the widgets and is
    // destroyed after them. The other style tests keep the same order.
    TEvXPStyle estilo;
    estilo.setSkipTag(99);
    QWidget janela;
    auto* edit = new QLineEdit(&janela);
    auto* painel = new QWidget(&janela);
    auto* guardado = new QLineEdit(painel);
    DefineTag(*painel, 99);
    // Qt does not hand a widget's style on to its children, so each one gets it explicitly. The
    // inner edit carries no tag itself: it is skipped because its parent panel has tag 99.
    for (QWidget* w : std::initializer_list<QWidget*>{&janela, edit, painel, guardado})
        w->setStyle(&estilo);
    edit->resize(120, 22);
    guardado->resize(120, 22);
    const QColor borda = CorXP(QStringLiteral("clEditBorder"));
    EXPECT_EQ(desenha(*edit).pixelColor(60, 0), borda);
    EXPECT_NE(desenha(*guardado).pixelColor(60, 0), borda);
    // The style was already in use when the colour changed, so the second drawing shows that the
    // palette is read at painting time and not copied when the style is made.
    ChangeColor(QStringLiteral("clEditBorder"), QColor(10, 200, 30));
    EXPECT_EQ(desenha(*edit).pixelColor(60, 0), QColor(10, 200, 30));
    RestauraCoresXP();
    estilo.setActive(false);
    EXPECT_NE(desenha(*edit).pixelColor(60, 0), borda);
}

// Rows 0 and 25 are the first and last of the 26-pixel button, so both must be border.
TEST(TEvXPStyle, ButtonsAndCheckBoxesWearThePaletteAndPopupItemsGrow)
{
    RestauraCoresXP();
    TEvXPStyle estilo;
    QPushButton botao(QStringLiteral("Gravar"));
    botao.setStyle(&estilo);
    botao.resize(90, 26);
    const QImage b = desenha(botao);
    EXPECT_EQ(b.pixelColor(45, 0), CorXP(QStringLiteral("clBtnBorder")));
    EXPECT_EQ(b.pixelColor(45, 25), CorXP(QStringLiteral("clBtnBorder")));

    QCheckBox marcado(QStringLiteral("Ativo"));
    marcado.setStyle(&estilo);
    marcado.setChecked(true);
    marcado.resize(90, 20);
    const QImage c = desenha(marcado);
    // The tick's exact place is left open: finding its green anywhere in the first 20 by 20 pixels
    // is enough.
    bool marca = false;
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 20; ++y)
            marca = marca || c.pixelColor(x, y) == QColor(0x21, 0xA1, 0x21);
    EXPECT_TRUE(marca);

    QStyleOptionMenuItem item;
    item.menuItemType = QStyleOptionMenuItem::Normal;
    item.text = QStringLiteral("Sair");
    QMenu menu;
    // The base style measures the same item first, so the check is on the room this style adds, 74
    // pixels across and 5 down, and does not depend on the font or on the base style's own
    // margins.
    const QSize fusion =
        estilo.baseStyle()->sizeFromContents(QStyle::CT_MenuItem, &item, QSize(40, 16), &menu);
    EXPECT_EQ(estilo.sizeFromContents(QStyle::CT_MenuItem, &item, QSize(40, 16), &menu),
              fusion + QSize(74, 5));
}

// Reaches all descendants, including the viewports, headers and scroll bars that Qt creates inside
// a view. Call it after the widgets are built, since a child added later keeps the application's
// style.
void aplicaEstilo(QWidget& w, QStyle& estilo)
{
    w.setStyle(&estilo);
    for (QWidget* filho : w.findChildren<QWidget*>())
        filho->setStyle(&estilo);
}

// The area is clipped to the picture first, so a rectangle that sticks out or lies wholly outside
// is allowed; the latter gives false.
bool contemCor(const QImage& img, const QRect& area, const QColor& c)
{
    const QRect r = area.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.pixelColor(x, y) == c)
                return true;
    return false;
}

// Goes through several unrelated parts of the style in turn, each with its own widgets: the sort
// mark, the row indicator, the empty end of a header, the status bar with its grip, and the band
// beside the tabs.
TEST(TEvXPStyle, GridSortMarkIndicatorColumnListHeaderStatusBarAndTabBand)
{
    RestauraCoresXP();
    TEvXPStyle estilo;
    const QColor face = CorXP(QStringLiteral("clGridHeaderFace"));
    const QColor triangulo(0x64, 0xA1, 0xC9);

    QStandardItemModel modelo(3, 2);
    for (int i = 0; i < 3; ++i)
        modelo.setItem(i, 0, new QStandardItem(QString::number(i)));
    QTableView grade;
    grade.setModel(&modelo);
    grade.setSortingEnabled(true);
    grade.resize(300, 150);
    aplicaEstilo(grade, estilo);
    for (const Qt::SortOrder ordem : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        grade.sortByColumn(0, ordem);
        QHeaderView* titulos = grade.horizontalHeader();
        const QImage img = desenha(*titulos);
        const int x = titulos->sectionViewportPosition(0);
        const QRect titulo(x, 0, titulos->sectionSize(0), titulos->height());
        // Pointing down (ascending) the widest row is on top; pointing up it is at the bottom.
        int linhaLarga = -1;
        // The strict comparison below keeps the first row of the greatest width. The mark has rows
        // of 7, 5, 3 and 1 pixels, so its tip lies three rows away from the widest one, and
        // looking three rows above tells the direction: colour there means it points up.
        int larguraMaior = 0;
        for (int y = 0; y < img.height(); ++y) {
            int n = 0;
            for (int xx = titulo.left(); xx <= titulo.right(); ++xx)
                n += img.pixelColor(xx, y) == triangulo;
            if (n > larguraMaior) {
                larguraMaior = n;
                linhaLarga = y;
            }
        }
        // Stops here if the mark is missing or of another size, because the row found above would
        // then mean nothing.
        ASSERT_EQ(larguraMaior, 7) << ordem;
        const bool pontaParaCima =
            contemCor(img, QRect(titulo.left(), linhaLarga - 3, titulo.width(), 1), triangulo);
        EXPECT_EQ(pontaParaCima, ordem == Qt::DescendingOrder) << ordem;
    }
    // Making row 1 current must put the arrow in its cell of the vertical header and leave row 2
    // without one.
    grade.setCurrentIndex(modelo.index(1, 0));
    QHeaderView* indicador = grade.verticalHeader();
    const QImage col = desenha(*indicador);
    const int y1 = indicador->sectionViewportPosition(1);
    const int y2 = indicador->sectionViewportPosition(2);
    EXPECT_TRUE(contemCor(col, QRect(0, y1, col.width(), indicador->sectionSize(1)),
                          CorXP(QStringLiteral("clArrow"))));
    EXPECT_FALSE(contemCor(col, QRect(0, y2, col.width(), indicador->sectionSize(2)),
                           CorXP(QStringLiteral("clArrow"))));
    EXPECT_EQ(col.pixelColor(0, y2 + 2), face);

    QTreeWidget lista;
    lista.setHeaderLabels({QStringLiteral("Nome"), QStringLiteral("Valor")});
    // Without stretching, the sections end before the header does, which leaves the empty stretch
    // that is looked at below.
    lista.header()->setStretchLastSection(false);
    lista.resize(400, 120);
    aplicaEstilo(lista, estilo);
    const QImage cab = desenha(*lista.header());
    // The empty header past the last item is an empty cell with the header border.
    EXPECT_EQ(cab.pixelColor(390, cab.height() - 1),
              Mix(face, CorXP(QStringLiteral("clGridHeaderBorder")), 99));

    QStatusBar barra;
    barra.resize(200, 24);
    aplicaEstilo(barra, estilo);
    // The bar's top edge fades in three rows from the border colour to the background: all border,
    // then 38 and 76 per cent of the window colour.
    const QImage sb = desenha(barra);
    const QColor fundo = barra.palette().color(QPalette::Window);
    const QColor borda = CorXP(QStringLiteral("clStatusBarBorder"));
    EXPECT_EQ(sb.pixelColor(100, 0), borda);
    EXPECT_EQ(sb.pixelColor(100, 1), Mix(borda, fundo, 38));
    EXPECT_EQ(sb.pixelColor(100, 2), Mix(borda, fundo, 76));
    // The grip is drawn alone through the style into a 16 by 16 picture, so its light pixels can
    // be counted without the rest of the bar. The inner block ends the painter before the picture
    // is read.
    QStyleOption grip;
    grip.initFrom(&barra);
    grip.rect = QRect(0, 0, 16, 16);
    QImage dots(16, 16, QImage::Format_RGB32);
    dots.fill(Qt::magenta);
    {
        QPainter pintor(&dots);
        estilo.drawControl(QStyle::CE_SizeGrip, &grip, &pintor, &barra);
    }
    int claros = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            claros += dots.pixelColor(x, y) == QApplication::palette().color(QPalette::Base);
    EXPECT_EQ(claros, 6 * 3);

    QWidget pai;
    QPalette cores = pai.palette();
    // An unusual red on the parent tells the two areas apart: the band to the right of the single
    // tab must show the parent through, while the page below has the style's own face. The parent
    // has to fill its background, or there would be no red to show.
    cores.setColor(QPalette::Window, QColor(200, 10, 10));
    pai.setPalette(cores);
    pai.setAutoFillBackground(true);
    auto* abas = new QTabWidget(&pai);
    abas->addTab(new QWidget, QStringLiteral("Geral"));
    abas->resize(300, 150);
    pai.resize(300, 150);
    aplicaEstilo(pai, estilo);
    const QImage tw = desenha(pai);
    EXPECT_EQ(tw.pixelColor(250, 3), QColor(200, 10, 10));
    EXPECT_EQ(tw.pixelColor(150, 100), CorXP(QStringLiteral("clPageControlFace")));
}

// The rows of the sort colour in a rectangle of the picture: their widths
// from top to bottom.
std::vector<int> linhasDaMarca(const QImage& img, const QRect& area)
{
    const QColor triangulo(0x64, 0xA1, 0xC9);
    std::vector<int> linhas;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int n = 0;
        for (int x = area.left(); x <= area.right(); ++x)
            n += img.pixelColor(x, y) == triangulo;
        // Rows without the colour are left out, so a mark gives the same widths wherever it stands
        // vertically, and an empty list means that there is no mark.
        if (n > 0)
            linhas.push_back(n);
    }
    return linhas;
}

// On a data grid the mark comes from the order in force in the dataset, not from the header's own
// sort indicator. The cases use one dataset one after the other, each replacing the order that the
// previous one set.
TEST(TEvXPStyle, DataGridSortMarkFollowsTheDatasetsIndexInTheGlyphSlot)
{
    RestauraCoresXP();
    TEvXPStyle estilo;
    ClientDataSet ds(QStringLiteral("cdsTeste"));
    ds.declareField(QStringLiteral("CODIGO"), FieldType::Integer);
    ds.declareField(QStringLiteral("NOME"), FieldType::String, 20);
    ds.createDataSet();
    ds.appendRecord({1, QStringLiteral("B")});
    ds.appendRecord({2, QStringLiteral("A")});
    ds.addIndex(QStringLiteral("NOME_DESC"), QStringLiteral("NOME"), true);
    ds.addIndex(QStringLiteral("DUPLO"), QStringLiteral("CODIGO;NOME"));
    DataSetTableModel modelo(ds);
    TDBGrid grade;
    grade.setModel(&modelo);
    grade.resize(320, 120);
    aplicaEstilo(grade, estilo);
    QHeaderView* titulos = grade.horizontalHeader();
    titulos->resizeSection(0, 100);
    titulos->resizeSection(1, 100);
    const auto secao = [&](int c) {
        return QRect(titulos->sectionViewportPosition(c), 0, titulos->sectionSize(c),
                     titulos->height());
    };
    // The last 15 pixels of a section, from right - 14 to right: for a 100-pixel section, its
    // columns 85 to 99.
    const auto slotDireito = [&](int c) {
        const QRect r = secao(c);
        return QRect(r.right() - 14, 0, 15, r.height());
    };
    struct Caso
    {
        const char* campos;
        const char* indice;
        std::vector<int> coluna0, coluna1;
    };
    const std::vector<int> abaixo{7, 5, 3, 1}, acima{1, 3, 5, 7}, nada;
    const Caso casos[] = {
        {"NOME", "", nada, abaixo},     // ordered by the field names: ascending
        {"", "NOME_DESC", nada, acima}, // a descending index: pointing up
        {"", "DUPLO", nada, nada},      // an index of two fields: no mark
        {"CODIGO", "", abaixo, nada},
    };
    for (const Caso& c : casos) {
        // A case names either fields or an index, and the empty string tells which. Both slots are
        // checked each time, so a mark left over from the previous case would be noticed.
        if (*c.campos)
            ds.setIndexFieldNames(QString::fromLatin1(c.campos));
        else
            ds.setIndexName(QString::fromLatin1(c.indice));
        const QImage img = desenha(*titulos);
        EXPECT_EQ(linhasDaMarca(img, slotDireito(0)), c.coluna0) << c.campos << c.indice;
        EXPECT_EQ(linhasDaMarca(img, slotDireito(1)), c.coluna1) << c.campos << c.indice;
    }
    // The view's own sort indicator does not draw a second mark on a data grid.
    titulos->setSortIndicatorShown(true);
    // The loop ended with the dataset ordered by CODIGO, so column 0 has the mark. Setting the
    // view's indicator on column 1 must add nothing there, and the right-aligned check below looks
    // for the mark of column 0 on the other side.
    titulos->setSortIndicator(1, Qt::AscendingOrder);
    EXPECT_EQ(linhasDaMarca(desenha(*titulos), secao(1)), nada);
    // A right-aligned title has its mark at the left.
    titulos->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const QImage direita = desenha(*titulos);
    const QRect r0 = secao(0);
    EXPECT_EQ(linhasDaMarca(direita, QRect(r0.left(), 0, 16, r0.height())), abaixo);
    EXPECT_EQ(linhasDaMarca(direita, slotDireito(0)), nada);
}

TEST(TEvXPStyle, CornerSquarePageColourAndTheGripOfFixedWindows)
{
    RestauraCoresXP();
    TEvXPStyle estilo;
    const QColor face = CorXP(QStringLiteral("clGridHeaderFace"));

    QTableView grade;
    // Forty rows by eight columns do not fit in 200 by 120 pixels, which brings up both scroll
    // bars and with them the square where they meet. The grid has to be shown, because the bars
    // are laid out for a visible view.
    QStandardItemModel modelo(40, 8);
    grade.setModel(&modelo);
    grade.resize(200, 120);
    aplicaEstilo(grade, estilo);
    grade.show();

    // The square between the two scroll bars.
    QApplication::processEvents();
    const QImage img = desenha(grade);
    const int barra = grade.verticalScrollBar()->width();
    ASSERT_TRUE(grade.verticalScrollBar()->isVisible() && grade.horizontalScrollBar()->isVisible());
    // Half a bar in from the right and from the bottom, plus one, lands inside the square whatever
    // the thickness of the bars.
    EXPECT_EQ(img.pixelColor(grade.width() - barra / 2 - 1,
                             grade.height() - grade.horizontalScrollBar()->height() / 2 - 1),
              face);

    // The page control wears the page face.
    QTabWidget abas;
    abas.addTab(new QWidget, QStringLiteral("Geral"));
    abas.setStyle(&estilo);
    // The page colour is put into the widget's palette when it is polished, so it can be read here
    // without drawing anything.
    abas.ensurePolished();
    EXPECT_EQ(abas.palette().color(QPalette::Window), CorXP(QStringLiteral("clPageControlFace")));

    // The grip's dots only on a window the user may resize.
    QDialog fixa;
    // The bar's window has a fixed size, so the same call that drew dots before must now paint
    // plain background. The second check shows that the background was really painted and the
    // magenta did not just stay.
    fixa.setFixedSize(200, 100);
    auto* barraStatus = new QStatusBar(&fixa);
    QStyleOption grip;
    grip.initFrom(barraStatus);
    grip.rect = QRect(0, 0, 16, 16);
    QImage dots(16, 16, QImage::Format_RGB32);
    dots.fill(Qt::magenta);
    {
        QPainter pintor(&dots);
        estilo.drawControl(QStyle::CE_SizeGrip, &grip, &pintor, barraStatus);
    }
    EXPECT_FALSE(contemCor(dots, dots.rect(), QApplication::palette().color(QPalette::Base)));
    EXPECT_EQ(dots.pixelColor(8, 8), barraStatus->palette().color(QPalette::Window));
}

// A data grid of two columns over a small dataset, in the flat look.
struct GradeDeDados
{
    // The order of the members matters: they are destroyed from the last to the first, so the grid
    // goes before its model and the model before the dataset. The model is optional because it is
    // built only after the fields are declared and the dataset is created. The header pointer is
    // read from the grid and so has to follow it.
    ClientDataSet ds{QStringLiteral("cdsGrade")};
    std::optional<DataSetTableModel> modelo;
    TDBGrid grade;
    QHeaderView* titulos = grade.horizontalHeader();

    explicit GradeDeDados(TEvXPStyle& estilo)
    {
        ds.declareField(QStringLiteral("CODIGO"), FieldType::Integer);
        ds.declareField(QStringLiteral("NOME"), FieldType::String, 20);
        ds.createDataSet();
        ds.appendRecord({1, QStringLiteral("B")});
        ds.appendRecord({2, QStringLiteral("A")});
        modelo.emplace(ds);
        grade.setModel(&*modelo);
        grade.resize(320, 120);
        aplicaEstilo(grade, estilo);
        titulos->resizeSection(0, 100);
        titulos->resizeSection(1, 100);
        grade.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&grade));
    }
    // A column's title in the grid's own coordinates.
    QRect titulo(int coluna) const
    {
        // Section positions count from the header's own left edge. Adding the header's place in
        // the grid brings in the frame and, when it is visible, the row indicator, so the result
        // fits a picture of the whole grid.
        return QRect(titulos->sectionViewportPosition(coluna), 0, titulos->sectionSize(coluna),
                     titulos->height())
            .translated(titulos->pos());
    }
};

// Views that normally have a frame get one of 2 pixels. One without a frame stays at 0, a tagged
// one keeps the base style's width, and the combo's drop-down list is left out of the rule.
TEST(TEvXPStyle, ListsTreesGridsAndMemosWearTheEditBorderOnTwoLines)
{
    RestauraCoresXP();
    TEvXPStyle estilo;
    estilo.setSkipTag(99);
    QWidget janela;
    auto* grade = new QTableView(&janela);
    auto* arvore = new QTreeView(&janela);
    auto* lista = new QListView(&janela);
    auto* memo = new QPlainTextEdit(&janela);
    auto* semMoldura = new QListView(&janela);
    semMoldura->setFrameShape(QFrame::NoFrame);
    auto* guardada = new QListView(&janela);
    DefineTag(*guardada, 99);
    QComboBox combo(&janela);
    combo.addItem(QStringLiteral("Prefeitura"));
    aplicaEstilo(janela, estilo);
    // Qt makes the drop-down list on the first call to view(), so it was not among the children
    // when the window was given the style. It gets the style here on its own.
    aplicaEstilo(*combo.view()->window(), estilo);
    struct Caso
    {
        QAbstractScrollArea* area;
        int moldura; // -1: the platform's
    };
    const int fusion = estilo.baseStyle()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const Caso casos[] = {{grade, 2},      {arvore, 2},        {lista, 2},        {memo, 2},
                          {semMoldura, 0}, {guardada, fusion}, {combo.view(), -1}};
    for (const Caso& c : casos) {
        // The frame width is read without drawing, so the view is polished first to let the style
        // set it.
        c.area->ensurePolished();
        if (c.moldura < 0)
            EXPECT_NE(c.area->frameWidth(), 2);
        else
            EXPECT_EQ(c.area->frameWidth(), c.moldura) << c.area->metaObject()->className();
    }
    // The outer line in the edit border colour, the inner one in the view's.
    lista->resize(100, 60);
    const QImage img = desenha(*lista);
    EXPECT_EQ(img.pixelColor(0, 30), CorXP(QStringLiteral("clEditBorder")));
    EXPECT_EQ(img.pixelColor(1, 30), lista->palette().color(QPalette::Base));
}

// With a frame of 2 pixels, column and row 0 are the outer line and column and row 1 the inner
// one. The title cells are painted over the inner line, so their top colour shows at row 1 and
// their left separator at column 1. The test runs with and without the row indicator, because the
// leftmost cell is the corner in one case and the first title in the other.
TEST(TEvXPStyle, TitleCellsCoverTheInnerLineOfTheFrameAboveAndLeftOfTheFirstColumn)
{
    RestauraCoresXP();
    TEvXPStyle estilo;
    const QColor face = CorXP(QStringLiteral("clGridHeaderFace"));
    const QColor topo = Mix(face, QApplication::palette().color(QPalette::Base), 40);
    const QColor separador = Mix(CorXP(QStringLiteral("clGridHeaderBorder")),
                                 QApplication::palette().color(QPalette::Base), 90);
    for (const bool indicador : {true, false}) {
        GradeDeDados g(estilo);
        g.grade.verticalHeader()->setVisible(indicador);
        // Showing or hiding the indicator moves the titles, so pending layout work is run before
        // their positions are read.
        QApplication::processEvents();
        ASSERT_EQ(g.grade.frameWidth(), 2);
        const QImage img = desenha(g.grade);
        const QRect segunda = g.titulo(1);
        // The outer line stays; the inner line above the title row and left
        // of the first title takes the cells' top row and left separator.
        EXPECT_EQ(img.pixelColor(0, 5), CorXP(QStringLiteral("clEditBorder"))) << indicador;
        EXPECT_EQ(img.pixelColor(1, 1), topo) << indicador;
        EXPECT_EQ(img.pixelColor(segunda.center().x(), 1), topo) << indicador;
        EXPECT_EQ(img.pixelColor(1, 4), separador) << indicador;
        // The cells start one pixel higher: the separators from 2 below that.
        EXPECT_EQ(img.pixelColor(segunda.left(), 3), separador) << indicador;
        // The cell's top is at row 1 and its separator begins two rows lower, so row 3 has it and
        // row 2 does not.
        EXPECT_NE(img.pixelColor(segunda.left(), 2), separador) << indicador;
        // Beside the rows the inner line keeps the grid's colour.
        EXPECT_EQ(img.pixelColor(1, g.titulos->geometry().bottom() + 8), QColor(Qt::white))
            << indicador;
    }
}

// Each case presses on one side of a margin's edge and the next usually on the other. For a grid
// section from 100 to 199, the last column is the grid line and 4 more are taken from each side,
// which leaves 104 to 194: offsets 4 and -5 press, 3 and -4 do not. A list header has no grid line
// and a margin of 8, so in a section from 0 to 99 the range is 8 to 91.
TEST(TEvXPStyle, TitlesArePressedOnlyWhileTheButtonHeldOnThemIsInsideTheirMargins)
{
    RestauraCoresXP();
    TEvXPStyle estilo;
    const QColor face = CorXP(QStringLiteral("clGridHeaderFace"));
    const QColor apertada = Mix(face, CorXP(QStringLiteral("clGridHeaderBorder")), 50);
    GradeDeDados g(estilo);
    QTreeWidget lista;
    lista.setHeaderLabels({QStringLiteral("Nome"), QStringLiteral("Valor")});
    lista.header()->setStretchLastSection(false);
    lista.header()->resizeSection(0, 100);
    lista.resize(300, 100);
    aplicaEstilo(lista, estilo);
    lista.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&lista));
    // A grid's title: the cell less its grid line less 4 pixels on each
    // side; a list view's item: the item less 8 pixels on each side.
    struct Caso
    {
        bool naGrade;
        int dx, dy; // from the section's first pixel (negative: its last), 0 the middle
        bool apertado;
    };
    const Caso casos[] = {
        {true, 4, 0, true},  {true, 3, 0, false},  {true, -5, 0, true},  {true, -4, 0, false},
        {true, 0, 4, true},  {true, 0, 3, false},  {true, 0, -5, true},  {true, 0, -4, false},
        {false, 8, 0, true}, {false, 7, 0, false}, {false, -8, 0, true}, {false, -7, 0, false},
        {false, 0, 8, true}, {false, 0, 7, false},
    };
    for (const Caso& c : casos) {
        QHeaderView* cab = c.naGrade ? g.titulos : lista.header();
        const int secao = c.naGrade ? 1 : 0;
        const QRect r(cab->sectionViewportPosition(secao), 0, cab->sectionSize(secao),
                      cab->height());
        // The sign chooses the side to count from: positive from the first pixel, negative from
        // the last, zero for the middle. Since one of the two offsets is zero in each case, just
        // one margin is tested at a time.
        const int x = c.dx > 0 ? r.left() + c.dx : c.dx < 0 ? r.right() + c.dx : r.center().x();
        const int y = c.dy > 0 ? c.dy : c.dy < 0 ? r.bottom() + c.dy : r.center().y();
        // The press goes to the viewport, which is where a header receives its mouse events. The
        // picture is taken while the button is still held, and the release comes before the
        // checks, so the second drawing shows the title back in its normal face.
        QTest::mousePress(cab->viewport(), Qt::LeftButton, {}, QPoint(x, y));
        const QImage img = desenha(*cab);
        QTest::mouseRelease(cab->viewport(), Qt::LeftButton, {}, QPoint(x, y));
        // The last row of the cell's gradient is its face.
        EXPECT_EQ(img.pixelColor(r.center().x(), r.bottom() - 3), c.apertado ? apertada : face)
            << c.naGrade << " " << c.dx << "," << c.dy;
        EXPECT_EQ(desenha(*cab).pixelColor(r.center().x(), r.bottom() - 3), face);
    }
}

// With cells selected, the title above the current column takes the selected colour in its bottom
// row. With whole rows selected there is no current column to stress, and both titles stay normal.
// The current cell is in row 1, column 1, so column 0 and row 0 serve as the plain ones to compare
// with.
TEST(TEvXPStyle, ADataGridSelectsItsCurrentColumnsTitleAndDrawsItsIndicatorWithoutNumbers)
{
    RestauraCoresXP();
    TEvXPStyle estilo;
    const QColor face = CorXP(QStringLiteral("clGridHeaderFace"));
    const QColor selecionada = Mix(face, CorXP(QStringLiteral("clGridHeaderSelected")), 99);
    const QColor normal = Mix(face, CorXP(QStringLiteral("clGridHeaderBorder")), 99);
    struct Caso
    {
        QAbstractItemView::SelectionBehavior selecao;
        bool coluna0, coluna1;
    };
    const Caso casos[] = {
        {QAbstractItemView::SelectItems, false, true},
        {QAbstractItemView::SelectRows, false, false}, // whole rows: no title selected
    };
    for (const Caso& c : casos) {
        GradeDeDados g(estilo);
        g.grade.setSelectionBehavior(c.selecao);
        g.grade.setCurrentIndex(g.modelo->index(1, 1));
        const QImage img = desenha(*g.titulos);
        const int baixo = g.titulos->height() - 1;
        // Fifty pixels in is the middle of a section 100 wide, away from the separators at its
        // ends.
        for (const auto& [coluna, esperado] : {std::pair{0, c.coluna0}, std::pair{1, c.coluna1}})
            EXPECT_EQ(img.pixelColor(g.titulos->sectionViewportPosition(coluna) + 50, baixo),
                      esperado ? selecionada : normal)
                << c.selecao << " " << coluna;

        // The indicator: the arrow on the current row only, no row numbers,
        // and the grid's colour below the last row.
        QHeaderView* indicador = g.grade.verticalHeader();
        const QImage col = desenha(*indicador);
        // Counts dark pixels in one row of the indicator. A row number would be drawn in dark
        // text, so zero in row 0 shows that there is none, and the dark pixels of row 1 belong to
        // the arrow.
        const auto escuros = [&](int linha) {
            int n = 0;
            const QRect r(0, indicador->sectionViewportPosition(linha), col.width(),
                          indicador->sectionSize(linha));
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    n += qGray(col.pixel(x, y)) < 120;
            return n;
        };
        EXPECT_EQ(escuros(0), 0);
        EXPECT_GT(escuros(1), 0);
        EXPECT_TRUE(contemCor(
            col,
            QRect(0, indicador->sectionViewportPosition(1), col.width(), indicador->sectionSize(1)),
            CorXP(QStringLiteral("clArrow"))));
        // Two records do not fill the grid, so the second row of pixels from the bottom lies below
        // the last record and must be white.
        EXPECT_EQ(col.pixelColor(col.width() / 2, col.height() - 2), QColor(Qt::white));
    }
}

// The columns of a picture's region holding pixels darker than mid grey
// (the red of the test's image aside).
std::pair<int, int> colunasEscuras(const QImage& img, const QRect& area)
{
    // Both values stay -1 when nothing dark is found. Unlike contemCor, the area is not clipped,
    // so the caller has to pass one that lies inside the picture.
    int primeira = -1;
    int ultima = -1;
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (qGray(img.pixel(x, y)) < 128 && img.pixelColor(x, y) != QColor(Qt::red)) {
                if (primeira < 0)
                    primeira = x;
                ultima = x;
                // One dark pixel is enough for a column, so the rest of it is skipped.
                break;
            }
    return {primeira, ultima};
}

// Three columns cover the three layouts: an image with a left caption, a right-aligned caption and
// a centred one. The whole view is rendered and not just the header, because the header's frame
// line is drawn outside the header, on the view's frame.
TEST(TEvXPStyle, AListViewsHeaderPlacesImagesAndCaptionsAndIsFramedInTheHeaderFace)
{
    RestauraCoresXP();
    TEvXPStyle estilo;
    const QColor face = CorXP(QStringLiteral("clGridHeaderFace"));
    QTreeWidget lista;
    lista.setColumnCount(3);
    QTreeWidgetItem* titulos = lista.headerItem();
    QPixmap vermelho(16, 16);
    vermelho.fill(Qt::red);
    titulos->setText(0, QStringLiteral("Nome"));
    titulos->setIcon(0, QIcon(vermelho));
    titulos->setText(1, QStringLiteral("Valor"));
    titulos->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    titulos->setText(2, QStringLiteral("Sit"));
    titulos->setTextAlignment(2, Qt::AlignHCenter | Qt::AlignVCenter);
    QHeaderView* cab = lista.header();
    cab->setStretchLastSection(false);
    for (int c = 0; c < 3; ++c)
        cab->resizeSection(c, 110);
    lista.resize(420, 120);
    aplicaEstilo(lista, estilo);
    lista.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&lista));
    ASSERT_EQ(lista.frameWidth(), 2);
    const QImage img = desenha(lista);
    const QRect h = cab->geometry();
    // Positions are moved into the view's coordinates, and the bottom three rows are cut off to
    // keep the lower edge of the cells out of the search for caption pixels.
    const auto secao = [&](int c) {
        return QRect(cab->sectionViewportPosition(c), 0, cab->sectionSize(c), cab->height())
            .translated(h.topLeft())
            .adjusted(0, 0, 0, -3);
    };

    // The image 3 pixels in at the left, the caption after it.
    int vermelhoAEsquerda = -1;
    // Walking from right to left leaves the leftmost red column in the variable. If there is no
    // red it stays -1 and the check fails.
    for (int x = secao(0).right(); x >= secao(0).left(); --x)
        if (img.pixelColor(x, h.center().y()) == QColor(Qt::red))
            vermelhoAEsquerda = x;
    EXPECT_EQ(vermelhoAEsquerda, secao(0).left() + 3);
    EXPECT_GE(colunasEscuras(img, secao(0)).first, secao(0).left() + 3 + 16 + 2);
    // Right-aligned 4 pixels from the end; centred.
    const auto [e1, d1] = colunasEscuras(img, secao(1));
    // The end of the caption may lie up to two pixels further in than the 4-pixel margin, because
    // a glyph need not fill its own width.
    EXPECT_LE(d1, secao(1).right() - 4);
    EXPECT_GE(d1, secao(1).right() - 6);
    const auto [e2, d2] = colunasEscuras(img, secao(2));
    // The caption is centred between 3 pixels from the left and 4 from the right, not in the whole
    // section: for one of 110 pixels the middle falls 54 pixels in. Two pixels of tolerance cover
    // the shape of the letters.
    const int centro = (secao(2).left() + 3 + secao(2).right() - 4) / 2;
    EXPECT_LE(std::abs((e2 + d2) / 2 - centro), 2) << e2 << " " << d2 << " " << centro;

    // The frame line: up the header's left side, across its top, down its
    // right side, on the inner line of the frame; below it the view's colour.
    for (int y = h.top(); y <= h.bottom(); ++y) {
        EXPECT_EQ(img.pixelColor(h.left() - 1, y), face) << y;
        EXPECT_EQ(img.pixelColor(h.right() + 1, y), face) << y;
    }
    for (int x = h.left() - 1; x <= h.right() + 1; ++x)
        EXPECT_EQ(img.pixelColor(x, h.top() - 1), face) << x;
    EXPECT_EQ(img.pixelColor(h.left() - 1, h.bottom() + 5), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(0, h.center().y()), CorXP(QStringLiteral("clEditBorder")));

    // Past the last item an empty cell, unless 2 pixels wide or less.
    const QColor vazia = Mix(face, CorXP(QStringLiteral("clGridHeaderBorder")), 99);
    // The three sections take 330 pixels and the header is wider than that, so its last column
    // lies in the empty stretch. Widening the third section below leaves exactly 2 pixels, too few
    // for an empty cell.
    EXPECT_EQ(desenha(*cab).pixelColor(cab->width() - 1, cab->height() - 1), vazia);
    cab->resizeSection(2, cab->width() - 220 - 2);
    EXPECT_NE(desenha(*cab).pixelColor(cab->width() - 1, cab->height() - 1), vazia);
}

// Beside a vertical scroll bar the header's frame line comes down over the
// bar's first column, as it does beside the header without a bar.
TEST(TEvXPStyle, AListViewsHeaderFrameRunsDownOverTheVerticalScrollBar)
{
    RestauraCoresXP();
    TEvXPStyle estilo;
    const QColor face = CorXP(QStringLiteral("clGridHeaderFace"));
    QTreeWidget lista;
    lista.setColumnCount(2);
    lista.setHeaderLabels({QStringLiteral("Arquivo"), QStringLiteral("Registros")});
    // Forty items do not fit in a height of 140 pixels and so force the vertical bar. The tree is
    // their parent and deletes them.
    for (int i = 0; i < 40; ++i)
        new QTreeWidgetItem(&lista, {QStringLiteral("Arquivo %1").arg(i), QString::number(i)});
    lista.resize(300, 140);
    aplicaEstilo(lista, estilo);
    lista.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&lista));
    const QScrollBar* barra = lista.verticalScrollBar();
    ASSERT_TRUE(barra->isVisible());
    const QRect h = lista.header()->geometry();
    const QPoint inicioBarra = barra->mapTo(&lista, QPoint(0, 0));
    // These two conditions describe the layout that the rest relies on. If the bar began below the
    // header or further to the right, the column checked next would not be the bar's first one.
    ASSERT_EQ(inicioBarra.x(), h.right() + 1) << "the bar stands right of the header";
    ASSERT_LE(inicioBarra.y(), h.top()) << "and beside it";
    // Header and bar are separate widgets, so the line across both can be seen only in a picture
    // of the whole list.
    const QImage img = desenha(lista);
    for (int y = h.top() - 1; y <= h.bottom(); ++y)
        EXPECT_EQ(img.pixelColor(h.right() + 1, y), face) << y;
    // Below the header the bar is the bar's own.
    EXPECT_NE(img.pixelColor(h.right() + 1, h.bottom() + 8), face);
}

// The leftmost column inside a button's border holding a pixel darker than
// mid grey.
int primeiraEscura(const QImage& img)
{
    // The 4 pixels taken off each side keep the button's border from being counted as part of its
    // caption.
    return colunasEscuras(img, img.rect().adjusted(4, 4, -4, -4)).first;
}

// The caption's shift is measured against the same button when it is up, so the font does not
// matter. The captions are drawn with setDown and no mouse, and the grey must be missing while the
// button is enabled, which shows that it comes from the disabled state and not from the border or
// the face.
TEST(TEvXPStyle, ButtonsGreyTheirDisabledCaptionsAndBitAndSpeedButtonsPushTheirs)
{
    RestauraCoresXP();
    TEvXPStyle estilo;
    const QColor cinza = CorXP(QStringLiteral("clBtnGrayText"));
    struct Caso
    {
        QAbstractButton* botao;
        int deslocamento; // of the caption while pressed
    };
    QPushButton simples(QStringLiteral("HIL"));
    TBitBtn comFigura(QStringLiteral("HIL"));
    TSpeedButton rapido;
    rapido.setText(QStringLiteral("HIL"));
    const Caso casos[] = {{&simples, 0}, {&comFigura, 1}, {&rapido, 1}};
    for (const Caso& c : casos) {
        c.botao->setStyle(&estilo);
        c.botao->resize(80, 26);
        const char* nome = c.botao->metaObject()->className();
        const int solto = primeiraEscura(desenha(*c.botao));
        c.botao->setDown(true);
        EXPECT_EQ(primeiraEscura(desenha(*c.botao)), solto + c.deslocamento) << nome;
        c.botao->setDown(false);
        EXPECT_FALSE(contemCor(desenha(*c.botao), c.botao->rect(), cinza)) << nome;
        c.botao->setEnabled(false);
        EXPECT_TRUE(contemCor(desenha(*c.botao), c.botao->rect(), cinza)) << nome;
    }
}

// Two marks are followed as the focus moves over three controls: the dotted rectangle on the plain
// button, and the coloured frame on the default bit button. The bit button keeps its frame in all
// three cases, while the dots appear just when the plain button has the focus.
TEST(TEvXPStyle, AFocusedButtonShowsAFocusRectangleTwoPixelsInAndTheDefaultOneTheFocusFrame)
{
    RestauraCoresXP();
    TEvXPStyle estilo;
    QWidget janela;
    auto* edit = new QLineEdit(&janela);
    auto* gravar = new TBitBtn(QStringLiteral("Gravar"), &janela);
    auto* sair = new QPushButton(QStringLiteral("Sair"), &janela);
    auto* layout = new QVBoxLayout(&janela);
    for (QWidget* w : std::initializer_list<QWidget*>{edit, gravar, sair})
        layout->addWidget(w);
    gravar->setDefault(true);
    aplicaEstilo(janela, estilo);
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    const QColor focoFora = CorBGR(0xF6D4BC); // the focus frame's outer top-left
    // Counts the dark pixels in the third row of the picture, leaving out 4 columns at each end
    // where the border and its corners are drawn.
    const auto pontos = [](const QImage& img) {
        int n = 0;
        for (int x = 4; x < img.width() - 4; ++x)
            n += qGray(img.pixel(x, 2)) < 80;
        return n;
    };
    struct Caso
    {
        QWidget* foco;
        bool focoEmSair, molduraEmGravar;
    };
    // A bit button that is the default shows the focus frame while no other
    // bit button has the focus, even with a plain button focused.
    const Caso casos[] = {{edit, false, true}, {sair, true, true}, {gravar, false, true}};
    for (const Caso& c : casos) {
        c.foco->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        const QImage imgSair = desenha(*sair);
        const QImage imgGravar = desenha(*gravar);
        EXPECT_EQ(pontos(imgSair) > 0, c.focoEmSair) << c.foco->metaObject()->className();
        EXPECT_EQ(imgGravar.pixelColor(imgGravar.width() / 2, 1) == focoFora, c.molduraEmGravar)
            << c.foco->metaObject()->className();
    }
    // The dots fall on every other pixel of the row two pixels in.
    sair->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    const QImage img = desenha(*sair);
    // A button 100 pixels wide leaves 92 columns to look at, so 45 to 47 dots pass. The one either
    // way allows for the column on which the dots begin. A solid line would give about twice as
    // many.
    EXPECT_GE(pontos(img), (img.width() - 8) / 2 - 1);
    EXPECT_LE(pontos(img), (img.width() - 8) / 2 + 1);
}

// The item is painted straight through the style into a fresh picture, so the menu is never
// opened. Enabled, the image keeps its colours; disabled, all three channels become their average
// plus 20.
TEST(TEvXPStyle, DisabledMenuImagesTurnGreyByTheAverageOfTheirChannels)
{
    RestauraCoresXP();
    TEvXPStyle estilo;
    QMenu menu;
    QPixmap figura(16, 16);
    figura.fill(QColor(200, 40, 90));
    QStyleOptionMenuItem item;
    item.initFrom(&menu);
    item.menuItemType = QStyleOptionMenuItem::Normal;
    item.text = QStringLiteral("Imprimir");
    item.icon = QIcon(figura);
    item.rect = QRect(0, 0, 160, 22);
    struct Caso
    {
        bool habilitado;
        QColor centro;
    };
    // (200 + 40 + 90) / 3 + 20 = 130.
    const Caso casos[] = {{true, QColor(200, 40, 90)}, {false, QColor(130, 130, 130)}};
    for (const Caso& c : casos) {
        // Just the enabled bit is changed; the rest of the state taken from the menu stays the
        // same, so the two pictures differ for that reason alone.
        item.state = c.habilitado ? (item.state | QStyle::State_Enabled)
                                  : (item.state & ~QStyle::State_Enabled);
        QImage img(item.rect.size(), QImage::Format_RGB32);
        img.fill(Qt::magenta);
        {
            QPainter p(&img);
            estilo.drawControl(QStyle::CE_MenuItem, &item, &p, &menu);
        }
        EXPECT_EQ(img.pixelColor(12, 11), c.centro) << c.habilitado;
    }
    // A white pixel stays below the ceiling.
    figura.fill(Qt::white);
    // Filling the pixmap detaches it from the copy that the icon holds, so the icon has to be made
    // again to show white. The item is still disabled from the last case.
    item.icon = QIcon(figura);
    QImage img(item.rect.size(), QImage::Format_RGB32);
    {
        QPainter p(&img);
        estilo.drawControl(QStyle::CE_MenuItem, &item, &p, &menu);
    }
    // The average of white is 255 and adding 20 would pass the end of the range, so the result
    // stops at 246.
    EXPECT_EQ(img.pixelColor(12, 11), QColor(246, 246, 246));
}

// Two boxes differ in one point, a font of their own. The one that inherits its font gets the
// palette's title colour, while the one with a bold font set on it does not. Frame and title
// position are the same for both.
TEST(TEvXPStyle, AGroupBoxFramesFromHalfItsTextHeightWithTheTitleEightPixelsIn)
{
    RestauraCoresXP();
    TEvXPStyle estilo;
    QWidget pai;
    auto* herda = new QGroupBox(QStringLiteral("Op"), &pai);
    auto* propria = new QGroupBox(QStringLiteral("Op"), &pai);
    QFont fonte = propria->font();
    fonte.setBold(true);
    propria->setFont(fonte);
    aplicaEstilo(pai, estilo);
    const QColor titulo = CorXP(QStringLiteral("clGroupBoxTitle"));
    const QColor borda = CorXP(QStringLiteral("clGroupBoxBorder"));
    struct Caso
    {
        QGroupBox* caixa;
        bool corDoTitulo;
    };
    const Caso casos[] = {{herda, true}, {propria, false}};
    for (const Caso& c : casos) {
        c.caixa->resize(160, 80);
        const QImage img = desenha(*c.caixa);
        // The frame's top line runs through the middle of the title: for a text height of 15 it
        // lies in row 15 / 2 - 1 = 6. Column 80 is well past the short title, where the line is
        // not interrupted.
        const int topo = c.caixa->fontMetrics().height() / 2 - 1;
        EXPECT_EQ(img.pixelColor(80, topo), borda) << c.corDoTitulo;
        EXPECT_EQ(img.pixelColor(0, 40), borda) << c.corDoTitulo;
        const int x = colunasEscuras(img, QRect(0, 0, 60, c.caixa->fontMetrics().height())).first;
        EXPECT_GE(x, 8) << c.corDoTitulo;
        EXPECT_LE(x, 10) << c.corDoTitulo;
        EXPECT_EQ(contemCor(img, QRect(0, 0, 60, 20), titulo), c.corDoTitulo);
    }
}

// Tabs are drawn one at a time into a small picture filled with the holder's colour, so pixels
// that a tab leaves alone can be recognised. The tab is given columns 4 to 63 and rows 4 to 23,
// and the checks follow from how far each kind shrinks or grows within that.
TEST(TEvXPStyle, TheActiveTabStandsHigherWithItsBandAndFocusAndTheOthersRoundTheirCorners)
{
    RestauraCoresXP();
    TEvXPStyle estilo;
    QTabBar barra;
    QStyleOptionTab aba;
    aba.initFrom(&barra);
    aba.rect = QRect(4, 4, 60, 20);
    const QColor pai = aba.palette.color(QPalette::Window);
    // The option is taken by value, so a case can change its copy without affecting the next one.
    const auto pinta = [&](QStyleOptionTab o) {
        QImage img(70, 30, QImage::Format_RGB32);
        img.fill(pai);
        QPainter p(&img);
        estilo.drawControl(QStyle::CE_TabBarTabShape, &o, &p, &barra);
        return img;
    };
    // An inactive tab: 2 pixels lower than the active one, its corners
    // against the holder's colour.
    const QColor borda = CorXP(QStringLiteral("clPageControlTabBorder"));
    QImage img = pinta(aba);
    // The inactive tab begins at row 6, two below its rectangle. The pixel one in and one down
    // from its corner is half border and half holder colour, which makes the corner look round.
    EXPECT_EQ(img.pixelColor(5, 7), Mix(borda, pai, 50));
    EXPECT_EQ(img.pixelColor(30, 6), borda);
    EXPECT_EQ(img.pixelColor(30, 5), pai);
    // Below the pages it sits one pixel lower.
    QStyleOptionTab abaixo(aba);
    abaixo.shape = QTabBar::RoundedSouth;
    img = pinta(abaixo);
    EXPECT_EQ(img.pixelColor(30, 5), borda);
    EXPECT_EQ(img.pixelColor(30, 4), pai);
    // The active tab of a focused page control: black dots 3 pixels in.
    struct Caso
    {
        bool foco;
        bool pontos;
    };
    const Caso casos[] = {{false, false}, {true, true}};
    for (const Caso& c : casos) {
        QStyleOptionTab ativa(aba);
        ativa.state |= QStyle::State_Selected;
        if (c.foco)
            ativa.state |= QStyle::State_HasFocus;
        img = pinta(ativa);
        // The active tab is 2 pixels wider on each side, its band on top.
        EXPECT_EQ(img.pixelColor(30, 4), CorBGR(0x0097E5));
        EXPECT_EQ(img.pixelColor(30, 5), CorBGR(0x3BB7F9));
        // The active tab spans columns 2 to 65. Taking 3 off the left and top and 4 off the right
        // and bottom gives columns 5 to 61, 57 pixels beginning with a dot, so (57 + 1) / 2 = 29
        // black ones are expected, and none without the focus.
        const QRect r = aba.rect.adjusted(-2, 0, 2, 0).adjusted(3, 3, -4, -4);
        int n = 0;
        for (int x = r.left(); x <= r.right(); ++x)
            n += img.pixelColor(x, r.top()) == QColor(Qt::black);
        EXPECT_EQ(n, c.pontos ? (r.width() + 1) / 2 : 0) << c.foco;
    }
}

// The box around the pixels of that colour in the area.
QRect caixaDaCor(const QImage& img, const QRect& area, const QColor& c)
{
    // The box starts as a null rectangle and grows by one pixel at a time, so it stays null when
    // the colour is missing. A stray pixel elsewhere would stretch it, which is why a size of
    // exactly 16 by 16 also shows that the image is whole.
    QRect caixa;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (img.pixelColor(x, y) == c)
                caixa |= QRect(x, y, 1, 1);
    return caixa;
}

// A tab's image and caption as a bit button lays them out: the image left
// of the caption 4 pixels apart, the pair centred in the tab (the active
// tab 2 pixels wider on each side, the others 2 pixels lower), both
// centred vertically; on tabs at the left or right the image stands above
// the caption.
TEST(TEvXPStyle, TabsPlaceTheirImageBesideOrAboveTheCaptionAsABitButtonDoes)
{
    RestauraCoresXP();
    TEvXPStyle estilo;
    QPixmap vermelho(16, 16);
    vermelho.fill(Qt::red);
    for (const QTabWidget::TabPosition lado : {QTabWidget::North, QTabWidget::West}) {
        SCOPED_TRACE(lado);
        QTabWidget abas;
        abas.setTabPosition(lado);
        abas.addTab(new QWidget, QIcon(vermelho), QStringLiteral("Cadastro"));
        abas.addTab(new QWidget, QIcon(vermelho), QStringLiteral("&Mandatos"));
        abas.addTab(new QWidget, QStringLiteral("Sem imagem"));
        abas.resize(420, 260);
        aplicaEstilo(abas, estilo);
        abas.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&abas));
        QTabBar* barra = abas.tabBar();
        const QImage img = desenha(*barra);
        const QFontMetrics medida = barra->fontMetrics();
        for (int i = 0; i < barra->count(); ++i) {
            SCOPED_TRACE(i);
            const QRect aba = i == barra->currentIndex() ? barra->tabRect(i).adjusted(-2, 0, 2, 0)
                                                         : barra->tabRect(i).adjusted(0, 2, 0, 0);
            // The ampersand marks the shortcut letter and is not drawn, so it must not count in
            // the caption's width.
            const QString texto = barra->tabText(i).remove(u'&');
            const QRect imagem = caixaDaCor(img, barra->tabRect(i), Qt::red);
            // inside the active tab's focus dots
            const auto [esquerda, direita] = colunasEscuras(img, aba.adjusted(5, 5, -5, -5));
            ASSERT_GE(esquerda, 0);
            if (i == 2) {
                // Without an image the caption alone is centred.
                EXPECT_TRUE(imagem.isNull());
                EXPECT_LE(std::abs((esquerda + direita) / 2 - aba.center().x()), 2);
                continue;
            }
            ASSERT_EQ(imagem.size(), QSize(16, 16));
            if (lado == QTabWidget::North) {
                // In a tab of 100 pixels with a caption of 52, the pair takes 72 and the image
                // begins (100 - 72) / 2 = 14 pixels in. The caption may begin up to two pixels
                // later than the gap says, because of the space at the left of its first letter.
                const int conjunto = 16 + 4 + medida.horizontalAdvance(texto);
                EXPECT_EQ(imagem.left(), aba.left() + (aba.width() - conjunto) / 2);
                EXPECT_EQ(imagem.top(), aba.top() + (aba.height() - 16) / 2);
                EXPECT_GE(esquerda, imagem.right() + 1 + 4);
                EXPECT_LE(esquerda, imagem.right() + 1 + 4 + 2);
            } else {
                // At the side the two are stacked, so the text's height takes the place of its
                // width. The caption is still written across: a rotated one would cover a stretch
                // about as narrow as a line is high, and the last check below would fail.
                const int conjunto = 16 + 4 + medida.height();
                EXPECT_EQ(imagem.top(), aba.top() + (aba.height() - conjunto) / 2);
                EXPECT_EQ(imagem.left(), aba.left() + (aba.width() - 16) / 2);
                // the caption reads across, whole, under the image
                EXPECT_LE(std::abs((esquerda + direita) / 2 - aba.center().x()), 2);
                EXPECT_GE(direita - esquerda + 3, medida.horizontalAdvance(texto) - 2);
            }
        }
    }
}

// A strong red background behind the radio button makes it visible where the edge of the circle is
// blended. The second half measures the combo's arrow button by its border.
TEST(TEvXPStyle, RadioImagesBlendTheirEdgeIntoTheControlsColourAndCombosPlaceTheirArrowButton)
{
    RestauraCoresXP();
    TEvXPStyle estilo;
    QRadioButton radio(QStringLiteral("Sintético"));
    QPalette cores = radio.palette();
    cores.setColor(QPalette::Window, QColor(250, 20, 20));
    radio.setPalette(cores);
    radio.setStyle(&estilo);
    radio.resize(120, 24);
    QStyleOptionButton o;
    o.initFrom(&radio);
    const QRect indicador = estilo.subElementRect(QStyle::SE_RadioButtonIndicator, &o, &radio);
    // The circle sits in a 14-pixel square centred vertically in the indicator, and its middle is
    // 6 pixels from the left and 7 from the top of that square. The offsets used below count from
    // this point.
    const QPoint centro(indicador.left() + 6, indicador.top() + (indicador.height() - 14) / 2 + 7);
    const QColor borda = Mix(QColor(250, 20, 20), CorBGR(0x815421), 50);
    for (const bool marcado : {false, true}) {
        radio.setChecked(marcado);
        const QImage img = desenha(radio);
        // Four offsets mirrored over both axes give 16 points around the circle. They must all
        // have the half-blended edge colour whether or not the button is checked.
        for (const QPoint& d : {QPoint(2, 6), QPoint(4, 5), QPoint(5, 4), QPoint(6, 2)})
            for (const int sx : {-1, 1})
                for (const int sy : {-1, 1})
                    EXPECT_EQ(img.pixelColor(centro + QPoint(sx * d.x(), sy * d.y())), borda)
                        << marcado << " " << d.x() << "," << d.y();
        // The strip beside the circle takes the control's colour.
        EXPECT_EQ(img.pixelColor(indicador.left(), centro.y() - 6), QColor(250, 20, 20));
        // Compares two truth values: the middle has one of the mark colours when the button is
        // checked and neither of them when it is not.
        EXPECT_EQ(img.pixelColor(centro) == CorXP(QStringLiteral("clCheckMark")) ||
                      img.pixelColor(centro) == CorXP(QStringLiteral("clCheckMarkGrayed")),
                  marcado);
    }

    // The arrow button: the combo less 2 pixels, a thumb wide at the right.
    QComboBox combo;
    combo.addItem(QStringLiteral("Prefeitura Municipal"));
    combo.setStyle(&estilo);
    combo.resize(180, 24);
    const QImage img = desenha(combo);
    const int polegar = estilo.pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &combo);
    // With a thumb of 16 pixels in a combo 180 wide, the button covers columns 162 to 177, and the
    // pixel before it must not be border. The checks on rows 2 and 21 give it the same 2-pixel
    // distance from the top and bottom of the 24-pixel combo.
    const int esquerda = combo.width() - 2 - polegar;
    const QColor bordaSeta = CorXP(QStringLiteral("clArrowBtnBorder"));
    EXPECT_EQ(img.pixelColor(esquerda, 12), bordaSeta);
    EXPECT_NE(img.pixelColor(esquerda - 1, 12), bordaSeta);
    EXPECT_EQ(img.pixelColor(combo.width() - 3, 12), bordaSeta);
    EXPECT_EQ(img.pixelColor(esquerda + polegar / 2, 2), bordaSeta);
    EXPECT_EQ(img.pixelColor(esquerda + polegar / 2, 21), bordaSeta);
}

// Setting the state from code emits no clicked signal, while a mouse click emits one and toggles
// once. The drawn state is separate from the checked one: 1 is unchecked and 2 the look while the
// button is held.
TEST(TEvCheckBox, AClickTogglesOnceAndWritingFiresNothing)
{
    TEvCheckBox caixa;
    caixa.setText(QStringLiteral("Destacar Agrupamento"));
    caixa.resize(160, 17);
    QSignalSpy cliques(&caixa, &QAbstractButton::clicked);
    caixa.setChecked(true);
    EXPECT_EQ(cliques.count(), 0);
    QTest::mouseClick(&caixa, Qt::LeftButton);
    EXPECT_FALSE(caixa.Checked());
    EXPECT_EQ(cliques.count(), 1);
    EXPECT_EQ(caixa.EstadoDesenhado(), 1);
    QTest::mousePress(&caixa, Qt::LeftButton);
    EXPECT_EQ(caixa.EstadoDesenhado(), 2);
    // Turned off while the mouse is still down, so the drawing falls back to the unchecked state
    // at once. The click itself is not lost: the release after it still checks the box.
    caixa.setShowTranslate(false);
    EXPECT_EQ(caixa.EstadoDesenhado(), 1);
    QTest::mouseRelease(&caixa, Qt::LeftButton);
    EXPECT_TRUE(caixa.Checked());
}

TEST(TEvCheckBox, ImageIndexesAndTheBuiltInBox)
{
    TEvCheckBox caixa;
    QList<QPixmap> imagens;
    for (QColor c : {QColor(Qt::red), QColor(Qt::blue), QColor(Qt::yellow)}) {
        QPixmap p(16, 24);
        p.fill(c);
        imagens << p;
    }
    // Giving three images sets the indexes to 0, 1 and 2 and makes the control at least as high as
    // the images, 24 pixels.
    caixa.setGlyphs(imagens);
    EXPECT_EQ(caixa.IndexChecked(), 0);
    EXPECT_EQ(caixa.IndexUnchecked(), 1);
    EXPECT_EQ(caixa.IndexTranslate(), 2);
    EXPECT_GE(caixa.height(), 24);
    // The list has no image 5, so the index reads back as -1, meaning no image.
    caixa.setIndexTranslate(5);
    EXPECT_EQ(caixa.IndexTranslate(), -1);
    caixa.setChecked(true);
    EXPECT_EQ(desenha(caixa).pixelColor(8, caixa.height() / 2), QColor(Qt::red));
    // An index of -1 draws the built-in box for that state: checked, green
    // with a white tick.
    caixa.setIndexChecked(-1);
    // The inside of the 13-pixel box, centred in the 16-pixel image area:
    // half the spare room plus one half, ties to even, and the frame.
    const auto dentro = [](int area) {
        // For the 16-pixel width: 3 / 2 + 0.5 = 2, plus 1 for the frame, gives 3. For a height of
        // 24 it is 5.5 + 0.5 = 6, so 7. An even difference ends in a half and goes to the even
        // neighbour: a height of 17 gives 2.5, rounded to 2, and so 3.
        return static_cast<int>(std::nearbyint((area - 13) / 2.0 + 0.5)) + 1;
    };
    const int x = dentro(16);
    const int y = dentro(caixa.height());
    QImage img = desenha(caixa);
    EXPECT_EQ(img.pixelColor(x, y), QColor(0x00, 0x80, 0x00));
    EXPECT_EQ(img.pixelColor(x + 2, y + 4), QColor(Qt::white));
    // Disabling leaves the built-in box as green as before.
    caixa.setEnabled(false);
    img = desenha(caixa);
    EXPECT_EQ(img.pixelColor(x, y), QColor(0x00, 0x80, 0x00));
    caixa.setEnabled(true);
    const int alta = caixa.height();
    QFont maior = caixa.font();
    maior.setPointSize(maior.pointSize() * 3);
    caixa.setFont(maior);
    EXPECT_GT(caixa.height(), alta);
    const int grande = caixa.height();
    // Going back to the normal font does not shrink the control: the height grows with a larger
    // font but keeps what it has reached.
    caixa.setFont(QFont());
    EXPECT_EQ(caixa.height(), grande);
}

// A number that fails the check must undo the move: the handler is told once, the edit emits no
// editingFinished, the focus comes back and the whole text is selected for retyping. Only after a
// valid number does the edit's own exit run. The error counter is shared by both checkers and
// stays at 1 to the end.
TEST(AssociacaoCheck, AnInvalidNumberKeepsTheFocusAndSkipsTheEditsOwnExit)
{
    Tela t;
    AssociacaoCheck* cpf = AssociacaoCheck::CPF(&t.janela);
    cpf->setAssociate(t.edit);
    int erros = 0;
    cpf->OnError = [&](QLineEdit&) { ++erros; };
    QSignalSpy saidas(t.edit, &QLineEdit::editingFinished);
    Tela::foca(t.edit);
    t.edit->setText(QStringLiteral("123.456.789-08"));
    Tela::foca(t.memo);
    // A second round of events lets a focus move that was posted during the first one finish
    // before hasFocus is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(erros, 1);
    EXPECT_EQ(saidas.count(), 0);
    EXPECT_TRUE(t.edit->hasFocus());
    EXPECT_EQ(t.edit->selectedText(), QStringLiteral("123.456.789-08"));
    t.edit->setText(QStringLiteral("123.456.789-09"));
    Tela::foca(t.memo);
    EXPECT_EQ(erros, 1);
    EXPECT_EQ(saidas.count(), 1);

    // Binding another edit gives the first its exit back.
    cpf->setAssociate(t.guardado);
    Tela::foca(t.edit);
    // "1" is no valid CPF, yet leaving the edit raises no error, which shows that the old binding
    // is really gone. The same edit is then free to be bound to the CNPJ checker.
    t.edit->setText(QStringLiteral("1"));
    Tela::foca(t.memo);
    EXPECT_EQ(erros, 1);
    AssociacaoCheck* cnpj = AssociacaoCheck::CNPJ(&t.janela);
    cnpj->setAssociate(t.edit);
    cnpj->OnError = [&](QLineEdit&) { ++erros; };
    Tela::foca(t.edit);
    t.edit->setText(QStringLiteral("11.222.333/0001-81"));
    Tela::foca(t.memo);
    EXPECT_EQ(erros, 1);
    // The checker holds no pointer to a deleted edit: once the edit is gone, Associate() answers
    // null.
    delete t.edit;
    EXPECT_EQ(cnpj->Associate(), nullptr);
}

// Values are written and read by property name through Qt's meta-object system, as a form would
// do. Both objects need the same key, and it is set before the text because a change of key
// empties the text, as the last step shows.
TEST(TEvCriptografaComponente, ThePropertiesGoThroughTheCipher)
{
    TEvCriptografaComponente a;
    TEvCriptografaComponente b;
    a.setProperty("Key", QStringLiteral("#!%&"));
    b.setProperty("Key", QStringLiteral("#!%&"));
    a.setProperty("Text", QStringLiteral("ANA"));
    // Just the ciphered hex passes from one object to the other, so the second can show ANA only
    // by deciphering it with its own key.
    b.setProperty("CriptoHex", a.property("CriptoHex"));
    EXPECT_EQ(b.property("Text").toString(), QStringLiteral("ANA"));
    EXPECT_EQ(b.CriptoBin(), a.CriptoBin());
    a.setKey(QStringLiteral("outra"));
    EXPECT_TRUE(a.Text().isEmpty());
}

} // namespace
} // namespace velta
