// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/figurefile.h"

#include "charts/figurepaint.h"
#include "corvane/version.h"
#include "data/filewrite.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <cmath>

namespace corvane {

namespace {

// The SVG's user unit is 0.01 mm, so its declared size is the page's to the hundredth.
constexpr int kSvgDpi = 2540;
// Device units per inch for the PDF painter; paintFigure scales points by dpi / 72, so one point
// is about 16.7 PDF units here.
constexpr int kPdfDpi = 1200;
// figureOptionsProblem refuses a PNG with either side above this. For example, 170 mm at 2400 dpi
// is 170 / 25.4 × 2400 ≈ 16063 pixels and passes, while 250 mm at 2400 dpi ≈ 23622 pixels is
// refused.
constexpr int kMaxPngSide = 20000;

// The program's name and version joined by a space; used as the SVG description and the PDF
// creator.
QString creator()
{
    return QStringLiteral("%1 %2").arg(QLatin1String(kProgramName), QLatin1String(kProgramVersion));
}

QString svgNumber(double v)
{
    return QString::number(std::abs(v) < 5e-3 ? 0.0 : v, 'f', 2);
}

// One <text> per text, whole: QSvgGenerator would split a text wherever its script
// changes (Δ|Vt, 玉米|0001).
QByteArray svgTextElement(const FigureText &t)
{
    // The baseline point is the anchor plus the alignment offset, but the rotation pivots on the
    // anchor itself. This matches FigurePainter::text, which translates to the anchor, rotates,
    // then draws at the offset, so an upright y title lands where the painted one would.
    const QPointF at = t.anchor + t.offset;
    QString e = QStringLiteral("<text x=\"%1\" y=\"%2\"").arg(svgNumber(at.x()), svgNumber(at.y()));
    if (t.angle != 0)
        e += QStringLiteral(" transform=\"rotate(%1 %2 %3)\"").arg(svgNumber(t.angle), svgNumber(t.anchor.x()), svgNumber(t.anchor.y()));
    // The family is the one QFontInfo resolves on this system, escaped for the attribute, with
    // sans-serif as the reader's fallback.
    e += QStringLiteral(" font-family=\"%1, sans-serif\" font-size=\"%2\"")
             .arg(QFontInfo(t.font).family().toHtmlEscaped(), svgNumber(t.sizeUnits));
    if (t.font.bold())
        e += QStringLiteral(" font-weight=\"700\"");
    // The text is escaped so that "<" or "&" in a name stays text. Preserved spacing keeps runs of
    // blanks as typed.
    e += QStringLiteral(" fill=\"#000000\" xml:space=\"preserve\">") + t.text.toHtmlEscaped() + QStringLiteral("</text>\n");
    return e.toUtf8();
}

// A null image, for example when the pixels cannot be allocated, or a failed encode gives empty
// bytes, which saveFigure reports as "could not be encoded".
QByteArray pngBytes(const Figure &figure, const FigureOptions &options, QSizeF pageMm)
{
    const QSize pixels = figurePixelSize(pageMm, options.dpi);
    QImage image(pixels, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    // Stores the resolution so viewers know the physical size: 300 dpi / 0.0254 ≈ 11811 dots per
    // metre.
    const int dotsPerMetre = qRound(options.dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    // A new QImage's pixels are not initialised, so the page is made white before anything is
    // drawn.
    image.fill(Qt::white);
    {
        // The painter lives only in this block, so it has finished with the image before the image
        // is saved.
        QPainter p(&image);
        paintFigure(p, figure, options, pageMm, options.dpi);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    return bytes;
}

// At 2540 dpi one SVG unit is 0.01 mm. Every text goes to the sink instead of being painted and is
// then spliced in as whole <text> elements.
QByteArray svgBytes(const Figure &figure, const FigureOptions &options, QSizeF pageMm)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A 170 × 105 mm page becomes 17000 × 10500 units, used both as the declared size and as the
    // view box.
    const QSize units(qRound(pageMm.width() * 100), qRound(pageMm.height() * 100));
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setResolution(kSvgDpi);
    svg.setSize(units);
    svg.setViewBox(QRect(QPoint(0, 0), units));
    svg.setTitle(figure.title.isEmpty() ? QStringLiteral("Figure") : figure.title);
    svg.setDescription(QStringLiteral("Made by %1").arg(creator()));
    QByteArray texts;
    {
        QPainter p;
        if (!p.begin(&svg))
            return {};
        // With a sink, FigurePainter::text hands over each text and paints nothing, so the
        // generator's output holds only lines and shapes.
        paintFigure(p, figure, options, pageMm, kSvgDpi, [&](const FigureText &t) { texts += svgTextElement(t); });
        p.end();
    }
    // Inserting just before the closing tag puts the texts after every shape, so they lie on top.
    // Output without a closing tag gives empty bytes.
    const qsizetype end = bytes.lastIndexOf("</svg>");
    if (end < 0)
        return {};
    bytes.insert(end, texts);
    return bytes;
}

// The page is exactly the figure's size with no margins, so the painter's origin is the page
// corner. The writer is destroyed at the end of the block so its output is complete in the buffer
// before it is returned.
QByteArray pdfBytes(const Figure &figure, const FigureOptions &options, QSizeF pageMm)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(kPdfDpi);
        pdf.setPageSize(QPageSize(pageMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        pdf.setTitle(figure.title.isEmpty() ? QStringLiteral("Figure") : figure.title);
        pdf.setCreator(creator());
        QPainter p;
        if (!p.begin(&pdf))
            return {};
        paintFigure(p, figure, options, pageMm, kPdfDpi);
        p.end();
    }
    return bytes;
}

} // namespace

// Only the last suffix counts, lower-cased: "Fig.PNG" and "a.tar.png" are both Png, and a name
// without a suffix is Unknown.
FigureFormat figureFormatOf(const QString &path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("png"))
        return FigureFormat::Png;
    if (ext == QLatin1String("svg"))
        return FigureFormat::Svg;
    if (ext == QLatin1String("pdf"))
        return FigureFormat::Pdf;
    return FigureFormat::Unknown;
}

// Millimetres to inches, times dpi, rounded: 170 mm at 300 dpi is 170 / 25.4 × 300 = 2007.9,
// giving 2008 pixels.
QSize figurePixelSize(QSizeF pageMm, int dpi)
{
    return QSize(qRound(pageMm.width() / 25.4 * dpi), qRound(pageMm.height() / 25.4 * dpi));
}

// The checks run in order and the first failure is returned. isfinite turns NaN or infinity into a
// failure, and a height of 0 means "automatic" and is not checked. The PNG limit uses the page
// from figurePageMm, so an automatic height counts as laid out.
QString figureOptionsProblem(const Figure &figure, const FigureOptions &options, FigureFormat format)
{
    const auto inRange = [](double v, double lo, double hi) { return std::isfinite(v) && v >= lo && v <= hi; };
    if (!inRange(options.widthMm, 20, 1000))
        return QStringLiteral("the width is 20 to 1000 mm, not %1").arg(options.widthMm);
    if (options.heightMm != 0 && !inRange(options.heightMm, 20, 1000))
        return QStringLiteral("the height is 20 to 1000 mm, not %1").arg(options.heightMm);
    if (options.dpi < 50 || options.dpi > 2400)
        return QStringLiteral("the resolution is 50 to 2400 dpi, not %1").arg(options.dpi);
    if (format == FigureFormat::Png) {
        const QSizeF page = figurePageMm(figure, options);
        const QSize pixels = figurePixelSize(page, options.dpi);
        if (pixels.width() > kMaxPngSide || pixels.height() > kMaxPngSide)
            return QStringLiteral("%1 x %2 mm at %3 dpi is %4 x %5 pixels; a PNG takes at most %6 a side")
                .arg(page.width(), 0, 'g', 4)
                .arg(page.height(), 0, 'g', 4)
                .arg(options.dpi)
                .arg(pixels.width())
                .arg(pixels.height())
                .arg(kMaxPngSide);
    }
    return {};
}

// The page size is worked out once here, so every format paints the same layout.
QByteArray figureBytes(const Figure &figure, const FigureOptions &options, FigureFormat format)
{
    const QSizeF page = figurePageMm(figure, options);
    switch (format) {
    case FigureFormat::Png: return pngBytes(figure, options, page);
    case FigureFormat::Svg: return svgBytes(figure, options, page);
    case FigureFormat::Pdf: return pdfBytes(figure, options, page);
    case FigureFormat::Unknown: break;
    }
    return {};
}

// The steps run in order: format by extension, option limits, encoding, then the atomic write,
// whose result is passed through unchanged. A failure before the write leaves the file untouched.
QString saveFigure(const QString &path, const Figure &figure, const FigureOptions &options)
{
    const FigureFormat format = figureFormatOf(path);
    if (format == FigureFormat::Unknown)
        return QStringLiteral("%1: figures are saved as .png, .svg or .pdf").arg(path);
    if (QString e = figureOptionsProblem(figure, options, format); !e.isEmpty())
        return QStringLiteral("%1: %2").arg(path, e);
    const QByteArray bytes = figureBytes(figure, options, format);
    if (bytes.isEmpty())
        return QStringLiteral("%1: the figure could not be encoded").arg(path);
    return writeFileAtomically(path, bytes);
}

} // namespace corvane
