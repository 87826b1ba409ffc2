// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What an upload batch must look like before it is taken: plain checks over the bytes,
// because reports carry no sequence number and a misplaced one shows only in its data.
#include <cstdint>
#include <span>

namespace corvane {

enum class BatchFault {
    None,
    BlockStart,     // a block starts with neither 0xA5 nor 0xAA and is not all zero
    TooManyHeaders, // more record headers than the instrument announced
    Repeated,       // the same bytes as the batch before it
    OutOfOrder,     // a resent batch differs from what arrived of it before the resend
};

// Checks the whole blocks of `batch` (its size a multiple of 256): each starts with a
// header or continuation marker, or is zero throughout (blocks past the last record).
bool blockStartsValid(std::span<const uint8_t> batch);

// Record header blocks in `bytes` (whole blocks).
uint32_t headerBlocks(std::span<const uint8_t> bytes);

// A batch equal to the one before it is suspect, unless it is all zero: the space past
// the last record repeats legitimately.
bool suspiciousRepeat(std::span<const uint8_t> batch, std::span<const uint8_t> previous);

} // namespace corvane
