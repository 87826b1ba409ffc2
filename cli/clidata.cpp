// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/clidata.h"

#include "cli/cliargs.h"
#include "cli/commands.h"
#include "data/datafile.h"
#include "data/filename.h"
#include "data/filewrite.h"
#include "data/logging.h"
#include "data/messages.h"

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

namespace corvane::cli {

// The caller must supply `out.state`. A truncated file is reported with code 0 and the blocks read
// are still indexed.
MaybeFailure loadForCli(const QString &path, LoadedData &out)
{
    const LoadResult r = loadDataFile(path, out.state->MeasurementBuffer);
    if (MaybeFailure f = loadFailure(path, r))
        return f;
    if (r.truncated)
        fail(0, QStringLiteral("%1: the file holds more than the instrument's %2 blocks; the first %3 blocks were read "
                               "and the rest of the file was ignored")
                    .arg(displayName(path))
                    .arg(kBlockPositions)
                    .arg(r.blockCount));
    // The version marker is stored first because buildRecordIndex reads it from the state.
    out.state->VersionMarker = r.versionMarker;
    const ListBuild b = buildRecordIndex(out.state->MeasurementBuffer, out.state->VersionMarker, out.state->RecordIndex);
    out.listed = b.listed;
    out.leftOut = b.leftOut;
    return std::nullopt;
}

void warnLeftOut(const QString &path, const LoadedData &data)
{
    if (data.leftOut > 0)
        fail(0, QStringLiteral("%1: %2 more measurements are not listed (at most 9999)").arg(displayName(path)).arg(data.leftOut));
}

// Turns 1-based list lines into sorted, distinct 0-based indexes; without --select, every listed
// line is returned. Example with 5 listed: "3,1,3" gives {0, 2}, while "6" is an error.
QString selectLines(const QString &selectText, bool given, int listed, std::vector<int> &indexes)
{
    indexes.clear();
    if (!given) {
        for (int i = 0; i < listed; ++i)
            indexes.push_back(i);
        return {};
    }
    std::vector<int> lines;
    if (QString e = parseSelection(selectText, lines); !e.isEmpty())
        return e;
    for (int n : lines) {
        if (n > listed)
            return QStringLiteral("--select: line %1 does not exist (the file lists %2)").arg(n).arg(listed);
        indexes.push_back(n - 1);
    }
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    return {};
}

// --select with several files is rejected before anything loads. Files are handled in order,
// stopping at the first load failure (1) or bad selection (2). Each file's data lives only for its
// own visit call, after its lines are resolved. Returns 0 when every file was visited.
int forEachDataFile(const ParsedArgs &args,
                    const std::function<void(const QString &file, const Measurements &state, const std::vector<int> &lines)> &visit)
{
    const QString selectOption = QStringLiteral("--select");
    if (args.has(selectOption) && args.files.size() > 1)
        return fail(2, QStringLiteral("--select applies to a single data file"));
    for (const QString &file : args.files) {
        LoadedData data;
        if (const MaybeFailure f = loadForCli(file, data))
            return fail(1, *f);
        std::vector<int> lines;
        if (QString e = selectLines(args.value(selectOption), args.has(selectOption), data.listed, lines); !e.isEmpty())
            return fail(2, e);
        // The left-out count is reported for each file before its visit.
        if (data.leftOut > 0)
            fail(0, QStringLiteral("%1: %2 more measurements are not listed (at most 9999)").arg(displayName(file)).arg(data.leftOut));
        visit(file, *data.state, lines);
    }
    return 0;
}

namespace {

// An absent -o (empty value) or "-" means standard output.
bool isStandardOutput(const QString &path)
{
    return path.isEmpty() || path == QLatin1String("-");
}

Failure standardOutputFailure()
{
    return Failure{FailureCode::StandardOutput, {}, 0, {}};
}

} // namespace

OutputTarget outputTarget(const ParsedArgs &args)
{
    return {args.value(QStringLiteral("-o")), args.has(QStringLiteral("--force"))};
}

// Compares device and inode, so a link or another path to an input is caught too. An output that
// cannot be stat'ed passes.
MaybeFailure outputIsAnInput(const ParsedArgs &args)
{
    const QString out = args.value(QStringLiteral("-o"));
    struct stat o{};
    // An output that does not exist yet cannot be an input; stat follows links, as the write does.
    if (isStandardOutput(out) || ::stat(nativeName(out).constData(), &o) != 0)
        return std::nullopt;
    for (const QString &file : args.files) {
        struct stat in{};
        if (::stat(nativeName(file).constData(), &in) == 0 && in.st_dev == o.st_dev && in.st_ino == o.st_ino) {
            qCDebug(lcCli) << "-o is the input" << displayName(file);
            return Failure{FailureCode::SameAsInput, out, 0, file};
        }
    }
    return std::nullopt;
}

MaybeFailure writeOutputStream(const OutputTarget &target, const Producer &produce)
{
    // Fails on any of these: the producer returning false, a failed flush, or a device error left
    // on stdout. File paths go through writeFile, with --force passed as replaceProtected.
    if (isStandardOutput(target.path)) {
        QFile out;
        if (!out.open(stdout, QIODevice::WriteOnly) || !produce(out) || !out.flush() || out.error() != QFileDevice::NoError)
            return standardOutputFailure();
        return std::nullopt;
    }
    WriteOptions options;
    options.replaceProtected = target.force;
    return writeFile(target.path, produce, options);
}

MaybeFailure writeOutput(const OutputTarget &target, const QByteArray &bytes)
{
    if (isStandardOutput(target.path)) {
        // A short write or a failed flush counts as a standard-output failure.
        if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size()) || std::fflush(stdout) != 0)
            return standardOutputFailure();
        return std::nullopt;
    }
    WriteOptions options;
    options.replaceProtected = target.force;
    return writeFile(target.path, QByteArrayView(bytes), options);
}

} // namespace corvane::cli
