/*
 * Paints the pages of a finished report and gives back their text. paintPage() scales the painter
 * from layout units to the target and hands each item to the paintItem() overload for its type;
 * positions are stored in millimetres and multiplied by kUnitsPerMm on the way. Text passes
 * through resolved(), which puts in the page count, known once all pages exist. pageText() and
 * printedText() use the same function, so they agree with the painted text.
 */
#include "platform/report/document.h"

#include "platform/report/fonts.h"
#include "platform/report/format.h"

#include <QPainterPath>

namespace velta::report {

namespace {

QRectF units(const QRectF& mm)
{
    return {mm.x() * kUnitsPerMm, mm.y() * kUnitsPerMm, mm.width() * kUnitsPerMm,
            mm.height() * kUnitsPerMm};
}

QPen pen(const PenSpec& style)
{
    // Qt draws a pen of width 0 as a one-pixel line, so a missing width has to become no pen at
    // all.
    if (style.width <= 0 || style.style == Qt::NoPen)
        return Qt::NoPen;
    QPen p(style.color, style.width * kUnitsPerMm, style.style, Qt::FlatCap, Qt::MiterJoin);
    return p;
}

Qt::Alignment flags(HAlign h, VAlign v)
{
    Qt::Alignment a;
    a |= h == HAlign::Left     ? Qt::AlignLeft
         : h == HAlign::Center ? Qt::AlignHCenter
                               : Qt::AlignRight;
    a |= v == VAlign::Top ? Qt::AlignTop : v == VAlign::Middle ? Qt::AlignVCenter : Qt::AlignBottom;
    return a;
}

QString resolved(const TextItem& t, int pageCount)
{
    if (!t.text.contains(kPageCountMark))
        return t.text;
    QString s = t.text;
    const QString count =
        t.mask.isEmpty() ? QString::number(pageCount) : formatNumber(Value(pageCount), t.mask);
    return s.replace(kPageCountMark, count);
}

void paintItem(QPainter& p, const TextItem& t, int pageCount)
{
    p.setFont(layoutFont(t.font));
    p.setPen(t.color);
    // Text may run past its box, as the designer's did: numbers are never cut.
    p.drawText(units(t.rect), int(flags(t.align, t.valign)) | Qt::TextDontClip | Qt::TextSingleLine,
               resolved(t, pageCount));
}

// The unused page count gives the overloads one signature for the visit in paintPage().
void paintItem(QPainter& p, const LineItem& l, int)
{
    p.setPen(pen(l.pen));
    p.drawLine(QPointF(l.from.x() * kUnitsPerMm, l.from.y() * kUnitsPerMm),
               QPointF(l.to.x() * kUnitsPerMm, l.to.y() * kUnitsPerMm));
}

void paintItem(QPainter& p, const BoxItem& b, int)
{
    p.setPen(pen(b.pen));
    p.setBrush(b.brush.isValid() ? QBrush(b.brush) : QBrush(Qt::NoBrush));
    const QRectF r = units(b.rect);
    switch (b.shape) {
    case ShapeKind::Rectangle:
        p.drawRect(r);
        break;
    case ShapeKind::RoundedRectangle:
        p.drawRoundedRect(r, b.radius * kUnitsPerMm, b.radius * kUnitsPerMm);
        break;
    case ShapeKind::Ellipse:
        p.drawEllipse(r);
        break;
    }
}

void paintItem(QPainter& p, const ImageItem& i, int)
{
    QRectF r = units(i.rect);
    // The picture is fitted into the box and centred: a square one in a box 40 by 20 is drawn 20
    // by 20, starting 10 in from the left.
    if (i.keepAspect && !i.image.isNull()) {
        QSizeF s = QSizeF(i.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
        r = QRectF(r.x() + (r.width() - s.width()) / 2, r.y() + (r.height() - s.height()) / 2,
                   s.width(), s.height());
    }
    p.drawImage(r, i.image);
}

} // namespace

void Document::paintPage(QPainter& painter, int index, const QRectF& target) const
{
    if (index < 0 || index >= pageCount())
        return;
    const QSizeF paper = pageSize();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(target.topLeft());
    // Maps layout units to device units: paper 210 mm wide on a target 420 wide gives 2 device
    // units per millimetre, so x = 10 mm lands 20 to the right of the target's left edge.
    painter.scale(target.width() / (paper.width() * kUnitsPerMm),
                  target.height() / (paper.height() * kUnitsPerMm));
    for (const PageItem& item : pages[static_cast<size_t>(index)].items)
        std::visit([&](const auto& i) { paintItem(painter, i, pageCount()); }, item);
    painter.restore();
}

QStringList Document::pageText(int index) const
{
    QStringList out;
    if (index < 0 || index >= pageCount())
        return out;
    for (const PageItem& item : pages[static_cast<size_t>(index)].items) {
        if (const auto* t = std::get_if<TextItem>(&item))
            out << printedText(*t);
    }
    return out;
}

QString Document::printedText(const TextItem& item) const
{
    return resolved(item, pageCount());
}

} // namespace velta::report
