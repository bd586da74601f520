/*
 * Reads and edits INI files while keeping the lines it does not change. IniFile holds only a file
 * name: each read or write resolves that name and loads a fresh Document, so changes made on disk
 * between calls are seen. parseLine sorts every line into a kind with a name and value for
 * lookups, while the line's text is what gets written back. A write loads, edits the list of lines
 * and saves the whole file. Names are compared without regard to case, and the first match wins.
 */
#include "platform/ini/ini_file.h"

#include "platform/core/save_file.h"
#include "platform/text/win1252.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velta::ini {

namespace {

// Counts the space and every control character below it as blank, but not the no-break space
// (0xA0).
bool isBlank(QChar c)
{
    return c.unicode() <= 0x20;
}

// The result is a view into s, so the text behind s has to outlive it.
QStringView trimmed(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// GetPrivateProfileString hands out a quoted value without its quotes.
QString unquoted(QStringView value)
{
    if (value.size() >= 2) {
        const QChar q = value.front();
        // Takes off one pair, and only when both ends match: "abc" in double quotes gives abc,
        // while "abc' stays whole. The size test keeps a lone quote from matching itself.
        if ((q == u'"' || q == u'\'') && value.back() == q)
            return value.mid(1, value.size() - 2).toString();
    }
    return value.toString();
}

// Only text is written by save(); name and value serve lookups. To change a line, replace it with
// a newly parsed one, or the file will not show the change.
struct Line
{
    enum Kind { Other, Blank, Comment, Section, Key };

    QString text;
    Kind kind = Other;
    QString name;
    QString value;
};

// The order of the tests matters: a line starting with ; or [ is never a key, even when it
// contains "=". A line starting with # gets no special treatment and becomes a key.
Line parseLine(const QString& text)
{
    Line line;
    line.text = text;
    const QStringView t = trimmed(text);
    if (t.isEmpty()) {
        line.kind = Line::Blank;
    } else if (t.front() == u';') {
        line.kind = Line::Comment;
    } else if (t.front() == u'[') {
        line.kind = Line::Section;
        const qsizetype close = t.lastIndexOf(u']');
        // The last ] closes the name, so "[a]b]" is the section "a]b". With no ] at all, close is
        // -1 and the rest of the line is the name: "[Geral" reads as "Geral".
        line.name = trimmed(close > 0 ? t.mid(1, close - 1) : t.mid(1)).toString();
    } else {
        // A line without "=" is a key with no value, as Windows reads it.
        line.kind = Line::Key;
        // The first "=" splits the line, so "a=b=c" is key "a" with value "b=c". A line such as
        // "=x" gets an empty name.
        const qsizetype eq = t.indexOf(u'=');
        line.name = trimmed(eq < 0 ? t : t.left(eq)).toString();
        if (eq >= 0)
            line.value = unquoted(trimmed(t.mid(eq + 1)));
    }
    return line;
}

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

class Document
{
public:
    // Missing file: empty. Unreadable file: empty for a reader; a writer
    // must not replace what it could not read.
    static Document load(const QString& fileName, bool forWriting)
    {
        Document doc;
        QFile file(fileName);
        if (!file.exists())
            return doc;
        if (!file.open(QIODevice::ReadOnly)) {
            if (forWriting)
                throw IniError(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                                   .arg(QDir::toNativeSeparators(fileName), file.errorString()));
            return doc;
        }
        QByteArray bytes = file.readAll();
        // A file saved by an editor as UTF-8 with a BOM stays UTF-8: read
        // as WIN1252 its first section would not be found.
        doc.utf8 = bytes.startsWith(kUtf8Bom);
        const QString content =
            doc.utf8 ? QString::fromUtf8(bytes.mid(kUtf8Bom.size())) : win1252::decode(bytes);
        qsizetype start = 0;
        const qsizetype n = content.size();
        // Accepts CRLF, a lone CR or a lone LF as the end of a line. For "a=1\r\nb=2", end stops
        // at 3, moves to 4 over the LF, and the next line starts at 5. A line break at the very
        // end of the file adds no empty line after it.
        while (start < n) {
            qsizetype end = start;
            while (end < n && content[end] != u'\r' && content[end] != u'\n')
                ++end;
            doc.lines.append(parseLine(content.mid(start, end - start)));
            if (end < n && content[end] == u'\r' && end + 1 < n && content[end + 1] == u'\n')
                ++end;
            start = end + 1;
        }
        return doc;
    }

    void save(const QString& fileName) const
    {
        // The whole content is encoded in memory first, so a character that WIN1252 cannot hold
        // throws before the file is touched.
        QByteArray bytes = utf8 ? kUtf8Bom : QByteArray();
        try {
            for (const Line& line : lines) {
                bytes += utf8 ? line.text.toUtf8() : win1252::encode(line.text);
                // Every line ends in CRLF, whatever ending it was read with, and the last line
                // gets one too.
                bytes += "\r\n";
            }
        } catch (const win1252::EncodingError& e) {
            throw IniError(QStringLiteral("Não foi possível gravar o arquivo %1. %2")
                               .arg(QDir::toNativeSeparators(fileName), e.message()));
        }
        const QString erro = saveFileBytes(fileName, bytes);
        if (!erro.isEmpty())
            throw IniError(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                               .arg(QDir::toNativeSeparators(fileName), erro));
    }

    // Gives the first header with that name, or -1. The index holds only until lines are inserted
    // or removed.
    qsizetype findSection(QStringView section) const
    {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].kind == Line::Section && sameName(lines[i].name, section))
                return i;
        return -1;
    }

