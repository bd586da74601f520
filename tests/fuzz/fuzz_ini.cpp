// Ini files as another program or an editor may leave them: every read
// answers, and a value written is read back while the rest of the file is
// kept.
#include "platform/ini/ini_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

using namespace velta;

namespace {

// In memory where the system has a folder for it: every input is written
// to the file, and every read and write of IniFile opens it again.
QString scratchFile()
{
    const QString base =
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    const QString dir = QDir(base).filePath(
        QStringLiteral("velta_fuzz_ini_%1").arg(QCoreApplication::applicationPid()));
    QDir().mkpath(dir);
    return QDir(dir).filePath(QStringLiteral("FUZZ.INI"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QString path = scratchFile();
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    ini::IniFile file(path);
    const QStringList sections = file.readSections();
    for (const QString& section : sections) {
        if (!file.sectionExists(section))
            std::abort();
        for (const auto& [key, value] : file.readSectionValues(section)) {
            if (!file.valueExists(section, key) || file.readString(section, key) != value)
                std::abort();
            file.readInteger(section, key, 0);
        }
    }
    const QString section = sections.isEmpty() ? QStringLiteral("NOVA") : sections.front();
    try {
        file.writeString(section, QStringLiteral("CHAVE_FUZZ"), QStringLiteral("valor é"));
    } catch (const ini::IniError&) {
        return 0;
    }
    if (file.readString(section, QStringLiteral("CHAVE_FUZZ")) != QStringLiteral("valor é"))
        std::abort();
    for (const QString& s : sections)
        if (!file.sectionExists(s))
            std::abort();
    return 0;
}
