// SPDX-License-Identifier: GPL-3.0-or-later
// corvane-synth: writes synthetic data files for demos and benchmarks.
//   corvane-synth demo OUT.bin            a few records of each kind (samples/demo.bin)
//   corvane-synth bulk N OUT.bin          N records cycling through the three kinds
//   corvane-synth kind K OUT.bin          one record of Kind K (1, 2 or 3)
//   corvane-synth full OUT.bin            records filling all 32 768 blocks
//   corvane-synth pulse N OUT.bin         one pulse-transient record of N cycles (one block each)
//   add --no-header to write a version-0 file.
#include "app/infooptions.h"
#include "data/filewrite.h"
#include "sim/synthetic.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {
const char kUsage[] = "usage: corvane-synth demo OUT.bin | bulk N OUT.bin | kind K OUT.bin | full OUT.bin | pulse N OUT.bin [--no-header]\n";
const char kHelp[] = "usage: corvane-synth demo OUT.bin | bulk N OUT.bin | kind K OUT.bin | full OUT.bin | pulse N OUT.bin [--no-header]\n"
                     "Writes synthetic data files for demos, tests and benchmarks.\n"
                     "  demo OUT.bin     a few records of each kind (samples/demo.bin)\n"
                     "  bulk N OUT.bin   N records cycling through the three kinds\n"
                     "  kind K OUT.bin   one record of kind K (1, 2 or 3)\n"
                     "  full OUT.bin     records filling all 32768 blocks\n"
                     "  pulse N OUT.bin  one pulse-transient record of N cycles\n"
                     "  --no-header      write a version-0 file, without the 256-byte header\n"
                     "  -h, --help       show this help and exit\n"
                     "  --version        show the version and exit\n";
} // namespace

int main(int argc, char **argv)
{
    if (const int status = corvane::answerInfoOption("corvane-synth", kHelp, argc, argv); status >= 0)
        return status;
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool withHeader = !args.removeAll(QStringLiteral("--no-header"));
    corvane::DataBuilder data;
    QString out;
    if (args.size() == 2 && args[0] == QLatin1String("demo")) {
        data = corvane::demoData();
        out = args[1];
    } else if (args.size() == 3 && args[0] == QLatin1String("bulk") && args[1].toInt() > 0) {
        data = corvane::bulkData(args[1].toInt());
        out = args[2];
    } else if (args.size() == 3 && args[0] == QLatin1String("kind") && args[1].toInt() >= 1 && args[1].toInt() <= 3) {
        data = corvane::singleRecordData(args[1].toInt());
        out = args[2];
    } else if (args.size() == 3 && args[0] == QLatin1String("pulse") && args[1].toInt() >= 1
               && args[1].toInt() < int(corvane::kBlockPositions)) {
        data = corvane::longPulseTransientData(args[1].toInt());
        out = args[2];
    } else if (args.size() == 2 && args[0] == QLatin1String("full")) {
        data = corvane::fullBufferData();
        out = args[1];
    } else {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const QString error = corvane::writeFileAtomically(out, data.file(withHeader));
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
