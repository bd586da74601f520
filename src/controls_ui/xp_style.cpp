#include "controls_ui/xp_style.h"

#include "platform/dataset/client_dataset.h"
#include "platform/dataset/field.h"
#include "platform/dataset/table_model.h"
#include "platform/widgets/controles.h"

#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>

namespace velta {

namespace {

struct EntradaCor
{
    const char* nome;
    unsigned padrao;
};

// The palette with its defaults, in $BBGGRR.
constexpr std::array<EntradaCor, 30> kPaleta = {{
    {"clEditBorder", 0xC39D75},
    {"clBtnFaceShadow", 0xDBE3E3},
    {"clBtnFaceLight", 0xEEF4F4},
    {"clBtnBorder", 0x743C00},
    {"clBtnGrayText", 0x92A1A1},
    {"clBtnFaceSilver", 0xDFCCCD},
    {"clCheckBorder", 0x80511C},
    {"clCheckMark", 0x21A121},
    {"clCheckMarkGrayed", 0x72C173},
    {"clGroupBoxBorder", 0x99A8AC},
    {"clGroupBoxTitle", 0xA64D28},
    {"clProgressBorder", 0x686868},
    {"clProgressBackground", 0xFFFFFF},
    {"clProgressBar", 0x0BAB16},
    {"clArrowBtnBorder", 0xE7B9A5},
    {"clArrowBtnBorderShadow", 0xD99285},
    {"clArrowBtnBorderDisable", 0xDBE5E5},
    {"clArrowBtnFace", 0xFBD3C1},
    {"clArrowBtnFaceLight", 0xFEEAD2},
    {"clArrowBtnFaceShadow", 0xF2AC93},
    {"clArrowBtnFaceDisable", 0xE6EDED},
    {"clArrow", 0x85644D},
    {"clArrowDisable", 0xC2C9C9},
    {"clPageControlBorder", 0x9C9B91},
    {"clPageControlFace", 0xF6F7F8},
    {"clPageControlTabBorder", 0xB4A791},
    {"clStatusBarBorder", 0x859395},
    {"clGridHeaderFace", 0xD9E5E7},
    {"clGridHeaderBorder", 0xA7B1B3},
    {"clGridHeaderSelected", 0x0097E5},
}};

std::array<QColor, 30>& cores()
{
    static std::array<QColor, 30> atuais = [] {
        std::array<QColor, 30> a;
        for (std::size_t i = 0; i < kPaleta.size(); ++i)
            a[i] = CorBGR(kPaleta[i].padrao);
        return a;
    }();
    return atuais;
}

int indiceCor(const QString& nome)
{
    for (std::size_t i = 0; i < kPaleta.size(); ++i)
        if (nome == QLatin1String(kPaleta[i].nome))
            return static_cast<int>(i);
    return -1;
}

QColor cor(const char* nome)
{
    return CorXP(QLatin1String(nome));
}

MolduraXP moldura(unsigned a, unsigned b, unsigned c, unsigned d)
{
    return {{CorBGR(a), CorBGR(b), CorBGR(c), CorBGR(d)}};
}

MolduraXP molduraSetaNormal()
{
    return moldura(0xFCD8C9, 0xFCD8C9, 0xFBCDB2, 0xFBD1B6);
}
MolduraXP molduraSetaHot()
{
    return moldura(0xFEF0DD, 0xFDEDDC, 0xFCE2C2, 0xFEE8C4);
}
MolduraXP molduraSetaPressionada()
{
    return moldura(0xF0A47C, 0xF4A683, 0xEEB2A2, 0xEEA797);
}
MolduraXP molduraSetaDesabilitada()
{
    return moldura(0xECF1F1, 0xEAF0F0, 0xE3EBEB, 0xE4ECEC);
}

QColor janela()
{
    return QApplication::palette().color(QPalette::Base);
}

// The view whose header or corner square a widget is.
const QAbstractItemView* vistaDoCabecalho(const QWidget* w)
{
    return w ? qobject_cast<const QAbstractItemView*>(w->parentWidget()) : nullptr;
}

// A grid's title row or a list view's header (a tree view showing its
// header); other headers are neither.
const QTableView* gradeDoTitulo(const QWidget* w)
{
    return qobject_cast<const QTableView*>(vistaDoCabecalho(w));
}
const QTreeView* listaDoCabecalho(const QWidget* w)
{
    return qobject_cast<const QHeaderView*>(w) ? qobject_cast<const QTreeView*>(vistaDoCabecalho(w))
                                               : nullptr;
}

// The dataset model behind a data grid, nothing for other grids.
const DataSetTableModel* modeloDeDados(const QTableView* grade)
{
    return grade ? qobject_cast<const DataSetTableModel*>(grade->model()) : nullptr;
}

// The dataset behind a data grid's title row, nothing for other headers.
const DataSetTableModel* modeloDaGrade(const QWidget* w)
{
    const auto* titulos = qobject_cast<const QHeaderView*>(w);
    if (!titulos || titulos->orientation() != Qt::Horizontal)
        return nullptr;
    return modeloDeDados(gradeDoTitulo(w));
}

// A menu item: the image gutter at the left, the text 6 pixels past it and
// 6 short of the right edge.
constexpr int kGutterItemMenu = 24;
constexpr int kMargemItemMenu = kGutterItemMenu + 6;
constexpr int kFolgaItemMenu = 6;

// The left button held on a header or corner square since it went down
// there, and where the pointer last was (kept by the style's event filter).
constexpr const char* kBotaoAbaixo = "xpBotaoAbaixo";
constexpr const char* kPonteiro = "xpPonteiro";

// Whether the button held on the widget is over the rectangle (the cell
// less its margin).
bool botaoSobre(const QWidget* w, const QRect& area)
{
    return w && w->property(kBotaoAbaixo).toBool() &&
           area.contains(w->property(kPonteiro).toPoint());
}

// Whether a view wears the two-line frame of the flat look (the outer line
// in the edit border colour, the inner one in the view's colour), whose
// inner line a grid's title row and a list view's header frame cover.
bool molduraDupla(const QWidget* w)
{
    const auto* area = qobject_cast<const QAbstractScrollArea*>(w);
    if (!area || !(qobject_cast<const QAbstractItemView*>(w) ||
                   qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w)))
        return false;
    if (area->frameShape() != QFrame::StyledPanel || area->frameShadow() == QFrame::Plain)
        return false;
    // The lists of drop-downs and completers keep their own frame.
    return !(w->window()->windowType() == Qt::Popup);
}

// The order of a data grid's column taken from its dataset: nothing when
// the dataset is not ordered by that column alone (its index field names
// are the column's field, or its current index has exactly that field),
// true when the order is descending.
std::optional<bool> ordemDaColuna(const DataSetTableModel& modelo, int coluna)
{
    const ClientDataSet* ds = modelo.dataSet();
    const int indice = modelo.fieldIndex(coluna);
    if (!ds || indice < 0)
        return std::nullopt;
    const QString campo = ds->field(indice).fieldName();
    if (ds->indexFieldNames().trimmed().compare(campo, Qt::CaseInsensitive) == 0)
        return false;
    const QStringList campos = ds->activeIndexFields();
    if (campos.size() != 1 || campos.front().compare(campo, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    for (const IndexDef& d : ds->indexDefs())
        if (d.name.compare(ds->indexName(), Qt::CaseInsensitive) == 0)
            return d.descending || d.descFields.contains(campo, Qt::CaseInsensitive);
    return false;
}

// The sort mark: four rows in the sort colour, pointing down for an
// ascending order, centred in the rectangle.
void marcaOrdem(QPainter& p, const QRect& r, bool descendente)
{
    const QPoint c = r.center();
    p.save();
    p.setPen(CorBGR(0xC9A164));
    for (int i = 0; i < 4; ++i) {
        const int meia = descendente ? i : 3 - i;
        p.drawLine(c.x() - meia, c.y() - 2 + i, c.x() + meia, c.y() - 2 + i);
    }
    p.restore();
}

// Whether a window can be resized by the user.
bool redimensionavel(const QWidget* w)
{
    const QWidget* janela = w ? w->window() : nullptr;
    if (!janela)
        return true;
    return !(janela->windowFlags() & Qt::MSWindowsFixedSizeDialogHint) &&
           janela->minimumSize() != janela->maximumSize();
}

void retanguloArredondado(QPainter& p, const QRect& r, int canto, const QColor& borda,
                          const QBrush& fundo = Qt::NoBrush)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(borda);
    p.setBrush(fundo);
    p.drawRoundedRect(QRectF(r.adjusted(0, 0, -1, -1)), canto / 2.0, canto / 2.0);
    p.restore();
}

bool ligado(const QStyleOption& opt, QStyle::StateFlag f)
{
    return opt.state.testFlag(f);
}

// One cell of a grid's title row or of a list view's header: a face in
// gradient over all but its three bottom rows, which shade toward the
// border (toward the selection colour when selected), a light separator
// on its left and a dark one on its right, and its glyphs and caption on
// one line, vertically centred, with an end ellipsis: left-aligned 3
// pixels in, right-aligned 4 pixels from its end, or centred.
struct CelulaCabecalho
{
    QRect r;
    bool selecionado = false;
    bool apertado = false;
    bool separadorEsquerdo = true;
    Qt::Alignment alinhamento = Qt::AlignLeft;
    QString texto;
    QColor corTexto;
    // A glyph at each end of the cell, its width and how it is drawn.
    struct Glifo
    {
        int largura = 0;
        std::function<void(QPainter&, const QRect&)> desenha;
    } esquerdo, direito;
};

// Between a glyph and the caption.
constexpr int kEspacoGlifo = 2;

void desenhaCelula(QPainter& p, const CelulaCabecalho& c)
{
    const QRect& r = c.r;
    QColor face = cor("clGridHeaderFace");
    if (c.apertado)
        face = Mix(face, cor("clGridHeaderBorder"), 50);
    p.save();
    Gradient(p, r.adjusted(0, 0, 0, -3), 1, Mix(face, janela(), 40), face);
    QRect texto = r.adjusted(3, 0, -4, 0);
    if (c.esquerdo.desenha && c.esquerdo.largura > 0) {
        const QRect g(texto.left(), r.top(), c.esquerdo.largura, r.height());
        c.esquerdo.desenha(p, g);
        texto.setLeft(g.right() + 1 + kEspacoGlifo);
    }
    if (c.direito.desenha && c.direito.largura > 0) {
        const QRect g(texto.right() - c.direito.largura + 1, r.top(), c.direito.largura,
                      r.height());
        c.direito.desenha(p, g);
        texto.setRight(g.left() - 1 - kEspacoGlifo);
    }
    if (!c.texto.isEmpty() && texto.width() > 0) {
        const Qt::Alignment lado = c.alinhamento & Qt::AlignRight     ? Qt::AlignRight
                                   : c.alinhamento & Qt::AlignHCenter ? Qt::AlignHCenter
                                                                      : Qt::AlignLeft;
        p.setPen(c.corTexto);
        p.drawText(texto, lado | Qt::AlignVCenter | Qt::TextSingleLine,
                   p.fontMetrics().elidedText(c.texto, Qt::ElideRight, texto.width()));
    }
    const QColor x = c.selecionado ? cor("clGridHeaderSelected") : cor("clGridHeaderBorder");
    for (int i = 0; i < 3; ++i) {
        p.setPen(Mix(face, x, 33 * (i + 1)));
        p.drawLine(r.left(), r.bottom() - 2 + i, r.right(), r.bottom() - 2 + i);
    }
    if (c.separadorEsquerdo) {
        p.setPen(Mix(cor("clGridHeaderBorder"), janela(), 90));
        p.drawLine(r.left(), r.top() + 2, r.left(), r.bottom() - 5);
    }
    p.setPen(cor("clGridHeaderBorder"));
    p.drawLine(r.right(), r.top() + 2, r.right(), r.bottom() - 5);
    p.restore();
}

// The first column of a grid's title row in visual order.
int primeiraColuna(const QHeaderView& titulos)
{
    for (int v = 0; v < titulos.count(); ++v)
        if (!titulos.isSectionHidden(titulos.logicalIndex(v)))
            return titulos.logicalIndex(v);
    return -1;
}

// Codes of the title cells that are not columns.
constexpr int kCanto = -1;       // the indicator column's title (the corner square)
constexpr int kRestoTitulo = -2; // the title row past the last column

// A grid's title cell as the flat look draws it, in the coordinates of the
// widget w that shows it (the title row, or the corner square for the
// indicator's title), given the cell's rectangle r there. On a grid in the
// two-line frame the cells also cover the frame's inner line above them,
// and the first column's cell (the indicator's when it is shown) the line
// to its left too: in the grid's own coordinates a cell spans its column
// and the grid line after it, moved one pixel down and, after the first
// column, two pixels right instead of one. A cell is pressed while the
// button held on the title row is over the cell (less its grid line) less
// 4 pixels on each side; a data grid selects the title of its current
// column unless it selects whole rows, other grids those of the columns
// their selection touches.
CelulaCabecalho tituloDaGrade(const QTableView& grade, const QWidget& w, int secao, const QRect& r)
{
    CelulaCabecalho c;
    const int anel = grade.frameWidth() >= 2 ? 1 : 0;
    const QHeaderView* titulos = grade.horizontalHeader();
    const bool primeiro = secao == kCanto || (secao >= 0 && grade.verticalHeader()->isHidden() &&
                                              secao == primeiraColuna(*titulos));
    c.r = r.adjusted(primeiro ? -anel : 0, -anel, 0, 0);
    if (secao == kRestoTitulo)
        return c;
    c.apertado = botaoSobre(&w, r.adjusted(4, 4, -5, -5));
    if (secao < 0 || !grade.selectionModel())
        return c;
    if (modeloDeDados(&grade)) {
        const QModelIndex atual = grade.currentIndex();
        c.selecionado = grade.selectionBehavior() != QAbstractItemView::SelectRows &&
                        atual.isValid() && atual.column() == secao;
    } else {
        c.selecionado = titulos->highlightSections() &&
                        grade.selectionModel()->columnIntersectsSelection(secao, grade.rootIndex());
    }
    return c;
}

// The sort mark as a 12-pixel glyph.
CelulaCabecalho::Glifo glifoOrdem(bool descendente)
{
    return {12, [descendente](QPainter& p, const QRect& g) { marcaOrdem(p, g, descendente); }};
}

// A header cell from the header's option: a grid's title (the indicator's
// title without caption; a data grid's sort mark from its dataset's order,
// at the title's right, at its left when the title is right-aligned), a
// list view's item (pressed while the button is over it less 8 pixels on
// each side, its image at the left, a left separator for every item after
// the first) or any other header's section with the view's own states.
CelulaCabecalho celulaDoCabecalho(const QStyleOptionHeader& h, const QWidget* w, int ladoIcone)
{
    CelulaCabecalho c;
    const QTableView* grade = gradeDoTitulo(w);
    const bool canto = grade && !qobject_cast<const QHeaderView*>(w);
    if (grade) {
        c = tituloDaGrade(*grade, *w, canto ? kCanto : h.section, h.rect);
        if (canto)
            return c;
    } else {
        c.r = h.rect;
        if (listaDoCabecalho(w)) {
            c.apertado = botaoSobre(w, h.rect.adjusted(8, 8, -8, -8));
            c.separadorEsquerdo = h.position != QStyleOptionHeader::Beginning &&
                                  h.position != QStyleOptionHeader::OnlyOneSection;
        } else {
            c.apertado = ligado(h, QStyle::State_Sunken);
            c.selecionado = ligado(h, QStyle::State_On);
        }
        if (!h.icon.isNull()) {
            const QIcon icone = h.icon;
            const QIcon::Mode modo =
                ligado(h, QStyle::State_Enabled) ? QIcon::Normal : QIcon::Disabled;
            c.esquerdo = {ladoIcone, [icone, modo, ladoIcone](QPainter& p, const QRect& g) {
                              QRect q(0, 0, ladoIcone, ladoIcone);
                              q.moveCenter(g.center());
                              icone.paint(&p, q, Qt::AlignCenter, modo);
                          }};
        }
    }
    c.texto = h.text;
    c.alinhamento = h.textAlignment;
    c.corTexto =
        h.palette.color(ligado(h, QStyle::State_Enabled) ? QPalette::Active : QPalette::Disabled,
                        QPalette::ButtonText);
    if (const DataSetTableModel* modelo = modeloDeDados(grade)) {
        if (const std::optional<bool> desc = ordemDaColuna(*modelo, h.section)) {
            if (h.textAlignment & Qt::AlignRight)
                c.esquerdo = glifoOrdem(*desc);
            else
                c.direito = glifoOrdem(*desc);
        }
    } else if (h.sortIndicator != QStyleOptionHeader::None) {
        c.direito = glifoOrdem(h.sortIndicator != QStyleOptionHeader::SortDown);
    }
    return c;
}

// A grid's title cells over the inner line of its two-line frame: the part
// of each cell that lies outside the title row, drawn with the frame.
void tituloSobreMoldura(QPainter& p, const QTableView& grade)
{
    const QHeaderView* titulos = grade.horizontalHeader();
    if (grade.frameWidth() < 2 || titulos->isHidden())
        return;
    p.save();
    p.setClipRegion(QRegion(grade.rect()) - QRegion(grade.contentsRect()));
    const auto desenha = [&p](CelulaCabecalho c, QPoint origem) {
        c.r.translate(origem);
        desenhaCelula(p, c);
    };
    const auto* canto = grade.findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    if (canto && !grade.verticalHeader()->isHidden() && canto->width() > 0)
        desenha(tituloDaGrade(grade, *canto, kCanto, canto->rect()), canto->pos());
    const QPoint origem = titulos->geometry().topLeft();
    for (int v = 0; v < titulos->count(); ++v) {
        const int secao = titulos->logicalIndex(v);
        const int x = titulos->sectionViewportPosition(secao);
        if (titulos->isSectionHidden(secao) || x >= titulos->width() ||
            x + titulos->sectionSize(secao) <= 0)
            continue;
        desenha(tituloDaGrade(grade, *titulos, secao,
                              QRect(x, 0, titulos->sectionSize(secao), titulos->height())),
                origem);
    }
    const int fim = titulos->length() - titulos->offset();
    if (fim < titulos->width())
        desenha(tituloDaGrade(grade, *titulos, kRestoTitulo,
                              QRect(fim, 0, titulos->width() - fim, titulos->height())),
                origem);
    p.restore();
}

// The frame line of a list view's header in the header face, on the inner
// line of the two-line frame: up its left side, across its top and down
// its right side.
void molduraDoCabecalho(QPainter& p, const QTreeView& lista)
{
    const QHeaderView* cabecalho = lista.header();
    if (lista.frameWidth() < 2 || cabecalho->isHidden())
        return;
    const QRect h = cabecalho->geometry();
    const QPoint caminho[] = {{h.left() - 1, h.bottom()},
                              {h.left() - 1, h.top() - 1},
                              {h.right() + 1, h.top() - 1},
                              {h.right() + 1, h.bottom()}};
    p.save();
    p.setPen(cor("clGridHeaderFace"));
    p.drawPolyline(caminho, 4);
    p.restore();
}

// The part of a grid's frame that its title cells cover.
QRegion anelDoTitulo(const QTableView& grade)
{
    const int fw = grade.frameWidth();
    const QHeaderView* titulos = grade.horizontalHeader();
    if (fw < 2 || titulos->isHidden())
        return {};
    return QRegion(fw - 1, fw - 1, grade.width() - 2 * (fw - 1), 1) +
           QRegion(fw - 1, fw - 1, 1, titulos->height() + 1);
}

// A focus rectangle of dots on every other pixel.
void retanguloFoco(QPainter& p, const QRect& r, const QColor& c)
{
    if (r.width() < 2 || r.height() < 2)
        return;
    p.save();
    p.setPen(c);
    for (int x = r.left(); x <= r.right(); x += 2) {
        p.drawPoint(x, r.top());
        p.drawPoint(x, r.bottom());
    }
    for (int y = r.top(); y <= r.bottom(); y += 2) {
        p.drawPoint(r.left(), y);
        p.drawPoint(r.right(), y);
    }
    p.restore();
}

// A disabled menu item's image: each pixel the grey of the average of its
// red, green and blue plus 20, at most 246.
QPixmap imagemCinza(const QPixmap& imagem)
{
    QImage img = imagem.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* linha = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = linha[x];
            const int nivel = std::min((qRed(c) + qGreen(c) + qBlue(c)) / 3 + 20, 246);
            linha[x] = qRgba(nivel, nivel, nivel, qAlpha(c));
        }
    }
    QPixmap cinza = QPixmap::fromImage(img);
    cinza.setDevicePixelRatio(imagem.devicePixelRatio());
    return cinza;
}

