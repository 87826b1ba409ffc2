#pragma once
// Runs the built corvane-cli and collects what it printed.
#include "support/testfiles.h"

#include <QProcess>
#include <QStringList>

namespace corvane::test {

struct CliRun
{
    int status = -1;
    QByteArray out, err;
};

inline CliRun runCli(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(CORVANE_CLI_PATH), args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

} // namespace corvane::test
