#pragma once

#include "platform/report/report.h"

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <variant>
#include <vector>

namespace velta::report {

// A laid-out report: what every page shows, positions in millimetres from
// the paper's top-left corner. Painting it is the second pass, which knows
// the page count.
struct TextItem
{
    QRectF rect;
    FontSpec font;
    QColor color;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    QString text; // kPageCountMark stands where the page count goes
    QString mask; // the display format it was printed with, the page count's too
    // What a field, calculation or total printed as text, unformatted: a
    // number or date stays one when the page goes into a spreadsheet. Null
    // for labels, page numbers and text of more than one line.
    Value value;
};

struct LineItem
{
    QPointF from, to;
    PenSpec pen;
};

struct BoxItem
{
    QRectF rect;
    PenSpec pen; // width 0 or Qt::NoPen: no outline
    QColor brush;
    ShapeKind shape = ShapeKind::Rectangle;
    double radius = 0;
};

struct ImageItem
{
    QRectF rect;
    QImage image;
    bool keepAspect = true;
};

using PageItem = std::variant<TextItem, LineItem, BoxItem, ImageItem>;

struct PageContent
{
    std::vector<PageItem> items;
};

inline const QChar kPageCountMark(0xE000);

class Document
{
public:
    PageSetup page;
    QString title; // the report's caption, or its name when it has none
    std::vector<PageContent> pages;

    int pageCount() const { return static_cast<int>(pages.size()); }
    // The page in millimetres of the paper.
    QSizeF pageSize() const { return page.size(); }
    // Paints one page so that the paper fills the target rectangle (device
    // coordinates of the painter).
    void paintPage(QPainter& painter, int index, const QRectF& target) const;
    // The text of a page's items, top to bottom, as printed: for tests and
    // searches in the preview.
    QStringList pageText(int index) const;
    // One item's text as printed, the page count in its place.
    QString printedText(const TextItem& item) const;
};

} // namespace velta::report
