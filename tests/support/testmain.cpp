// SPDX-License-Identifier: GPL-3.0-or-later
// GoogleTest entry with a QApplication on the offscreen platform, so GUI tests run
// where no display exists (test discovery runs the binary at build time too).
#include "support/desktopscreen.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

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
    corvane::test::DesktopScreenArgs qtArgs(argc, argv);
    QApplication app(qtArgs.argc(), qtArgs.argv());
    // A completed upload is kept under $XDG_DATA_HOME: never in the home of whoever runs the tests.
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
