// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/datafile.h"

#include "data/bytes.h"
#include "data/filename.h"
#include "data/logging.h"
#include "data/messages.h"
#include "data/record.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace corvane {

namespace {

// Reads the file front to back; past its end every byte is 0xFF.
class ByteSource
{
public:
    explicit ByteSource(QByteArrayView bytes) : m_bytes(bytes) {}
    // Past the end this returns 0xFF without moving the position.
    uint8_t next() { return m_pos < m_bytes.size() ? static_cast<uint8_t>(m_bytes[m_pos++]) : 0xFF; }
    // Copies n bytes to dst, 0xFF past the end.
    void read(uint8_t *dst, qsizetype n)
    {
        const qsizetype avail = std::clamp<qsizetype>(m_bytes.size() - m_pos, 0, n);
        if (avail > 0)
            std::memcpy(dst, m_bytes.data() + m_pos, size_t(avail));
        if (n > avail)
            std::memset(dst + avail, 0xFF, size_t(n - avail));
        // The position advances by n even past the end, so remaining() can drop below zero and
        // hasByte stays false.
        m_pos += n;
    }
    void skip(qsizetype n) { m_pos += n; }
    bool hasByte() const { return m_pos < m_bytes.size(); }
    qsizetype remaining() const { return m_bytes.size() - m_pos; }

private:
    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
};

} // namespace

LoadResult loadDataFile(QByteArrayView file, MeasurementBuffer &out)
{
    LoadResult r;
    out.clear();
    ByteSource src(file);
    uint32_t p = 0;
    bool headerSeen = false;
    // Blocks fill the buffer in file order until it holds kBufferSize bytes or a non-marker byte
    // stops the walk.
    while (p < kBufferSize) {
        const bool realByte = src.hasByte();
        const uint8_t b = src.next();
        // A marker byte starts a block, which is stored whole with the marker byte first. Only
        // header markers count as records.
        if (b == kHeaderMarker || b == kContinuationMarker) {
            if (b == kHeaderMarker)
                ++r.recordCount;
            uint8_t *block = out.writable(p, kBlockSize).data();
            block[0] = b;
            // The count is taken before the read so a block cut short by the file's end can be
            // told apart.
            const qsizetype real = src.remaining();
            src.read(block + 1, kBlockSize - 1);
            // A short block sets the file end to the bytes that are really present. This happens
            // only while fileEnd() still equals kBufferSize, so a later short block does not move
            // it.
            if (real < qsizetype(kBlockSize) - 1 && out.fileEnd() == kBufferSize)
                out.setFileEnd(p + 1 + uint32_t(std::max<qsizetype>(real, 0)));
            p += kBlockSize;
            continue;
        }
        // After any block, a non-marker byte ends the walk. At p 0 it is read as the first byte of
        // the file's version marker.
        if (p != 0)
            break;
        // The marker is this byte and the next three, little-endian; past the file's end they read
        // as 0xFF.
        uint8_t marker[4] = {b, src.next(), src.next(), src.next()};
        r.versionMarker = readU32(marker, 0);
        if (r.versionMarker != kCurrentVersion) {
            // If the bytes run out before any block, an empty file gives Empty and anything else
            // gives NoMeasurements.
            if (!realByte)
                r.error = file.isEmpty() ? LoadError::Empty : LoadError::NoMeasurements;
            else
                r.error = LoadError::BadMarker;
            // A header seen before means the data behind it is not a block.
            if (headerSeen && r.error == LoadError::BadMarker)
                r.error = LoadError::NoMeasurements;
            return r;
        }
        // A valid header is skipped and the walk stays at p 0, so the block or header behind it is
        // read next.
        headerSeen = true;
        src.skip(kFileHeaderSize - 4);
    }
    r.blockCount = p / kBlockSize;
    // With the buffer full, one more byte is looked at; a marker there means the file held more
    // blocks than fit.
    if (p == kBufferSize) {
        const uint8_t b = src.next();
        r.truncated = b == kHeaderMarker || b == kContinuationMarker;
    }
    return r;
}

