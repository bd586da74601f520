/*
 * Turns the font a layout names into one this machine can supply and builds the QFont used at
 * layout scale. layoutFont resolves the family through resolveFontFamily, which answers from a
 * cache; on a miss, substitute keeps an installed family as it is and otherwise judges the style
 * from the name. The cache and the list of installed families last as long as the process, so a
 * font installed later goes unnoticed.
 */
#include "platform/report/fonts.h"

#include <cmath>
#include <QFontDatabase>
#include <QHash>
#include <QMutex>

namespace velta::report {

namespace {

bool installed(const QString& family)
{
    static const QStringList families = QFontDatabase::families();
    return families.contains(family, Qt::CaseInsensitive);
}

QString firstInstalled(std::initializer_list<const char*> candidates)
{
    for (const char* c : candidates) {
        const QString family = QString::fromLatin1(c);
        if (installed(family))
            return family;
    }
    // With no candidate installed the first name is returned anyway, which leaves the match to Qt.
    // The list must not be empty.
    return QString::fromLatin1(*candidates.begin());
}

enum class Kind { Sans, Serif, Mono };

Kind kindOf(const QString& lower)
{
    if (lower.contains(QLatin1String("courier")) || lower.contains(QLatin1String("mono")) ||
        lower.contains(QLatin1String("cpi")) || lower.contains(QLatin1String("console")))
        return Kind::Mono;
    // "MS Sans Serif" contains "serif" too, so "sans" has the last word here.
    if (lower.contains(QLatin1String("times")) || lower.contains(QLatin1String("roman")) ||
        lower.contains(QLatin1String("serif")) || lower.contains(QLatin1String("georgia")) ||
        lower.contains(QLatin1String("garamond")))
        return lower.contains(QLatin1String("sans")) ? Kind::Sans : Kind::Serif;
    return Kind::Sans;
}

QString substitute(const QString& requested)
{
    if (!requested.isEmpty() && installed(requested))
        return requested;
    switch (kindOf(requested.toLower())) {
    case Kind::Mono:
        return firstInstalled({"Liberation Mono", "DejaVu Sans Mono"});
    case Kind::Serif:
        return firstInstalled({"Liberation Serif", "DejaVu Serif"});
    case Kind::Sans:
        break;
    }
    return firstInstalled({"Liberation Sans", "DejaVu Sans"});
}

} // namespace

QString resolveFontFamily(const QString& requested)
{
    static QMutex mutex;
    static QHash<QString, QString> cache;
    // The lock spans lookup and insertion, since both touch the shared hash.
    const QMutexLocker lock(&mutex);
    const auto it = cache.constFind(requested);
    if (it != cache.constEnd())
        return *it;
    const QString family = substitute(requested);
    cache.insert(requested, family);
    return family;
}

QFont layoutFont(const FontSpec& wanted)
{
    QFont font(resolveFontFamily(wanted.family));
    // Points become hundredths of a millimetre: 10 pt gives 352.78, rounded to 353. Qt rejects a
    // pixel size of zero, hence the minimum of 1.
    font.setPixelSize(
        std::max(1, static_cast<int>(std::lround(wanted.size * 25.4 / 72.0 * kUnitsPerMm))));
    font.setBold(wanted.bold);
    font.setItalic(wanted.italic);
    font.setUnderline(wanted.underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

} // namespace velta::report
