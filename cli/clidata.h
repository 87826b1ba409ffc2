// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Loading a data file the way the viewer does, and the selection and output rules
// every command shares.
#include "data/failure.h"
#include "data/filewrite.h"
#include "data/measurementbuffer.h"
#include "data/recordindex.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace corvane::cli {

// What a command reads from one data file: the buffer it loads into and the list built
// over it, as the viewer would hold them.
struct Measurements
{
    ::corvane::MeasurementBuffer MeasurementBuffer;
    uint32_t VersionMarker = 0;
    ::corvane::RecordIndex RecordIndex{};
};

struct LoadedData
{
    std::unique_ptr<Measurements> state = std::make_unique<Measurements>();
    int listed = 0;
    int leftOut = 0;
};

// Loads the file and builds the list (so version-0 FrTime is converted once).
// A file larger than the buffer is read in part, with a warning on stderr.
MaybeFailure loadForCli(const QString &path, LoadedData &out);

// Warns on stderr when the list left measurements out (past the 9999th).
void warnLeftOut(const QString &path, const LoadedData &data);

// Lines (from 1) to list indexes (from 0), in list order whatever the order given.
// Default (selectText empty): every listed line.
QString selectLines(const QString &selectText, bool given, int listed, std::vector<int> &indexes);

struct ParsedArgs;

// Loads each data file of args.files in turn and hands it with its selected list
// indexes to `visit`; --select applies only when a single file is given. Returns
// the exit status (0, 1 unreadable file, 2 usage error) having printed any message.
int forEachDataFile(const ParsedArgs &args,
                    const std::function<void(const QString &file, const Measurements &state, const std::vector<int> &lines)> &visit);

// Where a command's output goes: -o OUT (empty or "-": standard output), and whether
// --force lets it replace a write-protected file.
struct OutputTarget
{
    QString path;
    bool force = false;
};
OutputTarget outputTarget(const ParsedArgs &args);

// An -o that names the same file (device and inode) as one of the data files: the
// failure to report before anything is written.
MaybeFailure outputIsAnInput(const ParsedArgs &args);

// Streams what `produce` writes to the target atomically, or to stdout. When `produce`
// returns false nothing is kept at the target.
MaybeFailure writeOutputStream(const OutputTarget &target, const Producer &produce);

// Writes to the target atomically, or to stdout.
MaybeFailure writeOutput(const OutputTarget &target, const QByteArray &bytes);

} // namespace corvane::cli
