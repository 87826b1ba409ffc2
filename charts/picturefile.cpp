// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/picturefile.h"

#include "data/filewrite.h"
#include "data/messages.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QSvgGenerator>

namespace corvane {

PictureType pictureTypeOf(const QString &path)
{
    // Only the suffix decides, ignoring case, so "a.PNG" is a PNG. Every other suffix is Unknown.
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("png"))
        return PictureType::Png;
    if (ext == QLatin1String("svg"))
        return PictureType::Svg;
    return PictureType::Unknown;
}

QByteArray svgBytes(QSize size, const QString &title, const std::function<void(QPainter &)> &paint)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    // Size and view box are equal, so one painted unit is one SVG user unit.
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(title);
    QPainter p;
    // If the painter cannot begin, the result is empty bytes, which savePicture reports as an
    // encoding failure.
    if (!p.begin(&svg))
        return {};
    paint(p);
    // end() is called before returning so the generator has finished writing into the buffer that
    // `bytes` backs.
    p.end();
    return bytes;
}

QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A null image or a failed save gives empty bytes.
    if (image.isNull() || !image.save(&buffer, "PNG"))
        return {};
    return bytes;
}

QByteArray encodePicture(PictureType type, QSize size, const QString &title, const std::function<QImage()> &raster,
                         const std::function<void(QPainter &)> &paint)
{
    switch (type) {
    // Only the callback for the chosen type is run, so a PNG never invokes `paint` and an SVG
    // never invokes `raster`.
    case PictureType::Png: return pngBytes(raster());
    case PictureType::Svg: return svgBytes(size, title, paint);
    case PictureType::Unknown: break;
    }
    return {};
}

QString savePicture(const QString &path, const std::function<QByteArray(PictureType)> &encode, bool replaceProtected)
{
    const PictureType type = pictureTypeOf(path);
    // An unknown suffix is refused before anything is encoded.
    if (type == PictureType::Unknown)
        return QStringLiteral("%1: pictures are saved as .png or .svg").arg(path);
    const QByteArray bytes = encode(type);
    if (bytes.isEmpty())
        return QStringLiteral("%1: the picture could not be encoded").arg(path);
    WriteOptions options;
    options.replaceProtected = replaceProtected;
    const MaybeFailure f = writeFile(path, QByteArrayView(bytes), options);
    // An empty string means success. Otherwise the write failure's text is returned.
    return f ? failureText(*f) : QString();
}

} // namespace corvane
