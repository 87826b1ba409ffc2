// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands.h"

#include "data/filename.h"
#include "data/language.h"
#include "data/messages.h"

#include <QCoreApplication>

#include <cstdio>

namespace corvane::cli {

int runUnderCoreApplication(AppArgs app, int (*command)(const ParsedArgs &), const ParsedArgs &args)
{
    if (QCoreApplication::instance())
        return command(args);
    QCoreApplication core(app.argc, app.argv);
    // The messages follow the locale as the windows do; what the command writes does not.
    installLanguage(core, systemLanguage());
    return command(args);
}

int fail(int status, const QString &message)
{
    std::fprintf(stderr, "corvane-cli: %s\n", displayName(message).toUtf8().constData());
    return status;
}

int fail(int status, const Failure &failure)
{
    return fail(status, cliFailureText(failure));
}

void warn(const QString &message)
{
    std::fprintf(stderr, "corvane-cli: %s\n", displayName(message).toUtf8().constData());
}

} // namespace corvane::cli
