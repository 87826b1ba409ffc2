// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/measurementbuffer.h"

#include "data/bytes.h"

#include <algorithm>

namespace corvane {

// An offset at or past the end gives an empty span; otherwise the length is cut at the end, e.g.
// offset 0x7FFF00 with length 512 gives 256 bytes. usedEnd grows to cover the span even if the
// caller then writes nothing.
std::span<uint8_t> MeasurementBuffer::writable(uint64_t offset, uint32_t length)
{
    if (offset >= kBufferSize)
        return {};
    const auto end = uint32_t(std::min<uint64_t>(offset + length, kBufferSize));
    m_used = std::max(m_used, end);
    return std::span(m_bytes).subspan(size_t(offset), size_t(end - offset));
}

void MeasurementBuffer::clear()
{
    // Zeroing only the used prefix restores the all-zero state without touching the whole 8 MiB.
    std::fill_n(m_bytes.begin(), m_used, uint8_t{0});
    m_used = 0;
    m_fileEnd = kBufferSize;
}

void MeasurementBuffer::copyFrom(const MeasurementBuffer &other)
{
    if (&other == this)
        return;
    std::copy_n(other.m_bytes.begin(), other.m_used, m_bytes.begin());
    // Bytes this buffer had used beyond other's used end are zeroed, so every byte from the new
    // usedEnd on is zero.
    if (m_used > other.m_used)
        std::fill(m_bytes.begin() + other.m_used, m_bytes.begin() + m_used, uint8_t{0});
    m_used = other.m_used;
    m_fileEnd = other.m_fileEnd;
}

uint16_t MeasurementBuffer::u16(uint64_t offset) const
{
    // A word that would straddle the end reads as 0, not as a partial value.
    return offset + 2 <= kBufferSize ? readU16(m_bytes, offset) : 0;
}

uint32_t MeasurementBuffer::u32(uint64_t offset) const
{
    return offset + 4 <= kBufferSize ? readU32(m_bytes, offset) : 0;
}

void MeasurementBuffer::setU16(uint64_t offset, uint16_t value)
{
    if (offset + 2 <= kBufferSize) {
        writeU16(m_bytes, offset, value);
        m_used = std::max(m_used, uint32_t(offset + 2));
    }
}

} // namespace corvane