// The radio button's image strip: cells of 15 pixels whose 14 by 14
// images start one pixel in (at rest unchecked and checked, then under the
// pointer unchecked and checked), a circle around (6, 7) of each image on a
// background of the strip's transparent colour.
const QImage& tiraRadio()
{
    static const QImage tira = [] {
        QImage img(61, 14, QImage::Format_RGB32);
        img.fill(QColor(0xFF, 0x00, 0xFF));
        for (int celula = 0; celula < 4; ++celula) {
            const bool marcado = celula % 2 == 1;
            const bool hot = celula >= 2;
            const int x0 = 1 + celula * 15;
            for (int y = 0; y < 14; ++y)
                for (int x = 0; x < 14; ++x) {
                    const double d = std::hypot(x - 6, y - 7);
                    if (d > 6.7)
                        continue;
                    QColor c = Mix(CorBGR(0xFFFFFF), CorBGR(0xD6DFE2), static_cast<int>(d * 15));
                    if (d > 5.4)
                        c = hot ? CorBGR(0x0097E5) : CorBGR(0x815421);
                    else if (hot && d > 4.4)
                        c = CorBGR(0x89D8FD);
                    if (marcado && d < 2.9)
                        c = d < 1.5 ? CorBGR(0x72C173) : CorBGR(0x21A121);
                    img.setPixelColor(x0 + x, y, c);
                }
        }
        return img;
    }();
    return tira;
}

