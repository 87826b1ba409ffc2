// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/recordtext.h"

#include "data/gbk.h"

#include <QCoreApplication>

#include <charconv>

namespace corvane {

void appendZeroPadded(QByteArray &out, unsigned value, int digits)
{
    char text[16];
    // length is the digit count of value; a value with more digits than asked is written in full,
    // not cut, so 7 with 4 digits gives "0007" and 12345 gives "12345".
    const int length = int(std::to_chars(text, text + sizeof text, value).ptr - text);
    for (int i = length; i < digits; ++i)
        out += '0';
    out.append(text, length);
}

QByteArray zeroPadded(unsigned value, int digits)
{
    QByteArray s;
    appendZeroPadded(s, value, digits);
    return s;
}

void appendListLine(QByteArray &out, const RecordHeader &header)
{
    out += header.Name();
    // The number follows the name bytes with no separator: name "abc" and Number 12 give
    // "abc0012".
    appendZeroPadded(out, header.Number(), 4);
}

QByteArray listLineBytes(const RecordHeader &header)
{
    QByteArray line;
    appendListLine(line, header);
    return line;
}

QString listLineText(const RecordHeader &header)
{
    // Only the name is GBK; the padded digits are ASCII, so Latin-1 decodes them to the same
    // characters listLineBytes writes.
    return fromGbk(header.Name()) + QString::fromLatin1(zeroPadded(header.Number(), 4));
}

namespace {

// Written to files as they are; kindDisplayText translates them for the interface.
const char *kindSource(Kind kind)
{
    switch (kind) {
    case Kind::Ojip: return QT_TRANSLATE_NOOP("recordtext", "OJIP测量数据");
    case Kind::PulseTransient: return QT_TRANSLATE_NOOP("recordtext", "脉冲瞬态荧光动力学测量数据");
    case Kind::PostSteadyState: return QT_TRANSLATE_NOOP("recordtext", "后稳态荧光动力学测量数据");
    }
    // Reached for a Kind value outside the three enumerators, as the switch has no default.
    return QT_TRANSLATE_NOOP("recordtext", "数据类型错误");
}

} // namespace

QString kindText(Kind kind)
{
    return QString::fromUtf8(kindSource(kind));
}

QString kindDisplayText(Kind kind)
{
    // Looked up under the same "recordtext" context the markers use; with no loaded translation Qt
    // returns the source text, the same text kindText gives.
    return QCoreApplication::translate("recordtext", kindSource(kind));
}

void appendMeasurementTime(QByteArray &out, const RecordHeader &h, TimeStyle style)
{
    const bool iso = style == TimeStyle::Iso;
    appendZeroPadded(out, h.Year(), 4);
    out += iso ? '-' : '/';
    appendZeroPadded(out, h.Month(), 2);
    out += iso ? '-' : '/';
    appendZeroPadded(out, h.Day(), 2);
    out += iso ? "T" : "  ";
    appendZeroPadded(out, h.Hour(), 2);
    out += ':';
    appendZeroPadded(out, h.Minute(), 2);
    out += ':';
    appendZeroPadded(out, h.Second(), 2);
}

bool isPlausibleTime(const RecordHeader &h)
{
    const unsigned y = h.Year(), m = h.Month(), d = h.Day();
    // Month is checked before kDays is indexed with m - 1, so that index stays within 0..11.
    if (y < 1900 || y > 2099 || m < 1 || m > 12 || d < 1)
        return false;
    constexpr unsigned kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2000 is a leap year and 1900 is not, so February 29 of 1900 is rejected.
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    const unsigned days = kDays[m - 1] + (m == 2 && leap ? 1 : 0);
    return d <= days && h.Hour() < 24 && h.Minute() < 60 && h.Second() < 60;
}

QString measurementTimeText(const RecordHeader &h)
{
    QByteArray t;
    appendMeasurementTime(t, h);
    // Every character appendMeasurementTime writes is ASCII, so Latin-1 decoding is exact.
    return QString::fromLatin1(t);
}

} // namespace corvane
