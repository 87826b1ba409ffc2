// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the built corvane-cli, or another of the programs, and collects what it printed.
#include "support/testfiles.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace corvane::test {

struct CliRun
{
    int status = -1;
    QByteArray out, err;
};

// Runs a program with this environment, in `cwd` when one is given. A program that
// crashed or did not end within a minute has status -1, never a status it did not give.
inline CliRun runProgram(const QString &path, const QStringList &args,
                         const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(), const QString &cwd = {})
{
    QProcess p;
    p.setProcessEnvironment(env);
    if (!cwd.isEmpty())
        p.setWorkingDirectory(cwd);
    p.start(path, args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return {-1, p.readAllStandardOutput(), p.readAllStandardError()};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

// Only the tests built with the path of corvane-cli start it.
#ifdef CORVANE_CLI_PATH
inline CliRun runCli(const QStringList &args)
{
    return runProgram(QStringLiteral(CORVANE_CLI_PATH), args);
}
#endif

} // namespace corvane::test
