// SPDX-License-Identifier: GPL-3.0-or-later
// corvane-cli: the batch companion for researchers who script their analysis.
#include "analysis/qualityflags.h"
#include "analysis/quenchflags.h"
#include "cli/commands.h"
#include "cli/plotcommand.h"
#include "cli/clidata.h"
#include "corvane/version.h"
#include "data/filename.h"

#include <cstdio>

namespace corvane::cli {
namespace {

// The table is built once, on the first call. Each entry gives the name matched against the first
// word, the usage line, the options the parser accepts and the entry function. The trailing true
// marks jip, curves, quench and compare, whose usage takes several data files (FILE.bin...). The
// order here is the order of the usage and help listings.
const std::vector<Command> &commands()
{
    static const std::vector<Command> table = {
        {"list", "list FILE.bin [-o OUT]", {{QStringLiteral("-o")}}, coreMain<runList>},
        {"raw", "raw FILE.bin [--select 1,3,5] --format csv|bin [-o OUT]",
         {{QStringLiteral("--select")}, {QStringLiteral("--format")}, {QStringLiteral("-o")}}, coreMain<runRaw>},
        {"p700", "p700 FILE.bin --record N [-o OUT.csv]", {{QStringLiteral("--record")}, {QStringLiteral("-o")}},
         coreMain<runP700>},
        {"plot", "plot FILE.bin [--select 1,3] [--record N [--al [SECTION]]] [--size WxH] -o OUT.bmp|OUT.png\n"
                 "  corvane-cli plot FILE.bin --view vt|dvt|radar [--select 1,3] [--control N] [--size WxH] -o OUT.png\n"
                 "  corvane-cli plot FILE.bin ... -o OUT.png|OUT.svg|OUT.pdf [--width-mm W] [--height-mm H] [--dpi D]"
                 " [--palette okabe-ito|list] [--no-legend]",
         {{QStringLiteral("--select")}, {QStringLiteral("--record")}, {QStringLiteral("--al"), true, true},
          {QStringLiteral("--size")}, {QStringLiteral("-o")}, {QStringLiteral("--view")}, {QStringLiteral("--control")},
          {QStringLiteral("--width-mm")}, {QStringLiteral("--height-mm")}, {QStringLiteral("--dpi")},
          {QStringLiteral("--palette")}, {QStringLiteral("--no-legend"), false}},
         plotMain},
        {"table", "table FILE.bin [--select 1,3,5] [-o OUT.csv|OUT.xlsx]", {{QStringLiteral("--select")}, {QStringLiteral("-o")}},
         coreMain<runTable>},
        {"jip", "jip FILE.bin... [--select 1,3,5] [--k-time 270|300] [--format csv|tsv|long] [--group-by name|stem] [-o OUT|OUT.xlsx]",
         {{QStringLiteral("--select")}, {QStringLiteral("--k-time")}, {QStringLiteral("--format")}, {QStringLiteral("--group-by")},
          {QStringLiteral("-o")}},
         coreMain<runJip>, true},
        {"curves", "curves FILE.bin... [--select 1,3,5] [--normalise none|vt|wok|woj] [--k-time 270|300] [--format csv|long] [-o OUT|OUT.xlsx]",
         {{QStringLiteral("--select")}, {QStringLiteral("--normalise")}, {QStringLiteral("--k-time")}, {QStringLiteral("--format")},
          {QStringLiteral("-o")}},
         coreMain<runCurves>, true},
        {"quench", "quench FILE.bin... [--select 1,3,5] [--format csv|long] [-o OUT]",
         {{QStringLiteral("--select")}, {QStringLiteral("--format")}, {QStringLiteral("-o")}}, coreMain<runQuench>, true},
        {"compare", "compare FILE.bin... (--group-by name|stem | --groups SHEET.csv) [--control GROUP] [--alpha 0.05]"
                    " [--format csv|long|xlsx] [-o OUT|OUT.xlsx]",
         {{QStringLiteral("--group-by")}, {QStringLiteral("--groups")}, {QStringLiteral("--control")},
          {QStringLiteral("--alpha")}, {QStringLiteral("--format")}, {QStringLiteral("-o")}},
         coreMain<runCompare>, true},
    };
    return table;
}

// Every command that writes -o OUT also takes --force.
std::vector<OptionSpec> withForce(std::vector<OptionSpec> options)
{
    // The table never names --force, so it is added here and every command's parse accepts it.
    options.push_back({QStringLiteral("--force"), false});
    return options;
}

// Usage errors go to stderr followed by every command's usage line, with exit status 2. An empty
// problem, as when there are no arguments, prints the listing alone.
int usage(const QString &problem)
{
    if (!problem.isEmpty())
        std::fprintf(stderr, "corvane-cli: %s\n", corvane::displayName(problem).toUtf8().constData());
    std::fputs("usage:\n", stderr);
    for (const Command &c : commands())
        std::fprintf(stderr, "  corvane-cli %s\n", c.usage);
    return 2;
}

// Usage and the legends of the flags that jip and quench write, on stdout.
int help()
{
    // Help goes to stdout with exit 0, unlike usage, so it can be piped or captured. It repeats
    // the same table's usage lines.
    std::fputs("usage:\n", stdout);
    for (const Command &c : commands())
        std::fprintf(stdout, "  corvane-cli %s\n", c.usage);
    std::fputs("\noutput files (-o OUT):\n"
               "  An existing OUT that you may not write is kept (exit status 1); --force replaces it, as cp -f would.\n"
               "  An OUT that is one of the data files read is refused before anything is written.\n",
               stdout);
    std::fputs("\nquality flags (jip, column flags, separated by ';'):\n", stdout);
    // Code and meaning are printed with %.*s and their sizes, so no terminator is read. %-8 pads
    // the code to an eight-character column.
    for (const QualityFlagInfo &f : qualityFlagLegend())
        std::fprintf(stdout, "  %-8.*s %.*s\n", int(f.code.size()), f.code.data(), int(f.meaning.size()), f.meaning.data());
    std::fputs("Flags inform; they never change a value. An unflagged row says OK. An absent value is an empty cell.\n", stdout);
    std::fputs("\nquenching flags (quench, column flags, separated by ';'):\n", stdout);
    for (const QuenchFlagInfo &f : quenchFlagLegend())
        std::fprintf(stdout, "  %-8.*s %.*s\n", int(f.code.size()), f.code.data(), int(f.meaning.size()), f.meaning.data());
    return 0;
}

} // namespace
} // namespace corvane::cli

