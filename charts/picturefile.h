// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Saving a picture as PNG (the pixels shown) or SVG (the same drawing as vectors, for a
// paper), chosen by the file's extension, always through the atomic write.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;

namespace corvane {

enum class PictureType : uint8_t { Png, Svg, Unknown };

// By extension, case-insensitive: .png, .svg; anything else is Unknown.
PictureType pictureTypeOf(const QString &path);

// The drawing `paint` makes on a canvas of `size`, as an SVG document.
QByteArray svgBytes(QSize size, const QString &title, const std::function<void(QPainter &)> &paint);
QByteArray pngBytes(const QImage &image);

// `raster()` as PNG or `paint` as SVG; empty when the type is Unknown or encoding failed.
QByteArray encodePicture(PictureType type, QSize size, const QString &title, const std::function<QImage()> &raster,
                         const std::function<void(QPainter &)> &paint);

// Writes `encode(type)`, the type by the extension of `path`, to `path`. Empty on
// success, else a message naming the file and the reason. A write-protected file is
// kept unless `replaceProtected` (corvane-cli --force).
QString savePicture(const QString &path, const std::function<QByteArray(PictureType)> &encode,
                    bool replaceProtected = false);

} // namespace corvane
