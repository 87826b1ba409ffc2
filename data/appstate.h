// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The measurement data the windows share: owned by the program entry and handed to
// them, so that nothing lives in globals and every test starts from a clean object.
// It knows nothing of devices or windows.
#include "data/measurementbuffer.h"
#include "data/recordindex.h"

#include <cstdint>

namespace corvane {

struct AppState
{
    ::corvane::MeasurementBuffer MeasurementBuffer;
    uint32_t VersionMarker = 0;
    ::corvane::RecordIndex RecordIndex{};

    // What the last upload brought, read by the viewer.
    uint32_t ReportTotal = 0;
    uint32_t ReportsReceived = 0;
    bool UploadedDataPresent = false;
    // The buffer holds upload data that is in no file yet (neither kept nor saved):
    // opening another file or leaving asks first.
    bool UploadOnlyInMemory = false;

    // 64 bytes per report: the body length tmp.bin and save-all write.
    uint64_t uploadBytes() const { return uint64_t(ReportTotal) * 64; }
};

} // namespace corvane
