// GoogleTest entry with a QApplication on the offscreen platform, so GUI tests run
// where no display exists (test discovery runs the binary at build time too).
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Remembered choices (K time, figure options, recent files, folders, colours) go to a
    // configuration of the run's own, never the tester's.
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    // The designed (Chinese) interface whatever the locale of whoever runs the tests, for
    // the windows and for the corvane-cli they start; the language tests choose theirs.
    qunsetenv("LC_ALL");
    qunsetenv("LC_MESSAGES");
    qputenv("LANG", "C.UTF-8");
    // The offscreen screen is 800 pixels wide unless told otherwise, too small for the
    // viewer's designed layout, which would then scroll: the windows are tested on a
    // common desktop screen, and the screen tests choose their own. Given to this
    // process alone: programs a test starts keep the plain platform.
    QTemporaryDir screenDir;
    std::vector<char *> qtArgs(argv, argv + argc);
    QByteArray platformOption = "-platform";
    QByteArray platform;
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        QFile config(screenDir.filePath(QStringLiteral("screen.json")));
        if (config.open(QIODevice::WriteOnly)) {
            config.write(R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1920, "height": 1080}]})");
            config.close();
            platform = "offscreen:configfile=" + config.fileName().toLocal8Bit();
            qtArgs.insert(qtArgs.begin() + 1, {platformOption.data(), platform.data()});
        }
    }
    int qtArgc = int(qtArgs.size());
    qtArgs.push_back(nullptr);
    QApplication app(qtArgc, qtArgs.data());
    // A completed upload is kept under $XDG_DATA_HOME: never in the home of whoever runs the tests.
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
