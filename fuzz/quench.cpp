// SPDX-License-Identifier: GPL-3.0-or-later
// The quenching set and steps of every listed measurement: whatever the bytes, a value
// is either absent or a finite number, ABSENT is raised exactly when a value the level
// defines is absent, and the steps are the record's own blocks.
#include "fuzzsupport.h"

#include "analysis/quenching.h"
#include "data/record.h"

#include <cmath>

namespace {

using namespace corvane;

void check(const QuenchValues &v, Kind kind, QuenchLevel level)
{
    bool anyAbsent = false;
    std::array<bool, kQuenchParams> defined{};
    for (QuenchParam p : quenchParamsOf(kind, level)) {
        defined[size_t(p)] = true;
        anyAbsent = anyAbsent || !v[p];
    }
    for (int p = 0; p < kQuenchParams; ++p) {
        const std::optional<double> &x = v.values[size_t(p)];
        fuzz::require(!x || std::isfinite(*x));
        fuzz::require(!x || defined[size_t(p)]);
    }
    fuzz::require(anyAbsent == v.flags.has(QuenchFlag::Absent));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::Loaded l = fuzz::loadInput(data, size);
    if (!l.ok())
        return 0;
    const MeasurementBuffer &buffer = l.state.MeasurementBuffer;
    for (int line = 0; line < l.list.listed; ++line) {
        const uint32_t offset = l.state.RecordIndex[size_t(line)].offset;
        const std::optional<QuenchRecord> r = quenchRecord(buffer, offset);
        const Kind kind = RecordHeader(buffer, offset).Kind();
        fuzz::require(r.has_value() == (kind == Kind::PulseTransient || kind == Kind::PostSteadyState));
        if (!r)
            continue;
        const std::optional<QuenchValues> set = quenchSet(buffer, offset);
        fuzz::require(set && set->flags == r->record.flags);
        check(r->record, kind, QuenchLevel::Record);
        const uint64_t blocks = (recordEnd(buffer, offset) - offset) / kBlockSize - 1;
        fuzz::require(r->steps.size() <= blocks);
        fuzz::require(r->record.flags.has(QuenchFlag::NoCurve) == (blocks == 0));
        fuzz::require(r->steps.empty() == (blocks == 0));
        // Every curve block of a pulse-transient run is one pulse.
        fuzz::require(kind != Kind::PulseTransient || r->steps.size() == blocks);
        for (size_t i = 0; i < r->steps.size(); ++i) {
            const QuenchStep &s = r->steps[i];
            fuzz::require(s.cycle == int(i + 1));
            fuzz::require(s.timeS.has_value() == (kind == Kind::PulseTransient));
            fuzz::require(!s.timeS || *s.timeS == 10.0 * double(i));
            check(s.values, kind, QuenchLevel::Step);
        }
    }
    return 0;
}
