// Main of the shell tests: an application on the offscreen platform, with
// the user's places (desktop data, configuration, registry store, recovery
// copies) moved into a private temporary folder so that no test touches the
// real ones.
#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QTemporaryDir places;
    if (!places.isValid())
        return 1;
    setenv("XDG_DATA_HOME", places.filePath(QStringLiteral("data")).toLocal8Bit().constData(), 1);
    setenv("XDG_CONFIG_HOME", places.filePath(QStringLiteral("config")).toLocal8Bit().constData(),
           1);
    setenv("XDG_STATE_HOME", places.filePath(QStringLiteral("state")).toLocal8Bit().constData(), 1);
    setenv("HOME", places.path().toLocal8Bit().constData(), 1);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