// Whether a push button is a bit button (a button with a picture).
bool botaoComFigura(const QWidget* w)
{
    return qobject_cast<const TBitBtn*>(w) || qobject_cast<const TRzBitBtn*>(w);
}

// The list view whose vertical scroll bar a widget is.
const QTreeView* listaDaBarra(const QWidget* w)
{
    for (const QWidget* pai = w ? w->parentWidget() : nullptr; pai; pai = pai->parentWidget())
        if (const auto* lista = qobject_cast<const QTreeView*>(pai))
            return lista->verticalScrollBar() == w ? lista : nullptr;
    return nullptr;
}

// The right side of a list view's header frame line lies on the first
// column of its vertical scroll bar, which stands beside the header: that
// part follows each painting of the bar, over it.
void molduraDoCabecalhoNaBarra(QPainter& p, const QTreeView& lista, const QWidget& barra)
{
    const QHeaderView* cabecalho = lista.header();
    if (lista.frameWidth() < 2 || cabecalho->isHidden())
        return;
    const QRect h = cabecalho->geometry();
    p.save();
    p.setPen(cor("clGridHeaderFace"));
    p.drawLine(barra.mapFrom(&lista, QPoint(h.right() + 1, h.top() - 1)),
               barra.mapFrom(&lista, QPoint(h.right() + 1, h.bottom())));
    p.restore();
}

bool abaDeLado(const QStyleOptionTab& aba)
{
    return aba.shape == QTabBar::RoundedWest || aba.shape == QTabBar::RoundedEast ||
           aba.shape == QTabBar::TriangularWest || aba.shape == QTabBar::TriangularEast;
}

// The rectangle a tab is drawn in: the active tab stands 2 pixels higher
// than the others and is 2 pixels wider on each side; an inactive tab
// below the pages sits one pixel lower.
QRect retanguloAba(const QStyleOption& opt)
{
    const auto* aba = qstyleoption_cast<const QStyleOptionTab*>(&opt);
    const bool embaixo =
        aba && (aba->shape == QTabBar::RoundedSouth || aba->shape == QTabBar::TriangularSouth);
    if (opt.state.testFlag(QStyle::State_Selected))
        return opt.rect.adjusted(-2, 0, 2, 0);
    if (embaixo)
        return opt.rect.adjusted(0, 0, 0, -2).translated(0, 1);
    return opt.rect.adjusted(0, 2, 0, 0);
}

} // namespace

