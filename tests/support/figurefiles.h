// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a figure file says about itself, read back the way an editor or a journal's
// checker would: the SVG parsed as XML, the PDF's page box and font names, the PNG's
// pixels and resolution.
#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

#include <vector>

namespace corvane::test {

struct SvgFacts
{
    bool wellFormed = false;
    QString width, height;  // as declared: "170mm"
    QRectF viewBox;
    QStringList texts;      // every <text> element's content
    int shapes = 0;         // path, polyline, polygon, rect, ellipse
    bool whiteBackground = false;  // the first shape is a white rectangle over the whole view box
    QStringList strokes;    // every stroke colour given
};

inline SvgFacts readSvg(const QByteArray &bytes)
{
    SvgFacts f;
    QXmlStreamReader xml(bytes);
    std::vector<QString> fills;  // the fill in force at each open element
    bool root = false, firstShape = true;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            fills.pop_back();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        fills.push_back(a.hasAttribute(QLatin1String("fill")) ? a.value(QLatin1String("fill")).toString()
                                                               : fills.empty() ? QString() : fills.back());
        if (a.hasAttribute(QLatin1String("stroke")))
            f.strokes << a.value(QLatin1String("stroke")).toString().toLower();
        const QStringView n = xml.name();
        if (n == QLatin1String("svg")) {
            root = true;
            f.width = a.value(QLatin1String("width")).toString();
            f.height = a.value(QLatin1String("height")).toString();
            const QStringList box = a.value(QLatin1String("viewBox")).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (box.size() == 4)
                f.viewBox = QRectF(box[0].toDouble(), box[1].toDouble(), box[2].toDouble(), box[3].toDouble());
        } else if (n == QLatin1String("text")) {
            // readElementText consumes the end element.
            f.texts << xml.readElementText(QXmlStreamReader::IncludeChildElements);
            fills.pop_back();
        } else if (n == QLatin1String("path") || n == QLatin1String("polyline") || n == QLatin1String("polygon") ||
                   n == QLatin1String("rect") || n == QLatin1String("ellipse")) {
            ++f.shapes;
            if (firstShape) {
                firstShape = false;
                const QRectF r(a.value(QLatin1String("x")).toDouble(), a.value(QLatin1String("y")).toDouble(),
                               a.value(QLatin1String("width")).toDouble(), a.value(QLatin1String("height")).toDouble());
                f.whiteBackground = n == QLatin1String("rect") && r == f.viewBox && fills.back().toLower() == QLatin1String("#ffffff");
            }
        }
    }
    f.wellFormed = root && !xml.hasError();
    return f;
}

// "170mm" → 170; 0 when the unit is not mm.
inline double svgMm(const QString &length)
{
    return length.endsWith(QLatin1String("mm")) ? length.chopped(2).toDouble() : 0.0;
}

struct PdfFacts
{
    bool header = false;     // starts "%PDF-"
    QStringList fonts;       // /FontName entries, subset prefix dropped
    QSizeF mediaBoxPt;       // the first page's box, in points
};

inline PdfFacts readPdf(const QByteArray &bytes)
{
    PdfFacts f;
    f.header = bytes.startsWith("%PDF-");
    const QString text = QString::fromLatin1(bytes);
    QRegularExpressionMatchIterator fonts = QRegularExpression(QStringLiteral("/FontName /(?:[A-Z]{6}\\+)?([A-Za-z0-9-]+)")).globalMatch(text);
    while (fonts.hasNext())
        f.fonts << fonts.next().captured(1);
    const QRegularExpressionMatch box =
        QRegularExpression(QStringLiteral("/MediaBox \\[\\s*([-0-9.]+) ([-0-9.]+) ([-0-9.]+) ([-0-9.]+)\\s*\\]")).match(text);
    if (box.hasMatch())
        f.mediaBoxPt = QSizeF(box.captured(3).toDouble() - box.captured(1).toDouble(),
                              box.captured(4).toDouble() - box.captured(2).toDouble());
    return f;
}

} // namespace corvane::test
