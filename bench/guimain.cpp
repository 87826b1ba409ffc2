// SPDX-License-Identifier: GPL-3.0-or-later
// Entry of the benchmarks that need a QApplication: on the offscreen platform unless
// the environment names another, on the tests' desktop screen.
#include "tests/support/desktopscreen.h"

#include <QApplication>

#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    corvane::test::DesktopScreenArgs qtArgs(argc, argv);
    QApplication app(qtArgs.argc(), qtArgs.argv());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