LoadResult loadDataFile(const QString &path, MeasurementBuffer &out)
{
    return loadDataFile(path, out, {});
}

LoadResult loadDataFile(const QString &path, MeasurementBuffer &out, const ReadProgress &progress)
{
    // By its bytes, so a name that is not UTF-8 opens the file it names.
    QFile f;
    // openForReading reports the system error code, which goes into the result unchanged.
    if (int error = 0; !openForReading(path, f, error)) {
        LoadResult r;
        r.error = LoadError::CannotOpen;
        r.systemError = error;
        qCDebug(lcData) << "cannot open" << displayName(path) << r.systemError;
        return r;
    }
    // Nothing past a header and a full buffer is ever stored, plus one byte to tell
    // whether the file went on.
    const qint64 wanted = qint64(kFileHeaderSize) + kBufferSize + 1;
    QByteArray bytes;
    if (!progress) {
        bytes = f.read(wanted);
    } else {
        // Read in pieces, so a slow disk shows how far it got.
        constexpr qint64 kPiece = 1 << 20;
        // A sequential device has no known size, so the wanted length serves as the estimate.
        const qint64 expected = f.isSequential() ? wanted : std::min(wanted, f.size());
        bytes.reserve(qsizetype(expected));
        while (bytes.size() < wanted) {
            const QByteArray piece = f.read(std::min(kPiece, wanted - bytes.size()));
            if (piece.isEmpty())
                break;
            bytes.append(piece);
            // The total shown is never below what has been read, even if the file grew.
            progress(bytes.size(), std::max<qint64>(expected, bytes.size()));
        }
    }
    // Parsing starts only after the whole read, so a failed read yields what the bytes read so far
    // allow.
    const LoadResult r = loadDataFile(QByteArrayView(bytes), out);
    qCDebug(lcData) << "loaded" << displayName(path) << r.recordCount << "records," << r.blockCount << "blocks";
    return r;
}

namespace {

FailureCode failureCodeOf(LoadError error)
{
    switch (error) {
    case LoadError::Empty: return FailureCode::Empty;
    case LoadError::NoMeasurements: return FailureCode::NoMeasurements;
    case LoadError::BadMarker: return FailureCode::BadMarker;
    case LoadError::None:
    case LoadError::CannotOpen: break;
    }
    // None and CannotOpen both map to CannotOpen; loadErrorText gives None an empty text before
    // this is reached.
    return FailureCode::CannotOpen;
}

} // namespace

QString loadErrorText(LoadError error)
{
    return error == LoadError::None ? QString() : loadErrorReasonText(failureCodeOf(error));
}

MaybeFailure loadFailure(const QString &path, const LoadResult &loaded)
{
    if (loaded.ok())
        return std::nullopt;
    return Failure{failureCodeOf(loaded.error), path, loaded.systemError, {}};
}

QByteArray fileHeader()
{
    QByteArray h(kFileHeaderSize, '\0');
    // The header is all zero bytes except the version marker, little-endian at its start.
    writeU32(std::span(reinterpret_cast<uint8_t *>(h.data()), size_t(h.size())), 0, kCurrentVersion);
    return h;
}

void appendRecord(QByteArray &out, const MeasurementBuffer &buffer, uint32_t offset)
{
    // An offset at or past the buffer's end adds nothing.
    if (offset >= kBufferSize)
        return;
    const uint64_t end = recordEnd(buffer, offset);
    out.append(reinterpret_cast<const char *>(buffer.data() + offset), qsizetype(end - offset));
}

QByteArray dataFileBytes(const MeasurementBuffer &buffer, uint64_t bodyLength, bool withHeader)
{
    // The body is clamped to the buffer size, so a larger length copies at most the whole buffer.
    const auto body = qsizetype(std::min<uint64_t>(bodyLength, kBufferSize));
    QByteArray out;
    out.reserve(body + kFileHeaderSize);
    if (withHeader)
        out = fileHeader();
    out.append(reinterpret_cast<const char *>(buffer.data()), body);
    return out;
}

} // namespace corvane
