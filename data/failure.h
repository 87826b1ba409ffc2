// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way a file operation reports that it did not happen: what went wrong, on
// which file, and the system's error number when there is one. The words a person
// reads are composed from it by data/messages, never where the failure is found.
#include <QString>

#include <optional>

namespace corvane {

enum class FailureCode {
    CannotOpen,       // a data file that cannot be opened for reading
    Empty,            // a data file with no bytes
    NoMeasurements,   // a data file with no record in it
    BadMarker,        // a data file whose header is not ours
    WriteFailed,      // the system refused a write; systemError says why (0: incomplete)
    WriteProtected,   // the target exists and the user may not write it: kept
    SameAsInput,      // the output is one of the inputs: nothing written
    AmbiguousName,    // a name from the file dialog matches several files on the disk
    StandardOutput,   // standard output could not be written
    Workbook,         // the workbook could not be built; detail says why
};

struct Failure
{
    FailureCode code = FailureCode::WriteFailed;
    QString path;         // as the program holds it (see data/filename.h)
    int systemError = 0;  // errno, 0 when none applies
    QString detail;       // anything more: the other file, the library's words
};

// Empty when the operation was done.
using MaybeFailure = std::optional<Failure>;

} // namespace corvane
