// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/jiptablefile.h"

#include "analysis/workbookabout.h"
#include "data/csvcells.h"
#include "data/csvtable.h"
#include "data/gbk.h"
#include "data/record.h"
#include "data/recordtext.h"

#include <cmath>

namespace corvane {

namespace {

// The Greek mu, not the micro sign: GBK has only the former, and the GBK file must say the unit too.
const QString kKTimeHeader = QStringLiteral("K (\u03BCs)");
// The same text serves as the relative view's control column in jipSavedHeaders, as its fill in
// the ratio headers, and as one of the text columns that isTextColumn recognises.
const QString kControlHeader = QStringLiteral("对照");

// The columns of names and times; every other column holds numbers.
bool isTextColumn(int, const QString &header)
{
    // These must match jipSavedHeaders' text columns word for word; "K (μs)" is left out on
    // purpose, so the K time is typed as a number in the sheets.
    static const QStringList texts = {QStringLiteral("测量"), QStringLiteral("文件"), QStringLiteral("测量时间"),
                                      QStringLiteral("测量项目"), kControlHeader, QStringLiteral("标记")};
    // Only the header text decides; the column index is ignored, so renaming a header in
    // jipSavedHeaders without renaming it here would make its column parse as numbers.
    return texts.contains(header);
}

} // namespace

// Line i takes names[i] when `names` is long enough and an empty name otherwise, and takes its
// ratios from cmp.relative()[i], which is read for every line.
JipTableData jipTableData(const JipComparison &cmp, std::span<const QString> names, const MeasurementBuffer &buffer,
                          const QString &file, const QString &control)
{
    JipTableData data;
    data.file = file;
    // An empty control is what jipWorkbookSheets and jipSavedCsv use to mean "no ratios", so a
    // name passed without a control in the comparison is dropped here.
    data.control = cmp.hasControl() ? control : QString();
    data.kTime = cmp.kTime();
    data.lines.reserve(cmp.lines().size());
    for (size_t i = 0; i < cmp.lines().size(); ++i) {
        const JipLine &line = cmp.lines()[i];
        // The line's offset picks its record header in `buffer`, from which the time and the kind
        // are read.
        const RecordHeader h(buffer, line.offset);
        QByteArray time;
        // An impossible date stays empty, so that R and pandas still read the column as date-times.
        if (isPlausibleTime(h))
            appendMeasurementTime(time, h, TimeStyle::Iso);
        // The ISO text is plain ASCII, so reading it as Latin-1 loses nothing.
        data.lines.push_back({i < names.size() ? names[i] : QString(), QString::fromLatin1(time), kindText(h.Kind()),
                              line.set, cmp.relative()[i]});
    }
    return data;
}

QStringList jipSavedHeaders(JipTableView view, const QString &control)
{
    // shown is measurement, parameters, flags; the loop below walks only the parameters, from
    // index 1 to size-2.
    const QStringList shown = jipTableHeaders(view);
    QStringList h{shown.front(), QStringLiteral("文件"), QStringLiteral("测量时间"), QStringLiteral("测量项目"), kKTimeHeader};
    const bool relative = view == JipTableView::Relative;
    if (relative)
        h << kControlHeader;
    for (qsizetype c = 1; c < shown.size() - 1; ++c)
        h << (relative ? shown[c] + QLatin1Char('(') + control + QLatin1Char(')') : shown[c]);
    h << shown.back();
    return h;
}

QByteArray jipSavedCsv(const JipTableData &data, JipTableView view, JipCsvEncoding encoding)
{
    const bool gbk = encoding == JipCsvEncoding::Gbk;
    const bool relative = view == JipTableView::Relative;
    const QByteArray eol = gbk ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
    const auto encode = [gbk](const QString &s) { return gbk ? toGbk(s) : s.toUtf8(); };
    // Each text cell carries its own trailing comma, so a row needs no separator logic until the
    // flags, which end it without one.
    const auto text = [&](QByteArray &out, const QString &s) {
        appendCell(out, encode(s), ',');
        out += ',';
    };
    QByteArray out;
    const QStringList headers = jipSavedHeaders(view, data.control);
    for (qsizetype c = 0; c < headers.size(); ++c) {
        // The header row puts its comma before each cell but the first, so it has as many columns
        // as the data rows.
        if (c > 0)
            out += ',';
        appendCell(out, encode(headers[c]), ',');
    }
    out += eol;
    for (const JipTableLine &line : data.lines) {
        text(out, line.name);
        text(out, data.file);
        text(out, line.time);
        text(out, line.kind);
        appendInteger(out, kTimeUs(line.set.kTime));
        out += ',';
        if (relative)
            text(out, data.control);
        for (int p = 0; p < kJipParams; ++p) {
            const std::optional<double> &v = relative ? line.relative[size_t(p)] : line.set.values[size_t(p)];
            // An absent, infinite or NaN value leaves the cell empty, but the comma still follows,
            // so every row keeps the same number of columns.
            if (v && std::isfinite(*v))
                appendDouble(out, *v == 0.0 ? 0.0 : *v);  // no "-0"
            out += ',';
        }
        // The flag codes are written as they are, neither quoted nor encoded, as the row's last
        // cell.
        out += qualityFlagCodes(line.set.flags).c_str();
        out += eol;
    }
    return out;
}

std::vector<SheetTable> jipWorkbookSheets(const JipTableData &data)
{
    CellTyping typing;
    typing.isText = isTextColumn;
    std::vector<SheetTable> sheets;
    // The sheets hold exactly what the UTF-8 CSV of the same view holds.
    sheets.push_back(sheetFromCsv(jipSavedCsv(data, JipTableView::Values, JipCsvEncoding::Utf8), ',',
                                  QStringLiteral("JIP参数"), typing));
    // Without a control the ratio sheet is left out, as in jipTableData, which clears the control
    // when the comparison has none.
    if (!data.control.isEmpty())
        sheets.push_back(sheetFromCsv(jipSavedCsv(data, JipTableView::Relative, JipCsvEncoding::Utf8), ',',
                                      QStringLiteral("相对于对照"), typing));
    Conventions conventions = jipConventions(data.kTime);
    // Only the "K step" convention is reworded, so the about sheet names the K time in µs and the
    // column it is saved in.
    for (auto &[item, value] : conventions)
        if (item == QLatin1String("K step"))
            value = QStringLiteral("FK = F(%1 µs) on the curve (column %2)").arg(kTimeUs(data.kTime)).arg(kKTimeHeader);
    if (!data.control.isEmpty())
        conventions.push_back({QStringLiteral("control"),
                               QStringLiteral("%1: each ratio is the line's value over the control's").arg(data.control)});
    // The about sheet names the data file and carries the conventions, including the control's
    // when one is chosen.
    sheets.push_back(windowAboutSheet(QStringLiteral("the window's JIP page (JIP参数), 保存表格"),
                                      {data.file}, conventions, true));
    return sheets;
}

} // namespace corvane
