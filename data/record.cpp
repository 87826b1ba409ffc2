// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/record.h"

namespace corvane {

// Stops at the first NUL or after 8 bytes, so a name filling all 8 bytes is returned whole; bytes
// past the buffer read as 0 and end it.
QByteArray RecordHeader::Name() const
{
    QByteArray name;
    for (uint32_t i = 0; i < field::NameLength; ++i) {
        const uint8_t b = m_buf.byteAt(uint64_t(m_off) + field::Name + i);
        if (b == 0)
            break;
        name.append(char(b));
    }
    return name;
}

// Starts one block past the header and takes each continuation block: a header at 0 followed by
// two continuation blocks gives 768. The min caps a header in the last block at the buffer end.
uint64_t recordEnd(const MeasurementBuffer &buffer, uint32_t offset)
{
    uint64_t end = uint64_t(offset) + kBlockSize;
    while (end < kBufferSize && buffer.isContinuationBlock(end))
        end += kBlockSize;
    return std::min<uint64_t>(end, kBufferSize);
}

} // namespace corvane