int main(int argc, char **argv)
{
    using namespace corvane::cli;
    // Names are bytes: a word that is not UTF-8 (a GBK name from a Windows zip) is kept
    // byte for byte, not decoded as QCoreApplication::arguments() would. No application
    // object yet: each command's entry starts the one it needs.
    QStringList args = corvane::namesFromArguments(argc, argv);
    // No arguments at all prints the usage listing without a message and exits 2.
    if (args.isEmpty())
        return usage({});
    // --version counts only as the first word. Anywhere else it goes on to the command's parser
    // like any other word.
    if (args[0] == QLatin1String("--version")) {
        std::printf("corvane-cli (%s) %s\n", corvane::kProgramName, corvane::kProgramVersion);
        return 0;
    }
    // --help or -h anywhere wins over the command, so "list x.bin --help" prints help instead of
    // running list. The word help counts only in first place.
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h")) || args[0] == QLatin1String("help"))
        return help();
    // The first word must equal a table name exactly. A word that matches none falls through to
    // the unknown-command usage error below.
    for (const Command &c : commands()) {
        if (args[0] != QLatin1String(c.name))
            continue;
        ParsedArgs parsed;
        // The words after the command name are parsed against its options plus --force, and any
        // parse error becomes a usage error with exit 2.
        if (QString e = parseArgs(args.mid(1), withForce(c.options), parsed, c.manyFiles); !e.isEmpty())
            return usage(e);
        // This runs before the command's entry, so an -o naming one of the data files fails with
        // exit 1 before anything is loaded or written.
        if (const corvane::MaybeFailure f = outputIsAnInput(parsed))
            return fail(1, *f);
        // The application gets the program name alone: every word was corvane-cli's,
        // and Qt is not to read one as its own option (-style, -platform, -reverse).
        int appArgc = 1;
        // appArgc and appArgv live until c.run returns, which covers any application object the
        // entry creates; Qt's application constructors take argc by reference and need argv to
        // stay valid. The nullptr ends the array as argv ends.
        char *appArgv[] = {argv[0], nullptr};
        return c.run(AppArgs{appArgc, appArgv}, parsed);
    }
    return usage(QStringLiteral("unknown command %1").arg(args[0]));
}