void GlyphAndText(QPainter& p, const QRect& r, const QPixmap& glifo, LayoutGlifo layout, int espaco,
                  const QString& texto, bool apertado, const QColor& corTexto, int mnemonico)
{
    const QFontMetrics medida = p.fontMetrics();
    const QSize t = texto.isEmpty() ? QSize() : medida.size(Qt::TextShowMnemonic, texto);
    const QSize g = glifo.isNull() ? QSize() : glifo.deviceIndependentSize().toSize();
    if (t.isEmpty() || g.isEmpty())
        espaco = 0;
    const bool aoLado = layout == LayoutGlifo::Esquerda || layout == LayoutGlifo::Direita;
    const bool glifoPrimeiro = layout == LayoutGlifo::Esquerda || layout == LayoutGlifo::Acima;
    QPoint pg, pt;
    if (aoLado) {
        const int x0 = r.left() + (r.width() - (g.width() + espaco + t.width())) / 2;
        pg = {glifoPrimeiro ? x0 : x0 + t.width() + espaco,
              r.top() + (r.height() - g.height()) / 2};
        pt = {glifoPrimeiro ? x0 + g.width() + espaco : x0,
              r.top() + (r.height() - t.height()) / 2};
    } else {
        const int y0 = r.top() + (r.height() - (g.height() + espaco + t.height())) / 2;
        pg = {r.left() + (r.width() - g.width()) / 2,
              glifoPrimeiro ? y0 : y0 + t.height() + espaco};
        pt = {r.left() + (r.width() - t.width()) / 2,
              glifoPrimeiro ? y0 + g.height() + espaco : y0};
    }
    if (apertado) {
        pg += QPoint(1, 1);
        pt += QPoint(1, 1);
    }
    if (!g.isEmpty())
        p.drawPixmap(pg, glifo);
    if (t.isEmpty())
        return;
    QRect lugar(pt, t);
    lugar.setLeft(std::max(lugar.left(), r.left() + 3));
    lugar.setRight(std::min(lugar.right(), r.right() - 3));
    if (lugar.width() <= 0)
        return;
    p.save();
    p.setPen(corTexto);
    p.drawText(lugar, Qt::AlignCenter | Qt::TextSingleLine | mnemonico,
               medida.elidedText(texto, Qt::ElideRight, lugar.width(), Qt::TextShowMnemonic));
    p.restore();
}

QColor CorBGR(unsigned valor)
{
    return QColor(valor & 0xFF, (valor >> 8) & 0xFF, (valor >> 16) & 0xFF);
}

QColor CorXP(const QString& nome)
{
    const int i = indiceCor(nome);
    return i < 0 ? QColor() : cores()[static_cast<std::size_t>(i)];
}

void ChangeColor(const QString& nome, const QColor& c)
{
    const int i = indiceCor(nome);
    if (i >= 0)
        cores()[static_cast<std::size_t>(i)] = c;
}

void RestauraCoresXP()
{
    for (std::size_t i = 0; i < kPaleta.size(); ++i)
        cores()[i] = CorBGR(kPaleta[i].padrao);
}

QStringList NomesCoresXP()
{
    QStringList nomes;
    for (const EntradaCor& e : kPaleta)
        nomes << QLatin1String(e.nome);
    return nomes;
}

MolduraXP MolduraFocus()
{
    return moldura(0xF6D4BC, 0xF6D4BC, 0xEE8269, 0xEBBB9D);
}
MolduraXP MolduraHot()
{
    return moldura(0x95DDFE, 0x89D8FD, 0x0097E5, 0x3BB7F9);
}
MolduraXP MolduraRaised()
{
    return moldura(0xFFFFFF, 0xEAF5F5, 0xD6E1E4, 0xE8F0F0);
}
MolduraXP MolduraBox()
{
    return moldura(0xD6DFE2, 0xEAF0F0, 0xEAF5F5, 0xEAF5F5);
}
MolduraXP MolduraTab()
{
    return moldura(0xFFFFFF, 0xEAF5F5, 0xC4D0D5, 0xD6DFE2);
}

QColor Mix(const QColor& a, const QColor& b, int p)
{
    const auto canal = [p](int x, int y) { return x + (y - x) * p / 100; };
    return QColor(canal(a.red(), b.red()), canal(a.green(), b.green()), canal(a.blue(), b.blue()));
}

void Gradient(QPainter& p, const QRect& r, int tipo, const QColor& inicio, const QColor& fim)
{
    if (r.isEmpty())
        return;
    const auto passo = [&](int i) { return Mix(inicio, fim, i * 100 / 255); };
    if (tipo == 2) {
        QLinearGradient g(r.topLeft(), r.bottomRight());
        g.setColorAt(0, inicio);
        g.setColorAt(1, fim);
        p.fillRect(r, g);
        return;
    }
    const int extensao = tipo == 1 ? r.height() : r.width();
    for (int i = 0; i < 256; ++i) {
        const int de = i * extensao / 256;
        const int ate = (i + 1) * extensao / 256;
        if (ate <= de)
            continue;
        const QRect faixa = tipo == 1 ? QRect(r.left(), r.top() + de, r.width(), ate - de)
                                      : QRect(r.left() + de, r.top(), ate - de, r.height());
        p.fillRect(faixa, passo(i));
    }
}

void Frame(QPainter& p, const QRect& r, const MolduraXP& m)
{
    const auto moldura3d = [&p](const QRect& q, const QColor& claro, const QColor& escuro) {
        p.setPen(claro);
        p.drawLine(q.topLeft(), q.topRight());
        p.drawLine(q.topLeft(), q.bottomLeft());
        p.setPen(escuro);
        p.drawLine(q.bottomLeft(), q.bottomRight());
        p.drawLine(q.topRight(), q.bottomRight());
    };
    moldura3d(r.adjusted(0, 0, -1, -1), m.c[0], m.c[2]);
    moldura3d(r.adjusted(1, 1, -2, -2), m.c[1], m.c[3]);
}

void RoundedCorners(QPainter& p, const QRect& r, const QColor& a, const QColor& b)
{
    p.setPen(Mix(a, b, 50));
    const int x0 = r.left();
    const int y0 = r.top();
    const int x1 = r.right();
    const int y1 = r.bottom();
    for (const QPoint& d : {QPoint(0, 1), QPoint(1, 1), QPoint(1, 0)}) {
        p.drawPoint(x0 + d.x(), y0 + d.y());
        p.drawPoint(x1 - d.x(), y0 + d.y());
        p.drawPoint(x0 + d.x(), y1 - d.y());
        p.drawPoint(x1 - d.x(), y1 - d.y());
    }
}

void CheckMark(QPainter& p, int x, int y, const QColor& c)
{
    p.setPen(c);
    for (int i = 1; i <= 3; ++i) {
        const QPoint pontos[] = {{x + 2, y + i + 3}, {x + 4, y + i + 5}, {x + 9, y + i}};
        p.drawPolyline(pontos, 3);
    }
}

void Arrow(QPainter& p, const QRect& r, int direcao, int tamanho, const QColor& c)
{
    p.setPen(c);
    const QPoint centro = r.center();
    for (int espessura = 0; espessura < 3; ++espessura) {
        const int braco = tamanho + 1 + espessura;
        for (int i = -braco; i <= braco; ++i) {
            const int recuo = std::abs(i);
            switch (direcao) {
            case 0:
                p.drawPoint(centro.x() + i, centro.y() - 1 + braco - recuo - espessura);
                break;
            case 1:
                p.drawPoint(centro.x() + i, centro.y() + 1 - braco + recuo + espessura);
                break;
            case 2:
                p.drawPoint(centro.x() - 1 + braco - recuo - espessura, centro.y() + i);
                break;
            default:
                p.drawPoint(centro.x() + 1 - braco + recuo + espessura, centro.y() + i);
                break;
            }
        }
    }
}

void ArrowButton(QPainter& p, const QRect& r, bool habilitado, bool hot, bool pressionado,
                 int direcao, int tamanho)
{
    const QColor face = !habilitado   ? cor("clArrowBtnFaceDisable")
                        : pressionado ? cor("clArrowBtnFaceShadow")
                        : hot         ? cor("clArrowBtnFaceLight")
                                      : cor("clArrowBtnFace");
    const QColor borda = !habilitado   ? cor("clArrowBtnBorderDisable")
                         : pressionado ? cor("clArrowBtnBorderShadow")
                                       : cor("clArrowBtnBorder");
    retanguloArredondado(p, r, 2, borda, face);
    p.setPen(Mix(borda, janela(), 50));
    p.drawPoint(r.topLeft());
    p.drawPoint(r.topRight());
    p.drawPoint(r.bottomLeft());
    p.drawPoint(r.bottomRight());
    Frame(p, r.adjusted(1, 1, -1, -1),
          !habilitado   ? molduraSetaDesabilitada()
          : pressionado ? molduraSetaPressionada()
          : hot         ? molduraSetaHot()
                        : molduraSetaNormal());
    Arrow(p, r, direcao, tamanho, habilitado ? cor("clArrow") : cor("clArrowDisable"));
}

