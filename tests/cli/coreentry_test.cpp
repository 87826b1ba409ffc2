// SPDX-License-Identifier: GPL-3.0-or-later
// The data commands built against the command library alone: this program links no
// chart library, so a data command that came to need one would stop it linking.
#include "cli/commands.h"
#include "sim/synthetic.h"

#include "support/clirun.h"
#include "support/testfiles.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

// Each data command runs once in process through its coreMain entry and once as the program. Both
// must write the same non-empty bytes.
TEST(CliCoreEntry, DataCommandsWriteInProcessWhatTheProgramWrites)
{
    QTemporaryDir dir;
    const QString demo = writeTemp(dir, QStringLiteral("demo.bin"), demoData().file());
    const struct
    {
        const char *command;
        int (*entry)(cli::AppArgs, const cli::ParsedArgs &);
        // These are the options that parseArgs accepts for the command; only jip and curves pass
        // manyFiles.
        std::vector<cli::OptionSpec> options;
        QStringList extra;
        bool manyFiles = false;
    } cases[] = {
        {"list", cli::coreMain<cli::runList>, {{"-o"}}, {}},
        {"raw", cli::coreMain<cli::runRaw>, {{"--format"}, {"-o"}}, {"--format", "csv"}},
        {"p700", cli::coreMain<cli::runP700>, {{"--record"}, {"-o"}}, {"--record", "6"}},
        {"table", cli::coreMain<cli::runTable>, {{"-o"}}, {}},
        {"jip", cli::coreMain<cli::runJip>, {{"--format"}, {"-o"}}, {"--format", "long"}, true},
        {"curves", cli::coreMain<cli::runCurves>, {{"--normalise"}, {"-o"}}, {"--normalise", "vt"}, true},
    };
    char name[] = "corvane-cli";
    // A one-element argv with its terminating null, enough for an entry that needs an application
    // to start.
    char *argv[] = {name, nullptr};
    int argc = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        const QString inProcess = dir.filePath(QStringLiteral("in-") + QLatin1String(c.command));
        const QString program = dir.filePath(QStringLiteral("cli-") + QLatin1String(c.command));
        cli::ParsedArgs parsed;
        // parseArgs returns an empty string on success and a message otherwise.
        ASSERT_EQ(cli::parseArgs(QStringList{demo} + c.extra + QStringList{QStringLiteral("-o"), inProcess}, c.options,
                                 parsed, c.manyFiles),
                  QString());
        ASSERT_EQ(c.entry(cli::AppArgs{argc, argv}, parsed), 0);
        const CliRun r = runCli(QStringList{QLatin1String(c.command), demo} + c.extra + QStringList{QStringLiteral("-o"), program});
        ASSERT_EQ(r.status, 0) << r.err.constData();
        const QByteArray written = readFile(inProcess);
        EXPECT_FALSE(written.isEmpty());
        EXPECT_EQ(written, readFile(program));
    }
}

// The messages follow the locale as the windows do (Chinese under zh_* and C, English
// under any other language); what a command writes is the same bytes in each.
TEST(CliCoreEntry, MessagesFollowTheLocaleOutputsDoNot)
{
    QTemporaryDir dir;
    const QString demo = writeTemp(dir, QStringLiteral("demo.bin"), demoData().file());
    writeTemp(dir, QStringLiteral("junk.bin"), QByteArrayLiteral("not a data file"));
    // Both messages are expected byte for byte: Chinese under C, C.UTF-8, no locale at all and
    // zh_*, and English under any other language.
    const QByteArray chinese = "corvane-cli: junk.bin: 不是荧光仪数据文件（文件头标记不符）\n";
    const QByteArray english = "corvane-cli: junk.bin: not a fluorometer data file (wrong header marker)\n";
    const struct
    {
        const char *lcAll, *lang;
        const QByteArray &message;
    } cases[] = {
        {nullptr, "C", chinese},
        {nullptr, "C.UTF-8", chinese},
        {nullptr, nullptr, chinese},
        {nullptr, "zh_CN.UTF-8", chinese},
        {nullptr, "en_US.UTF-8", english},
        {nullptr, "de_DE.UTF-8", english},
        {"C", "en_US.UTF-8", chinese},
        {"en_GB.UTF-8", "zh_CN.UTF-8", english},
    };
    const auto run = [&dir](const char *lcAll, const char *lang, const QStringList &args) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // All four variables are cleared first, so only the case's own values can choose the
        // language.
        for (const char *var : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"})
            env.remove(QLatin1String(var));
        if (lcAll)
            env.insert(QStringLiteral("LC_ALL"), QLatin1String(lcAll));
        if (lang)
            env.insert(QStringLiteral("LANG"), QLatin1String(lang));
        // The program runs inside the temporary folder, so the relative junk.bin opens and appears
        // under that name in the message.
        return runProgram(QStringLiteral(CORVANE_CLI_PATH), args, env, dir.path());
    };
    const CliRun reference = run(nullptr, "C", {QStringLiteral("table"), demo});
    ASSERT_EQ(reference.status, 0);
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " " + (c.lang ? c.lang : "-"));
        const CliRun failed = run(c.lcAll, c.lang, {QStringLiteral("list"), QStringLiteral("junk.bin")});
        EXPECT_EQ(failed.status, 1);
        EXPECT_EQ(failed.err, c.message);
        const CliRun table = run(c.lcAll, c.lang, {QStringLiteral("table"), demo});
        // The table under every locale must match the run under C, with nothing written to stderr.
        EXPECT_EQ(table.out, reference.out);
        EXPECT_EQ(table.err, QByteArray());
    }
}