    // The index just past the last line of the section that starts at header.
    qsizetype sectionEnd(qsizetype header) const
    {
        qsizetype i = header + 1;
        while (i < lines.size() && lines[i].kind != Line::Section)
            ++i;
        return i;
    }

    // Searches one block only: a second section of the same name further down is not looked at.
    qsizetype findKey(qsizetype header, QStringView key) const
    {
        const qsizetype end = sectionEnd(header);
        for (qsizetype i = header + 1; i < end; ++i)
            if (lines[i].kind == Line::Key && sameName(lines[i].name, key))
                return i;
        return -1;
    }

    // The pointer leads into lines, so it is good only while the Document lives and its lines stay
    // unchanged.
    const Line* find(QStringView section, QStringView key) const
    {
        const qsizetype header = findSection(section);
        if (header < 0)
            return nullptr;
        const qsizetype i = findKey(header, key);
        return i < 0 ? nullptr : &lines[i];
    }

    QList<Line> lines;
    bool utf8 = false;
};

// A line break in a name or value would be read back as two lines: the value "1\n[X]" would open a
// section X. The message uses simplified() so that the refused text fits on one line.
void refuseLineBreak(QStringView text, const QString& what)
{
    if (text.contains(u'\r') || text.contains(u'\n'))
        throw IniError(QStringLiteral("O %1 \"%2\" contém quebra de linha e não pode ser gravado "
                                      "no arquivo de configuração.")
                           .arg(what, text.toString().simplified()));
}

void checkNames(QStringView section, QStringView key)
{
    refuseLineBreak(section, QStringLiteral("nome de seção"));
    refuseLineBreak(key, QStringLiteral("nome de chave"));
    // A ] is refused anywhere in the name, although parseLine could read some names that contain
    // one.
    if (section.contains(u']') || trimmed(section).isEmpty())
        throw IniError(QStringLiteral("Nome de seção inválido para o arquivo de configuração: "
                                      "\"%1\".")
                           .arg(section.toString()));
    const QStringView k = trimmed(key);
    // Each of these would come back as something else: "a=b" as key "a", ";a" as a comment, "[a"
    // as a section. The first character is tested after trimming because parseLine trims as well,
    // so "  ;a" is refused too.
    if (key.contains(u'=') || k.isEmpty() || k.front() == u';' || k.front() == u'[')
        throw IniError(QStringLiteral("Nome de chave inválido para o arquivo de configuração: "
                                      "\"%1\".")
                           .arg(key.toString()));
}

int digitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    // Larger than either base, so the caller's d >= base test also rejects characters that are no
    // digit.
    return 99;
}

// Delphi's StrToInt, which the suite's ini readers used: the whole text is
// the number, decimal or hexadecimal ("$1F", "0x1F").
std::optional<int> parseInteger(QStringView t)
{
    bool negative = false;
    if (!t.isEmpty() && (t.front() == u'-' || t.front() == u'+')) {
        negative = t.front() == u'-';
        t = t.mid(1);
    }
    int base = 10;
    if (t.startsWith(u'$')) {
        base = 16;
        t = t.mid(1);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t = t.mid(2);
    }
    if (t.isEmpty())
        return std::nullopt;
    long long v = 0;
    for (QChar c : t) {
        const int d = digitValue(c);
        if (d >= base)
            return std::nullopt;
        v = v * base + d;
        // Checked after each digit, so v never exceeds 4294967295 before the next multiplication
        // and cannot overflow a long long, however long the text is.
        if (v > std::numeric_limits<unsigned int>::max())
            return std::nullopt;
    }
    // Hexadecimal may fill all 32 bits and wraps to negative: "$FFFFFFFF" gives -1. The decimal
    // 4294967295 gets past the loop but is refused by the range check below.
    if (base == 16 && v > std::numeric_limits<int>::max())
        v = static_cast<int>(static_cast<unsigned int>(v));
    // The sign is applied before the range check, so "-2147483648" is accepted while "2147483648"
    // is not.
    if (negative)
        v = -v;
    if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
        return std::nullopt;
    return static_cast<int>(v);
}

QString keyLine(QStringView key, QStringView value)
{
    return trimmed(key).toString() + u'=' + value.toString();
}

} // namespace

// The base class gets the text as UTF-8 for what(); m_message keeps the QString itself.
IniError::IniError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

// Finds a file whose name differs only in case, as on a case-sensitive file system: "config.ini"
// finds "Config.INI". An exact match wins, then the first fitting entry in name order. Only the
// file name is matched this way; the directory has to be right as given. With no match the path
// comes back unchanged, which lets a write create the file.
QString resolveFileName(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists())
        return path;
    const QDir dir = info.absoluteDir();
    const QStringList entries =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& entry : entries)
        if (sameName(entry, info.fileName()))
            return dir.filePath(entry);
    return path;
}

IniFile::IniFile(QString fileName) : m_fileName(std::move(fileName)) {}

QString IniFile::fileName() const
{
    return resolveFileName(m_fileName);
}

QString IniFile::readString(QStringView section, QStringView key, const QString& defaultValue) const
{
    const Document doc = Document::load(fileName(), false);
    const Line* line = doc.find(section, key);
    return line ? line->value : defaultValue;
}

int IniFile::readInteger(QStringView section, QStringView key, int defaultValue) const
{
    const QString text = readString(section, key);
    // Text that is not wholly a number, such as "12x", or is out of range gives the default.
    return parseInteger(text).value_or(defaultValue);
}

bool IniFile::readBool(QStringView section, QStringView key, bool defaultValue) const
{
    // Only numbers count: "2" and "-1" are true, while "true" is not a number and gives the
    // default.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

QStringList IniFile::readSection(QStringView section) const
{
    QStringList keys;
    for (const auto& kv : readSectionValues(section))
        keys.append(kv.first);
    return keys;
}

QList<std::pair<QString, QString>> IniFile::readSectionValues(QStringView section) const
{
    QList<std::pair<QString, QString>> result;
    const Document doc = Document::load(fileName(), false);
    const qsizetype header = doc.findSection(section);
    if (header < 0)
        return result;
    const qsizetype end = doc.sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const Line& line = doc.lines[i];
        // Skips comments, blank lines and lines like "=x" that have no name.
        if (line.kind != Line::Key || line.name.isEmpty())
            continue;
        const bool seen = std::any_of(result.cbegin(), result.cend(), [&](const auto& kv) {
            return sameName(kv.first, line.name);
        });
        // The first of several equal keys is kept, the same one readString would return.
        if (!seen)
            result.append({line.name, line.value});
    }
    return result;
}