TEvXPStyle::TEvXPStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

bool TEvXPStyle::Pulado(const QWidget* w) const
{
    if (!m_active)
        return true;
    if (m_skipTag == 0)
        return false;
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (Tag(*p) == m_skipTag)
            return true;
    return false;
}

void TEvXPStyle::polish(QWidget* w)
{
    QProxyStyle::polish(w);
    // The hot frames follow the pointer.
    if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
        qobject_cast<QTabBar*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
        qobject_cast<QHeaderView*>(w))
        w->setAttribute(Qt::WA_Hover);
    // Headers and a grid's corner square keep the state of the button held
    // on them.
    if (auto* cabecalho = qobject_cast<QHeaderView*>(w))
        cabecalho->viewport()->installEventFilter(this);
    else if (qobject_cast<QAbstractButton*>(w) && gradeDoTitulo(w))
        w->installEventFilter(this);
    // The page control takes the page face as its colour.
    if (qobject_cast<QTabWidget*>(w) && !Pulado(w)) {
        QPalette cores = w->palette();
        cores.setColor(QPalette::Window, cor("clPageControlFace"));
        w->setPalette(cores);
    }
}

void TEvXPStyle::unpolish(QWidget* w)
{
    if (auto* cabecalho = qobject_cast<QHeaderView*>(w))
        cabecalho->viewport()->removeEventFilter(this);
    w->removeEventFilter(this);
    QProxyStyle::unpolish(w);
}

bool TEvXPStyle::eventFilter(QObject* o, QEvent* e)
{
    // A header's events arrive at its viewport.
    auto* w = qobject_cast<QWidget*>(o);
    if (auto* cabecalho = w ? qobject_cast<QHeaderView*>(w->parentWidget()) : nullptr;
        cabecalho && cabecalho->viewport() == w)
        w = cabecalho;
    if (!w)
        return false;
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        if (const auto* m = static_cast<QMouseEvent*>(e); m->button() == Qt::LeftButton) {
            w->setProperty(kBotaoAbaixo, e->type() != QEvent::MouseButtonRelease);
            w->setProperty(kPonteiro, m->position().toPoint());
            w->update();
        }
        break;
    case QEvent::MouseMove:
        if (w->property(kBotaoAbaixo).toBool())
            w->setProperty(kPonteiro, static_cast<QMouseEvent*>(e)->position().toPoint());
        break;
    case QEvent::Paint:
        // The title cells reach over the grid's frame, which is painted
        // with the grid: that part follows each painting of the title row.
        if (const QTableView* grade = gradeDoTitulo(w);
            grade && (w == grade->horizontalHeader() || !qobject_cast<QHeaderView*>(w)))
            const_cast<QTableView*>(grade)->update(anelDoTitulo(*grade));
        break;
    default:
        break;
    }
    return false;
}

int TEvXPStyle::pixelMetric(PixelMetric m, const QStyleOption* opt, const QWidget* w) const
{
    // Lists, trees, grids and memos wear the edit border on two lines.
    if (m == PM_DefaultFrameWidth && molduraDupla(w) && !Pulado(w))
        return 2;
    // Bit buttons and speed buttons push their picture and caption one
    // pixel right and down; plain push buttons keep theirs in place.
    if ((m == PM_ButtonShiftHorizontal || m == PM_ButtonShiftVertical) && w && !Pulado(w))
        return botaoComFigura(w) || qobject_cast<const QToolButton*>(w) ? 1 : 0;
    return QProxyStyle::pixelMetric(m, opt, w);
}

void TEvXPStyle::bordaEdit(QPainter& p, const QRect& r, const QColor& fundo) const
{
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(cor("clEditBorder"));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(fundo);
    p.drawRect(r.adjusted(1, 1, -2, -2));
    p.restore();
}

void TEvXPStyle::botao(QPainter& p, const QStyleOption& opt, const QWidget* w) const
{
    const QRect r = opt.rect;
    const bool hot = ligado(opt, State_MouseOver) && ligado(opt, State_Enabled);
    const bool pressionado = ligado(opt, State_Sunken);
    const QColor pai = w && w->parentWidget() ? w->parentWidget()->palette().color(QPalette::Window)
                                              : opt.palette.color(QPalette::Window);
    p.save();
    p.fillRect(r, pai);
    const QRect face = r.adjusted(1, 1, -1, -1);
    if (pressionado) {
        p.fillRect(face, cor("clBtnFaceSilver"));
        Gradient(p, face.adjusted(0, face.height() / 4, 0, 0), 1, cor("clBtnFaceSilver"),
                 Qt::white);
    } else {
        p.fillRect(face, Qt::white);
        const int topo = hot ? face.height() / 2 : face.height() / 4;
        Gradient(p, face.adjusted(0, topo, 0, 0), 1, cor("clBtnFaceLight"), cor("clBtnFaceSilver"));
    }
    retanguloArredondado(p, r, 4, cor("clBtnBorder"));
    // The default button shows the focus frame while no other button of
    // its kind (a bit button for a bit button) has the focus.
    const auto* botao = qobject_cast<const QPushButton*>(w);
    const QWidget* foco = QApplication::focusWidget();
    const bool outroComFoco = botaoComFigura(w) ? botaoComFigura(foco)
                                                : qobject_cast<const QPushButton*>(foco) != nullptr;
    const bool padrao = botao && botao->isDefault() && !outroComFoco;
    if (!pressionado) {
        if (hot)
            Frame(p, r.adjusted(1, 1, -1, -1), MolduraHot());
        else if (ligado(opt, State_HasFocus) || padrao)
            Frame(p, r.adjusted(1, 1, -1, -1), MolduraFocus());
    }
    RoundedCorners(p, r, cor("clBtnBorder"), pai);
    if (ligado(opt, State_HasFocus))
        retanguloFoco(p, r.adjusted(2, 2, -3, -3), opt.palette.color(QPalette::ButtonText));
    p.restore();
}

void TEvXPStyle::botaoRapido(QPainter& p, const QStyleOption& opt, const QWidget* w) const
{
    const auto* tb = qobject_cast<const QToolButton*>(w);
    const bool plano = tb && tb->autoRaise();
    const bool hot = ligado(opt, State_MouseOver) && ligado(opt, State_Enabled);
    const bool baixo = ligado(opt, State_On);
    const bool pressionado = ligado(opt, State_Sunken);
    const QColor pai = opt.palette.color(QPalette::Window);
    QColor face = pai;
    if (baixo)
        face = cor("clBtnFaceShadow");
    else if (pressionado)
        face = Mix(cor("clBtnFaceShadow"), cor("clBtnFaceLight"), 50);
    else if ((hot || !plano) && !(plano && !ligado(opt, State_Enabled)))
        face = cor("clBtnFaceLight");
    const QRect r = opt.rect;
    p.save();
    QColor borda;
    if (!plano || hot)
        borda = cor("clBtnBorder");
    else if (baixo)
        borda = cor("clBtnGrayText");
    if (face != pai || borda.isValid())
        retanguloArredondado(p, r, 4, borda.isValid() ? borda : face, face);
    if (ligado(opt, State_Enabled) && !pressionado && !baixo) {
        if (!plano && !hot)
            Frame(p, r.adjusted(1, 1, -1, -1), MolduraRaised());
        else if (plano && hot)
            Frame(p, r.adjusted(1, 1, -1, -1), MolduraRaised());
        else if (!plano && hot)
            Frame(p, r.adjusted(1, 1, -1, -1), MolduraHot());
    }
    if (borda.isValid())
        RoundedCorners(p, r, borda, pai);
    p.restore();
}

