// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace corvane {

QByteArray toGbk(const QString &text)
{
    QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
    return encoder.encode(text);
}

QString fromGbk(QByteArrayView bytes)
{
    // The decoder is stateless and per thread, so each pair is decoded on its own and threads
    // never share a decoder.
    thread_local QStringDecoder pair("GBK", QStringConverter::Flag::Stateless);
    QString out;
    out.reserve(bytes.size());
    qsizetype i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<uint8_t>(bytes[i]);
        if (lead < 0x80) {
            out.append(QChar(lead));
            ++i;
            continue;
        }
        // A lead at the last byte, or a trail outside 0x40..0xFE or equal to 0x7F, falls through
        // to U+FFFD: B0 20 gives U+FFFD and then a space.
        if (lead >= 0x81 && lead <= 0xFE && i + 1 < bytes.size()) {
            const auto trail = static_cast<uint8_t>(bytes[i + 1]);
            if (trail >= 0x40 && trail <= 0xFE && trail != 0x7F) {
                const QString ch = pair.decode(bytes.sliced(i, 2));
                // A pair the table does not map comes back as U+FFFD and is treated like an
                // invalid one.
                if (ch.size() == 1 && ch[0] != QChar::ReplacementCharacter) {
                    out.append(ch);
                    i += 2;
                    continue;
                }
            }
        }
        out.append(QChar::ReplacementCharacter);
        ++i;
    }
    return out;
}

} // namespace corvane
