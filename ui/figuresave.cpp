// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/figuresave.h"

#include "charts/figurefile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

namespace corvane {

namespace {

// Uses the same organisation and application names as programSettings(), so figure options live in
// the same file.
QSettings settings()
{
    return QSettings(QStringLiteral("corvane"), QStringLiteral("corvane"));
}

// The dialog's types, in order; a name typed without extension takes the chosen one's.
const char *const kExtensions[] = {"png", "svg", "pdf"};

} // namespace

FigureOptions rememberedFigureOptions()
{
    const QSettings s = settings();
    FigureOptions o;
    // Each value falls back to the FigureOptions default, so an absent key keeps that default.
    o.widthMm = s.value(QStringLiteral("figure/widthMm"), o.widthMm).toDouble();
    o.dpi = s.value(QStringLiteral("figure/dpi"), o.dpi).toInt();
    // Only the exact text "list" selects the List palette; any other value, or none, gives
    // Okabe–Ito.
    o.palette = s.value(QStringLiteral("figure/palette")).toString() == QLatin1String("list") ? FigurePalette::List
                                                                                               : FigurePalette::OkabeIto;
    o.legend = s.value(QStringLiteral("figure/legend"), o.legend).toBool();
    // A hand-edited file must not carry a size the export refuses into every dialog.
    const FigureOptions defaults;
    // The test is written negated so a NaN, which fails both comparisons, is replaced as well. The
    // accepted range is 20 to 1000 mm.
    if (!(o.widthMm >= 20 && o.widthMm <= 1000))
        o.widthMm = defaults.widthMm;
    // A non-numeric dpi reads as 0 and falls outside 50 to 2400, so it falls back too.
    if (o.dpi < 50 || o.dpi > 2400)
        o.dpi = defaults.dpi;
    return o;
}

void rememberFigureOptions(const FigureOptions &options)
{
    QSettings s = settings();
    s.setValue(QStringLiteral("figure/widthMm"), options.widthMm);
    s.setValue(QStringLiteral("figure/dpi"), options.dpi);
    // Stored as the text "list" or "okabe-ito", which is what the read above expects.
    s.setValue(QStringLiteral("figure/palette"),
               options.palette == FigurePalette::List ? QStringLiteral("list") : QStringLiteral("okabe-ito"));
    s.setValue(QStringLiteral("figure/legend"), options.legend);
}

bool saveFigureFromWindow(DialogProvider &dialogs, const Figure &figure, const QString &title, const QString &prefix)
{
    SaveDialogState dlg;
    dlg.Title = title;
    dlg.FileName = datedFileName(prefix);
    dlg.Filter = QCoreApplication::translate("FigureSave", "PNG图像|*.png|SVG矢量图|*.svg|PDF文档|*.pdf");
    // PNG is both the first type and the default extension, matching FilterIndex 1.
    dlg.DefaultExt = QString::fromLatin1(kExtensions[0]);
    dlg.FilterIndex = 1;
    FigureOptions options = rememberedFigureOptions();
    // A cancel leaves the remembered options untouched. Otherwise dlg and options now hold the
    // user's choices.
    if (!dialogs.runFigureSave(dlg, options))
        return false;
    // A name with another extension gets the chosen type's.
    QString path = dlg.FileName;
    if (figureFormatOf(path) == FigureFormat::Unknown) {
        // Used only when the name has no recognised figure extension. For example, "QX_x" with
        // type 2 becomes "QX_x.svg". An index outside 1 to 3 falls back to PNG.
        const int type = dlg.FilterIndex >= 1 && dlg.FilterIndex <= 3 ? dlg.FilterIndex : 1;
        path += QLatin1Char('.') + QString::fromLatin1(kExtensions[type - 1]);
    }
    // A failed save shows the error under the window's title, and the options are not remembered.
    if (const QString error = saveFigure(path, figure, options); !error.isEmpty()) {
        dialogs.showError(title, error);
        return false;
    }
    // Options are stored only after a successful write, so the next dialog opens on them.
    rememberFigureOptions(options);
    return true;
}

} // namespace corvane
