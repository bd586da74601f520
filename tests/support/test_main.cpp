#include <QApplication>
#include <QDir>

#include <gtest/gtest.h>

// Every test executable gets a QApplication, so that widgets, fonts and the
// printing support work under the offscreen platform.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The embedded Firebird engine refuses to start when its private lock
    // folder (one per test, set by CTest) does not exist yet.
    if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        QDir().mkpath(qEnvironmentVariable("FIREBIRD_LOCK"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