void TEvXPStyle::caixaMarcacao(QPainter& p, const QStyleOption& opt) const
{
    const bool habilitado = ligado(opt, State_Enabled);
    const bool hot = ligado(opt, State_MouseOver) && habilitado;
    const bool pressionado = ligado(opt, State_Sunken);
    QRect caixa(0, 0, 13, 13);
    caixa.moveCenter(opt.rect.center());
    p.save();
    p.fillRect(caixa, !habilitado   ? janela()
                      : pressionado ? cor("clBtnFaceShadow")
                                    : cor("clBtnFaceLight"));
    p.setPen(habilitado ? cor("clCheckBorder") : opt.palette.color(QPalette::Dark));
    p.drawRect(caixa.adjusted(0, 0, -1, -1));
    if (habilitado) {
        if (hot)
            Frame(p, caixa.adjusted(1, 1, -1, -1), MolduraHot());
        else if (!pressionado)
            Frame(p, caixa.adjusted(1, 1, -1, -1), MolduraBox());
    }
    if (ligado(opt, State_NoChange))
        p.fillRect(caixa.adjusted(3, 3, -3, -3),
                   hot ? cor("clCheckMark") : cor("clCheckMarkGrayed"));
    else if (ligado(opt, State_On))
        CheckMark(p, caixa.left(), caixa.top(),
                  habilitado ? CorBGR(0x21A121) : opt.palette.color(QPalette::Dark));
    p.restore();
}

void TEvXPStyle::botaoRadio(QPainter& p, const QStyleOption& opt) const
{
    const bool hot = ligado(opt, State_MouseOver) && ligado(opt, State_Enabled);
    const QColor fundo = opt.palette.color(QPalette::Window);
    const QRect faixa(opt.rect.left(), opt.rect.top(), 14, opt.rect.height());
    p.fillRect(faixa, fundo);
    // The cell of the image strip: at rest 1, under the pointer 31, each 15
    // further when checked.
    const int x = (hot ? 31 : 1) + (ligado(opt, State_On) ? 15 : 0);
    QImage imagem = tiraRadio().copy(x, 0, 14, 14);
    // The circle's edge blends into the control's colour.
    const QColor borda = Mix(fundo, CorBGR(0x815421), 50);
    for (const QPoint& d : {QPoint(2, 6), QPoint(4, 5), QPoint(5, 4), QPoint(6, 2)})
        for (const int sx : {-1, 1})
            for (const int sy : {-1, 1})
                imagem.setPixelColor(6 + sx * d.x(), 7 + sy * d.y(), borda);
    // Copied with its top-left pixel as the transparent colour.
    const QRgb transparente = imagem.pixel(0, 0);
    imagem = imagem.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < imagem.height(); ++y)
        for (int xx = 0; xx < imagem.width(); ++xx)
            if ((imagem.pixel(xx, y) & 0xFFFFFF) == (transparente & 0xFFFFFF))
                imagem.setPixel(xx, y, qRgba(0, 0, 0, 0));
    p.drawImage(faixa.left(), faixa.top() + (faixa.height() - 14) / 2, imagem);
}

void TEvXPStyle::aba(QPainter& p, const QStyleOption& opt) const
{
    const bool ativa = ligado(opt, State_Selected);
    const bool hot = ligado(opt, State_MouseOver);
    const QRect r = retanguloAba(opt);
    p.save();
    retanguloArredondado(p, r, 4, cor("clPageControlTabBorder"),
                         ativa ? cor("clPageControlFace") : cor("clBtnFaceLight"));
    if (!ativa)
        Frame(p, r.adjusted(1, 1, -1, 0), MolduraTab());
    if (ativa || hot) {
        const QRect faixa(r.left(), r.top(), r.width(), 3);
        p.fillRect(faixa, CorBGR(0x3BB7F9));
        p.setPen(CorBGR(0x0097E5));
        p.drawLine(faixa.topLeft(), faixa.topRight());
        p.drawLine(faixa.topLeft(), faixa.bottomLeft());
        p.setPen(CorBGR(0x89D8FD));
        p.drawLine(faixa.bottomLeft(), faixa.bottomRight());
        p.drawLine(faixa.topRight(), faixa.bottomRight());
        RoundedCorners(p, QRect(r.left(), r.top(), r.width(), 4), CorBGR(0x0097E5),
                       cor("clPageControlFace"));
    } else {
        RoundedCorners(p, r, cor("clPageControlTabBorder"), opt.palette.color(QPalette::Window));
    }
    // The active tab of a focused page control.
    if (ativa && ligado(opt, State_HasFocus))
        retanguloFoco(p, r.adjusted(3, 3, -4, -4), Qt::black);
    p.restore();
}

// The sheet's image and caption by the glyph-and-text rule with spacing 4:
// the image left of the caption, above it on tabs at the left or right.
void TEvXPStyle::legendaAba(QPainter& p, const QStyleOptionTab& aba, const QWidget* w) const
{
    const bool habilitada = ligado(aba, State_Enabled);
    QPixmap imagem;
    if (!aba.icon.isNull()) {
        const QSize lado = aba.iconSize.isValid()
                               ? aba.iconSize
                               : QSize(proxy()->pixelMetric(PM_TabBarIconSize, &aba, w),
                                       proxy()->pixelMetric(PM_TabBarIconSize, &aba, w));
        imagem = aba.icon.pixmap(lado, p.device()->devicePixelRatioF(),
                                 habilitada ? QIcon::Normal : QIcon::Disabled);
    }
    const int mnemonico = proxy()->styleHint(SH_UnderlineShortcut, &aba, w) ? Qt::TextShowMnemonic
                                                                            : Qt::TextHideMnemonic;
    GlyphAndText(
        p, retanguloAba(aba), imagem, abaDeLado(aba) ? LayoutGlifo::Acima : LayoutGlifo::Esquerda,
        4, aba.text, false,
        aba.palette.color(habilitada ? QPalette::Active : QPalette::Disabled, QPalette::WindowText),
        mnemonico);
}

void TEvXPStyle::colunaIndicadora(QPainter& p, const QStyleOptionHeader& opt, bool atual) const
{
    const QColor face = cor("clGridHeaderFace");
    const QColor meio = Mix(face, janela(), 50);
    const QRect r = opt.rect;
    p.save();
    if (atual)
        Gradient(p, r, 2, janela(), meio);
    else
        Gradient(p, r, 2, meio, face);
    Frame(p, r, MolduraXP{{face, face, cor("clGridHeaderBorder"), cor("clGridHeaderBorder")}});
    if (atual)
        Arrow(p, r, 2, 0, cor("clArrow"));
    p.restore();
}

void TEvXPStyle::itemMenu(QPainter& p, const QStyleOption& opt, const QWidget* w) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(&opt);
    if (!item)
        return;
    const QRect r = opt.rect;
    const QRect gutter(r.left(), r.top(), kGutterItemMenu, r.height());
    const QRect texto = r.adjusted(kMargemItemMenu, 0, -kFolgaItemMenu, 0);
    p.save();
    p.fillRect(r, janela());
    Gradient(p, gutter, 3, janela(), CorBGR(0xE4AD87));
    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        p.setPen(CorBGR(0xCB8C6A));
        p.drawLine(r.left() + 24 + 6, r.center().y(), r.right(), r.center().y());
        p.restore();
        return;
    }
    const bool selecionado = ligado(opt, State_Selected) && ligado(opt, State_Enabled);
    if (selecionado) {
        p.fillRect(r.adjusted(1, 1, -1, -1), CorBGR(0xC2EEFF));
        p.setPen(QColor(Qt::darkBlue));
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    if (item->checked) {
        const QRect caixa = gutter.adjusted(3, 3, -3, -3);
        p.fillRect(caixa, selecionado ? CorBGR(0x3E80FE) : CorBGR(0x6FC0FF));
        p.setPen(QColor(Qt::darkBlue));
        p.drawRect(caixa.adjusted(0, 0, -1, -1));
        CheckMark(p, caixa.center().x() - 6, caixa.center().y() - 6, Qt::black);
    } else if (!item->icon.isNull()) {
        const int lado = proxy()->pixelMetric(PM_SmallIconSize, &opt, w);
        QPixmap imagem = item->icon.pixmap(QSize(lado, lado), p.device()->devicePixelRatioF());
        if (!ligado(opt, State_Enabled))
            imagem = imagemCinza(imagem);
        QRect lugar(QPoint(0, 0), imagem.deviceIndependentSize().toSize());
        lugar.moveCenter(gutter.center());
        p.drawPixmap(lugar, imagem);
    }
    QFont fonte = item->font;
    if (item->menuItemType == QStyleOptionMenuItem::DefaultItem)
        fonte.setBold(true);
    p.setFont(fonte);
    p.setPen(ligado(opt, State_Enabled) ? opt.palette.color(QPalette::Text)
                                        : opt.palette.color(QPalette::Disabled, QPalette::Text));
    const QString legenda = item->text.section(u'\t', 0, 0);
    const QString atalho = item->text.section(u'\t', 1);
    const int mnemonico = proxy()->styleHint(SH_UnderlineShortcut, &opt, w) ? Qt::TextShowMnemonic
                                                                            : Qt::TextHideMnemonic;
    p.drawText(texto, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | mnemonico, legenda);
    if (!atalho.isEmpty())
        p.drawText(texto, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, atalho);
    p.restore();
}

