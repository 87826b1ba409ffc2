// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/uploadcheck.h"

#include "data/measurementbuffer.h"

#include <algorithm>

namespace corvane {

namespace {
// Block size in bytes. A full batch of 16 reports of 64 bytes is 1024 bytes, or four blocks.
constexpr std::size_t kBlock = 256;

bool allZero(std::span<const uint8_t> bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
}
} // namespace

bool blockStartsValid(std::span<const uint8_t> batch)
{
    // Only whole blocks are checked. A final batch of 5 reports (320 bytes) has one block checked
    // and 64 bytes left out.
    for (std::size_t at = 0; at + kBlock <= batch.size(); at += kBlock) {
        const uint8_t first = batch[at];
        if (first == kHeaderMarker || first == kContinuationMarker)
            continue;
        if (!allZero(batch.subspan(at, kBlock)))
            return false;
    }
    return true;
}

uint32_t headerBlocks(std::span<const uint8_t> bytes)
{
    uint32_t n = 0;
    for (std::size_t at = 0; at + kBlock <= bytes.size(); at += kBlock)
        n += bytes[at] == kHeaderMarker;
    return n;
}

// Checking the sizes first keeps std::equal within previous. An empty or all-zero batch is never
// suspect.
bool suspiciousRepeat(std::span<const uint8_t> batch, std::span<const uint8_t> previous)
{
    return batch.size() == previous.size() && !batch.empty() && std::equal(batch.begin(), batch.end(), previous.begin())
           && !allZero(batch);
}

} // namespace corvane
