// fuzz_layout_seeds <folder>: writes the report tests' sample layout there
// as a seed for fuzz_layout.
#include "sample_report.h"

#include <cstdio>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_layout_seeds <folder>\n");
        return 2;
    }
    QDir().mkpath(QString::fromLocal8Bit(argv[1]));
    QFile f(QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("sample_report.xml")));
    if (!f.open(QIODevice::WriteOnly) || f.write(sample::makeReport()->toXml()) < 0)
        return 1;
    return 0;
}