void TEvXPStyle::itemBarraMenu(QPainter& p, const QStyleOption& opt) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(&opt);
    if (!item)
        return;
    const QRect r = opt.rect;
    p.save();
    p.fillRect(r, janela());
    const bool aberto = ligado(opt, State_Sunken);
    if (ligado(opt, State_Selected) || aberto) {
        const QColor base = aberto ? CorBGR(0xE4AD87) : CorBGR(0x97D4FF);
        Gradient(p, r.adjusted(1, 1, -1, -1), 1, Mix(janela(), base, 25), base);
        p.setPen(QColor(Qt::darkBlue));
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    p.setPen(opt.palette.color(ligado(opt, State_Enabled) ? QPalette::Active : QPalette::Disabled,
                               QPalette::WindowText));
    p.drawText(r, Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine, item->text);
    p.restore();
}

void TEvXPStyle::drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p,
                               const QWidget* w) const
{
    if (Pulado(w)) {
        QProxyStyle::drawPrimitive(pe, opt, p, w);
        return;
    }
    switch (pe) {
    case PE_PanelLineEdit:
        p->fillRect(opt->rect.adjusted(1, 1, -1, -1), opt->palette.color(QPalette::Base));
        bordaEdit(*p, opt->rect, opt->palette.color(QPalette::Base));
        return;
    case PE_FrameLineEdit:
        bordaEdit(*p, opt->rect, opt->palette.color(QPalette::Base));
        return;
    case PE_Frame:
        if (opt->state & (State_Sunken | State_Raised)) {
            bordaEdit(*p, opt->rect, opt->palette.color(QPalette::Base));
            if (const auto* grade = qobject_cast<const QTableView*>(w))
                tituloSobreMoldura(*p, *grade);
            else if (const auto* lista = qobject_cast<const QTreeView*>(w))
                molduraDoCabecalho(*p, *lista);
            return;
        }
        break;
    case PE_PanelButtonCommand:
        botao(*p, *opt, w);
        return;
    case PE_PanelButtonTool:
        botaoRapido(*p, *opt, w);
        return;
    case PE_IndicatorCheckBox:
        caixaMarcacao(*p, *opt);
        return;
    case PE_IndicatorRadioButton:
        botaoRadio(*p, *opt);
        return;
    case PE_FrameGroupBox:
        retanguloArredondado(*p, opt->rect, 6, cor("clGroupBoxBorder"));
        return;
    case PE_FrameTabWidget:
        p->save();
        p->setPen(cor("clPageControlBorder"));
        p->setBrush(cor("clPageControlFace"));
        p->drawRect(opt->rect.adjusted(0, 0, -1, -1));
        p->restore();
        return;
    case PE_IndicatorHeaderArrow:
        if (const auto* h = qstyleoption_cast<const QStyleOptionHeader*>(opt)) {
            // A data grid's mark follows its dataset's order (drawn with the
            // title); other headers follow the view's sort indicator.
            if (!modeloDaGrade(w))
                marcaOrdem(*p, opt->rect, h->sortIndicator != QStyleOptionHeader::SortDown);
            return;
        }
        break;
    case PE_PanelScrollAreaCorner:
        // The square between a grid's two scroll bars.
        if (qobject_cast<const QAbstractItemView*>(w)) {
            p->fillRect(opt->rect, cor("clGridHeaderFace"));
            return;
        }
        break;
    case PE_PanelStatusBar: {
        const QColor fundo = opt->palette.color(QPalette::Window);
        const QColor borda = cor("clStatusBarBorder");
        p->save();
        p->fillRect(opt->rect, fundo);
        QRect r = QRect(opt->rect.left() - 3, opt->rect.top(), opt->rect.width() + 6,
                        opt->rect.height() + 1);
        p->setBrush(Qt::NoBrush);
        for (int peso : {0, 38, 76}) {
            p->setPen(Mix(borda, fundo, peso));
            p->drawRect(r.adjusted(0, 0, -1, -1));
            r.adjust(1, 1, -1, -1);
        }
        p->restore();
        return;
    }
    case PE_FrameStatusBarItem: {
        // An etched line two pixels wide after each panel.
        const QColor fundo = opt->palette.color(QPalette::Window);
        const QRect r = opt->rect;
        p->save();
        p->setPen(Mix(cor("clStatusBarBorder"), fundo, 50));
        p->drawLine(r.right() - 1, r.top() + 1, r.right() - 1, r.bottom() - 1);
        p->setPen(janela());
        p->drawLine(r.right(), r.top() + 1, r.right(), r.bottom() - 1);
        p->restore();
        return;
    }
    case PE_FrameTabBarBase: {
        // The band behind the tabs takes the background of what holds the
        // page control (the page control itself wears the page face).
        const QWidget* pai = w && w->parentWidget() ? w->parentWidget() : w;
        if (qobject_cast<const QTabWidget*>(pai) && pai->parentWidget())
            pai = pai->parentWidget();
        p->fillRect(opt->rect, pai ? pai->palette().color(pai->backgroundRole())
                                   : opt->palette.color(QPalette::Window));
        return;
    }
    case PE_FrameFocusRect:
        if (qobject_cast<const QPushButton*>(w) || qobject_cast<const QTabBar*>(w))
            return;
        break;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(pe, opt, p, w);
}

void TEvXPStyle::drawControl(ControlElement ce, const QStyleOption* opt, QPainter* p,
                             const QWidget* w) const
{
    if (Pulado(w)) {
        QProxyStyle::drawControl(ce, opt, p, w);
        return;
    }
    switch (ce) {
    case CE_TabBarTabShape:
        aba(*p, *opt);
        return;
    case CE_TabBarTabLabel:
        // Tabs with buttons of their own keep the platform's layout.
        if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(opt);
            tab && tab->leftButtonSize.isEmpty() && tab->rightButtonSize.isEmpty()) {
            legendaAba(*p, *tab, w);
            return;
        }
        break;
    case CE_PushButtonLabel:
    case CE_ToolButtonLabel:
        // A disabled button's caption in the button grey.
        if (!ligado(*opt, State_Enabled)) {
            const auto cinza = [&](auto copia) {
                copia.palette.setColor(QPalette::ButtonText, cor("clBtnGrayText"));
                QProxyStyle::drawControl(ce, &copia, p, w);
            };
            if (const auto* b = qstyleoption_cast<const QStyleOptionButton*>(opt)) {
                cinza(*b);
                return;
            }
            if (const auto* b = qstyleoption_cast<const QStyleOptionToolButton*>(opt)) {
                cinza(*b);
                return;
            }
        }
        break;
    case CE_Header:
        if (const auto* h = qstyleoption_cast<const QStyleOptionHeader*>(opt)) {
            if (h->orientation == Qt::Vertical) {
                // A data grid's indicator column shows no row numbers, only
                // the arrow of its current row.
                const QTableView* grade = gradeDoTitulo(w);
                if (!modeloDeDados(grade))
                    break;
                const QModelIndex atual = grade->currentIndex();
                colunaIndicadora(*p, *h, atual.isValid() && atual.row() == h->section);
                return;
            }
            // Other headers keep the platform's caption over the flat cell.
            if (!modeloDeDados(gradeDoTitulo(w)) && !listaDoCabecalho(w) &&
                !(gradeDoTitulo(w) && !qobject_cast<const QHeaderView*>(w)))
                break;
            desenhaCelula(*p, celulaDoCabecalho(*h, w, proxy()->pixelMetric(PM_SmallIconSize)));
            return;
        }
        break;
    case CE_HeaderSection:
        if (const auto* h = qstyleoption_cast<const QStyleOptionHeader*>(opt)) {
            if (h->orientation == Qt::Vertical) {
                colunaIndicadora(*p, *h, ligado(*h, State_On) || ligado(*h, State_Sunken));
                return;
            }
            CelulaCabecalho c = celulaDoCabecalho(*h, w, 0);
            c.texto.clear();
            c.esquerdo = c.direito = {};
            desenhaCelula(*p, c);
            return;
        }
        break;
    case CE_SizeGrip: {
        // Six dots in a triangle, each a window-coloured dot with a darker one
        // up and left; only a window the user may resize shows them.
        const QColor fundo = opt->palette.color(QPalette::Window);
        const QRect r = opt->rect;
        p->save();
        p->fillRect(r, fundo);
        if (!redimensionavel(w)) {
            p->restore();
            return;
        }
        const QColor sombra = Mix(cor("clStatusBarBorder"), fundo, 50);
        for (int linha = 0; linha < 3; ++linha)
            for (int coluna = 2 - linha; coluna < 3; ++coluna) {
                const int x = r.right() - 11 + coluna * 4;
                const int y = r.bottom() - 11 + linha * 4;
                p->fillRect(x, y, 2, 2, janela());
                p->fillRect(x - 1, y - 1, 2, 2, sombra);
            }
        p->restore();
        return;
    }
    case CE_HeaderEmptyArea: {
        const auto* titulos = qobject_cast<const QHeaderView*>(w);
        if (const QTableView* grade = gradeDoTitulo(w)) {
            // Below a grid's last row its indicator column takes the grid's
            // colour; past its last column the title row goes on as an
            // empty cell.
            if (titulos && titulos->orientation() == Qt::Vertical)
                p->fillRect(opt->rect, grade->viewport()->palette().color(
                                           grade->viewport()->backgroundRole()));
            else
                desenhaCelula(*p, tituloDaGrade(*grade, *w, kRestoTitulo, opt->rect));
            return;
        }
        // A list view's header past its last item, when wider than 2 pixels.
        if (listaDoCabecalho(w) && opt->rect.width() <= 2)
            break;
        CelulaCabecalho vazia;
        vazia.r = opt->rect;
        desenhaCelula(*p, vazia);
        return;
    }
    case CE_MenuItem:
        itemMenu(*p, *opt, w);
        return;
    case CE_MenuBarItem:
        itemBarraMenu(*p, *opt);
        return;
    case CE_MenuBarEmptyArea:
        p->fillRect(opt->rect, Qt::white);
        return;
    default:
        break;
    }
    QProxyStyle::drawControl(ce, opt, p, w);
}

