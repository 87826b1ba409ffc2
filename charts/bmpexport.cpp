// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/bmpexport.h"

#include <QBuffer>
#include <QFileInfo>

namespace corvane {

// Encodes into memory rather than a file; a failed save gives an empty array, never a partial one.
QByteArray bmpBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Without alpha the BMP writer stores three bytes a pixel, uncompressed.
    if (!image.convertToFormat(QImage::Format_RGB32).save(&buffer, "BMP"))
        return {};
    return bytes;
}

QByteArray pictureBytes(const QImage &image, const QString &path)
{
    // The suffix is lowercased, so "chart.BMP" and "chart.bmp" both give a bitmap; no suffix, any
    // other suffix or a failed PNG save all give an empty array.
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("bmp"))
        return bmpBytes(image);
    if (ext == QLatin1String("png")) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG"))
            return {};
        return bytes;
    }
    return {};
}

} // namespace corvane
