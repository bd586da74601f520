#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <stdexcept>
#include <utility>

namespace velta::ini {

// A write that could not be completed; the file is left as it was.
class IniError : public std::runtime_error
{
public:
    explicit IniError(const QString& message);
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The path as given, or, when no file has that name, the existing file of
// the same folder whose name differs only by letter case: the suite's
// installations name their files without regard to case (KOVA.INI,
// kova.ini), as Windows does.
QString resolveFileName(const QString& path);

// An ini file read and written the way the suite's programs have always done
// it through the Windows profile functions:
// - sections and keys are found without regard to case; the first section
//   and the first key of a name win when the file repeats them;
// - values are trimmed, and a value enclosed in a pair of the same quote
//   characters loses them;
// - a line whose first non-blank character is ';' is a comment;
// - a missing or unreadable file reads as empty, and every read reads the
//   file again, so another program's changes are seen at once;
// - a write changes one line and keeps every other line, comment and the
//   order of the file; a new key goes after the last line of its section, a
//   new section at the end of the file;
// - the file is WIN1252 (UTF-8 when an editor saved it with a BOM, and it
//   stays so) with CRLF line ends, and is replaced through a temporary
//   file, so a failed write leaves the old file whole.
class IniFile
{
public:
    explicit IniFile(QString fileName);

    // The file actually used (see resolveFileName).
    QString fileName() const;

    QString readString(QStringView section, QStringView key,
                       const QString& defaultValue = {}) const;
    // The value as a whole decimal number, or hexadecimal written "0x1F" or
    // "$1F"; anything else (empty, "12abc", out of range) gives the default.
    int readInteger(QStringView section, QStringView key, int defaultValue) const;
    // readInteger(..., 0 or 1) != 0: "1" is true, "0" false, text that is
    // not a number gives the default.
    bool readBool(QStringView section, QStringView key, bool defaultValue) const;

    // The key names of a section in file order (each name once, as first
    // written); empty when the section is missing.
    QStringList readSection(QStringView section) const;
    // The keys with their values, as readString gives them.
    QList<std::pair<QString, QString>> readSectionValues(QStringView section) const;
    QStringList readSections() const;
    bool sectionExists(QStringView section) const;
    bool valueExists(QStringView section, QStringView key) const;

    // Throw IniError when the file cannot be written, when a name or value
    // holds a line break (it would split the line), when a key holds "=" or
    // a section "]", or when a character has no place in WIN1252.
    void writeString(QStringView section, QStringView key, QStringView value);
    void writeInteger(QStringView section, QStringView key, int value);
    void writeBool(QStringView section, QStringView key, bool value);
    // Removes the first line of the key; nothing happens when it is missing.
    void deleteKey(QStringView section, QStringView key);
    // Removes the section header and every line up to the next section.
    void eraseSection(QStringView section);

private:
    QString m_fileName;
};

} // namespace velta::ini