void TEvXPStyle::drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                                    const QWidget* w) const
{
    if (Pulado(w)) {
        QProxyStyle::drawComplexControl(cc, opt, p, w);
        return;
    }
    const bool habilitado = opt->state & State_Enabled;
    switch (cc) {
    case CC_ScrollBar:
        QProxyStyle::drawComplexControl(cc, opt, p, w);
        if (const QTreeView* lista = listaDaBarra(w); lista && !Pulado(lista))
            molduraDoCabecalhoNaBarra(*p, *lista, *w);
        return;
    case CC_ComboBox: {
        QProxyStyle::drawComplexControl(cc, opt, p, w);
        const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(opt);
        bordaEdit(*p, opt->rect, opt->palette.color(QPalette::Base));
        // Over the drop-down button: the control less 2 pixels on each side,
        // narrowed to the width of a scroll bar's thumb at the right.
        const int polegar = proxy()->pixelMetric(PM_ScrollBarExtent, nullptr, w);
        const QRect dentro = opt->rect.adjusted(2, 2, -2, -2);
        const QRect seta(dentro.right() - polegar + 1, dentro.top(), polegar, dentro.height());
        const bool sobre =
            (opt->state & State_MouseOver) &&
            (opt->activeSubControls & SC_ComboBoxArrow || (combo && !combo->editable));
        ArrowButton(*p, seta, habilitado, sobre && habilitado, opt->state & State_Sunken, 0, 1);
        return;
    }
    case CC_SpinBox: {
        QProxyStyle::drawComplexControl(cc, opt, p, w);
        bordaEdit(*p, opt->rect, opt->palette.color(QPalette::Base));
        for (const auto& [parte, direcao] :
             {std::pair{SC_SpinBoxUp, 1}, std::pair{SC_SpinBoxDown, 0}}) {
            const QRect r = subControlRect(cc, opt, parte, w);
            const bool sobre = (opt->state & State_MouseOver) && (opt->activeSubControls & parte);
            const bool apertado = (opt->state & State_Sunken) && (opt->activeSubControls & parte);
            ArrowButton(*p, r, habilitado, sobre, apertado, direcao, 0);
        }
        return;
    }
    case CC_GroupBox: {
        const auto* grupo = qstyleoption_cast<const QStyleOptionGroupBox*>(opt);
        if (!grupo)
            break;
        // The title in the title colour while the box keeps its parent's
        // font, else in the box's own text colour.
        const QColor titulo = w && w->testAttribute(Qt::WA_SetFont)
                                  ? opt->palette.color(QPalette::WindowText)
                                  : cor("clGroupBoxTitle");
        if (grupo->subControls & SC_GroupBoxCheckBox) {
            QStyleOptionGroupBox copia(*grupo);
            copia.textColor = titulo;
            copia.palette.setColor(QPalette::WindowText, titulo);
            QProxyStyle::drawComplexControl(cc, &copia, p, w);
            return;
        }
        // The frame from half the text height less one below the top, the
        // title 8 pixels from the left on the box's colour over it.
        const QFontMetrics medida = w ? w->fontMetrics() : opt->fontMetrics;
        const QRect moldura = opt->rect.adjusted(0, medida.height() / 2 - 1, 0, 0);
        retanguloArredondado(*p, moldura, 6, cor("clGroupBoxBorder"));
        if (!grupo->text.isEmpty()) {
            const QString texto = grupo->text;
            QRect rotulo(opt->rect.left() + 8, opt->rect.top(),
                         medida.horizontalAdvance(QString(texto).remove(u'&')) + 1,
                         medida.height());
            rotulo = rotulo.intersected(opt->rect.adjusted(0, 0, -8, 0));
            p->save();
            if (w)
                p->setFont(w->font());
            p->fillRect(rotulo, opt->palette.color(QPalette::Window));
            p->setPen(ligado(*opt, State_Enabled)
                          ? titulo
                          : opt->palette.color(QPalette::Disabled, QPalette::WindowText));
            p->drawText(rotulo, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, texto);
            p->restore();
        }
        return;
    }
    default:
        break;
    }
    QProxyStyle::drawComplexControl(cc, opt, p, w);
}

QSize TEvXPStyle::sizeFromContents(ContentsType ct, const QStyleOption* opt, const QSize& tamanho,
                                   const QWidget* w) const
{
    QSize s = QProxyStyle::sizeFromContents(ct, opt, tamanho, w);
    // Popup items get room for the image gutter; the menu bar keeps its
    // own sizes.
    if (ct == CT_MenuItem && !Pulado(w) && qobject_cast<const QMenu*>(w))
        s += QSize(74, 5);
    // A drop-down's list draws its items as menu items: each as wide as its
    // text beside the image gutter (itemMenu).
    if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(opt);
        ct == CT_MenuItem && item && !Pulado(w) && qobject_cast<const QComboBox*>(w))
        s.setWidth(std::max(
            s.width(),
            kMargemItemMenu +
                QFontMetrics(item->font).horizontalAdvance(item->text.section(u'\t', 0, 0)) +
                kFolgaItemMenu));
    // Tabs at the left or right read across, their image above the caption.
    if (const auto* aba = qstyleoption_cast<const QStyleOptionTab*>(opt);
        ct == CT_TabBarTab && aba && abaDeLado(*aba) && !Pulado(w)) {
        const QFontMetrics medida = w ? w->fontMetrics() : opt->fontMetrics;
        const QSize texto =
            aba->text.isEmpty() ? QSize() : medida.size(Qt::TextShowMnemonic, aba->text);
        const QSize imagem = aba->icon.isNull() ? QSize(0, 0) : aba->iconSize;
        const int espaco = texto.isEmpty() || imagem.isEmpty() ? 0 : 4;
        s = QSize(std::max(texto.width(), imagem.width()) +
                      proxy()->pixelMetric(PM_TabBarTabHSpace, opt, w),
                  imagem.height() + espaco + texto.height() +
                      proxy()->pixelMetric(PM_TabBarTabVSpace, opt, w));
    }
    return s;
}

} // namespace velta