QStringList IniFile::readSections() const
{
    QStringList sections;
    const Document doc = Document::load(fileName(), false);
    for (const Line& line : doc.lines) {
        if (line.kind != Line::Section)
            continue;
        const bool seen = std::any_of(sections.cbegin(), sections.cend(),
                                      [&](const QString& s) { return sameName(s, line.name); });
        // A section that appears twice is listed once, in its first spelling.
        if (!seen)
            sections.append(line.name);
    }
    return sections;
}

bool IniFile::sectionExists(QStringView section) const
{
    return Document::load(fileName(), false).findSection(section) >= 0;
}

bool IniFile::valueExists(QStringView section, QStringView key) const
{
    // A key line without "=" counts as existing, though its value is empty.
    return Document::load(fileName(), false).find(section, key) != nullptr;
}

void IniFile::writeString(QStringView section, QStringView key, QStringView value)
{
    // Names and value are checked before the file is read, so a refused call changes nothing.
    checkNames(section, key);
    refuseLineBreak(value, QStringLiteral("valor"));
    // Resolved once, so that the file saved is the same one that was loaded.
    const QString file = fileName();
    Document doc = Document::load(file, true);
    const qsizetype header = doc.findSection(section);
    if (header >= 0) {
        const qsizetype at = doc.findKey(header, key);
        if (at >= 0) {
            // The key keeps the spelling the file already gives it.
            doc.lines[at] = parseLine(doc.lines[at].name + u'=' + value.toString());
        } else {
            qsizetype insertAt = doc.sectionEnd(header);
            // Steps back over the blank lines that separate this section from the next. With
            // "[A]", "a=1", a blank line and "[B]", sectionEnd is 3 and the new key goes in at 2.
            // The header + 1 bound keeps it below the header when the section holds only blank
            // lines.
            while (insertAt > header + 1 && doc.lines[insertAt - 1].kind == Line::Blank)
                --insertAt;
            doc.lines.insert(insertAt, parseLine(keyLine(key, value)));
        }
    } else {
        // Sets the new section apart with a blank line, unless the file is empty or already ends
        // in one.
        if (!doc.lines.isEmpty() && doc.lines.back().kind != Line::Blank)
            doc.lines.append(parseLine(QString()));
        doc.lines.append(parseLine(QStringLiteral("[%1]").arg(trimmed(section))));
        doc.lines.append(parseLine(keyLine(key, value)));
    }
    doc.save(file);
}

void IniFile::writeInteger(QStringView section, QStringView key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(QStringView section, QStringView key, bool value)
{
    writeString(section, key, value ? u"1" : u"0");
}

void IniFile::deleteKey(QStringView section, QStringView key)
{
    const QString file = fileName();
    // A missing file has nothing to delete and is not created.
    if (!QFileInfo::exists(file))
        return;
    Document doc = Document::load(file, true);
    const qsizetype header = doc.findSection(section);
    const qsizetype at = header < 0 ? -1 : doc.findKey(header, key);
    // Without a match the file is not rewritten, so its line endings stay as they were.
    if (at < 0)
        return;
    doc.lines.removeAt(at);
    doc.save(file);
}

void IniFile::eraseSection(QStringView section)
{
    const QString file = fileName();
    if (!QFileInfo::exists(file))
        return;
    Document doc = Document::load(file, true);
    bool changed = false;
    // Removes every section with this name, searching again each time because the removal shifts
    // the indexes. Comments and blank lines up to the next header go with it: a header at 2 with
    // the next at 5 removes three lines.
    for (qsizetype header = doc.findSection(section); header >= 0;
         header = doc.findSection(section)) {
        doc.lines.remove(header, doc.sectionEnd(header) - header);
        changed = true;
    }
    if (changed)
        doc.save(file);
}

} // namespace velta::ini
