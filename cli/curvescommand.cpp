// SPDX-License-Identifier: GPL-3.0-or-later
// corvane-cli curves: every curve sample of the selected measurements, in the block
// walk of the raw export, as tidy rows (long) or one row per curve (csv).
#include "analysis/curvenormalise.h"
#include "data/timebase.h"
#include "cli/clidata.h"
#include "cli/commands.h"
#include "cli/outputtype.h"
#include "cli/tidytext.h"
#include "cli/workbookout.h"
#include "data/filename.h"
#include "data/record.h"
#include "data/recordwalk.h"

#include <QBuffer>

#include <array>
#include <functional>
#include <optional>

namespace corvane::cli {

namespace {

// The wide row has one slot per sample time. Each tail sample goes into the extension slot with
// the same time, so the tails need no columns of their own.
constexpr int kWideSlots = kAllCurveSamples;  // 10 µs .. 10 s; the tails fall on whole seconds

// Slot of tail sample n (n + 2 seconds) among the extension times 1.1 s + 0.1 s·k.
constexpr int tailSlot(int n) { return kCurveSamples + 10 * n + 9; }
// Checks that the first tail (2 s) lands on an extension time: tailSlot(0) − kCurveSamples = 9,
// and 1 100 000 + 100 000·9 = 2 000 000 µs. Likewise tailSlot(1) gives offset 19, which is 3 s.
static_assert(1100000 + 100000 * (tailSlot(0) - kCurveSamples) == 2000000);

// Gives the text written in the section column. The return after the switch covers any value
// outside the four named cases.
QByteArrayView sectionToken(CurveSection s)
{
    switch (s) {
    case CurveSection::Ojip: return "ojip";
    case CurveSection::Pulse: return "pulse";
    case CurveSection::Saturating: return "saturating";
    case CurveSection::Actinic: return "actinic";
    }
    return "ojip";
}

// Extension blocks get their own section text, and an actinic curve's extension is kept apart from
// the others.
QByteArrayView extensionToken(CurveSection s)
{
    return s == CurveSection::Actinic ? QByteArrayView("actinic_extension") : QByteArrayView("extension");
}

// on decides whether the normalised column exists at all. map can still give no value for a
// sample, which leaves that cell empty.
struct Normaliser
{
    bool on = false;
    CurveNormaliser map;  // span empty when the curve cannot be normalised
};

// Hands what `out` holds on to the output once it is a piece long, so a record of
// 32 767 blocks (4 million rows) is never held whole.
using Spill = std::function<void()>;

// One row per sample: file, line, name, kind, curve, section, time_us, F[, Vt].
struct LongVisitor
{
    QByteArray &out;
    const QByteArray &cells;
    const Normaliser &norm;
    const Spill &spill;
    // Set by curve() and read by extension(). When an OJIP header has no continuation, the
    // extension that follows it is dropped as well.
    bool skip = false;

    // Writes one CSV row. With normalisation on, the extra column is always written, empty when
    // map gives no value, so every row has the same width.
    void row(int cycle, QByteArrayView section, uint32_t timeUs, uint16_t f)
    {
        out.append(cells);
        appendInteger(out, cycle);
        out += ',';
        out.append(section);
        out += ',';
        appendInteger(out, timeUs);
        out += ',';
        appendInteger(out, f);
        if (norm.on) {
            out += ',';
            if (const auto v = norm.map(f))
                appendDouble(out, *v);
        }
        out += '\n';
    }
    void curve(CurveSection s, int cycle, const CurveBlock &b)
    {
        // A header with no continuation block behind it has no curve at all.
        skip = s == CurveSection::Ojip && !b.isContinuation();
        if (skip)
            return;
        for (int j = 0; j < kCurveSamples; ++j)
            row(cycle, sectionToken(s), sampleTimeUs(j), b.sample(j));
        // Spilling once per block rather than once per row lets out grow to a whole piece before
        // it is handed on.
        spill();
    }
    void extension(CurveSection s, int cycle, const ExtensionBlock &b)
    {
        if (skip)
            return;
        for (int k = 0; k < kExtensionSamples; ++k)
            row(cycle, extensionToken(s), sampleTimeUs(kCurveSamples + k), b.sample(k));
        spill();
    }
    void tail(int cycle, const CurveBlock &b)
    {
        for (int n = 0; n < kTailSamples; ++n)
            row(cycle, "tail", tailTimeUs(n), b.tail(n));
        spill();
    }
    void p700(int, const CurveBlock &) {}
    void cycleEnd() {}
};

// One row per curve with its extension or tail: the sample columns t_10us .. t_10000000us.
struct WideVisitor
{
    QByteArray &out;
    const QByteArray &cells;
    const Normaliser &norm;
    const Spill &spill;
    // Holds one entry per column of the wide header. Slots that no block fills stay nullopt and
    // print as empty cells.
    std::array<std::optional<uint16_t>, kWideSlots> sampleAt{};
    int cycle = 0;
    CurveSection section = CurveSection::Ojip;
    bool open = false;

    // Writes the open row, if there is one, and closes it. It runs before each new curve and once
    // after the walk, because the last curve has no following curve to flush it.
    void flush()
    {
        if (!open)
            return;
        out.append(cells);
        appendInteger(out, cycle);
        out += ',';
        out.append(sectionToken(section));
        for (const auto &f : sampleAt) {
            out += ',';
            if (!f)
                continue;
            // Without normalisation the raw count is written as an integer; with it, the
            // normalised value is written, or nothing.
            if (!norm.on)
                appendInteger(out, *f);
            else if (const auto v = norm.map(*f))
                appendDouble(out, *v);
        }
        out += '\n';
        open = false;
        spill();
    }
    void curve(CurveSection s, int c, const CurveBlock &b)
    {
        // Flushing first means the extension and tail blocks that arrive between two curves fill
        // the earlier row. An OJIP header with no continuation returns with open still false, so
        // its extension blocks are ignored.
        flush();
        if (s == CurveSection::Ojip && !b.isContinuation())
            return;
        // Clearing first stops values from the previous curve from showing up in this row.
        sampleAt.fill(std::nullopt);
        for (int j = 0; j < kCurveSamples; ++j)
            sampleAt[size_t(j)] = b.sample(j);
        cycle = c;
        section = s;
        open = true;
    }
    void extension(CurveSection, int, const ExtensionBlock &b)
    {
        if (!open)
            return;
        for (int k = 0; k < kExtensionSamples; ++k)
            sampleAt[size_t(kCurveSamples + k)] = b.sample(k);
    }
    void tail(int, const CurveBlock &b)
    {
        for (int n = 0; n < kTailSamples; ++n)
            sampleAt[size_t(tailSlot(n))] = b.tail(n);
    }
    void p700(int, const CurveBlock &) {}
    void cycleEnd() {}
};

} // namespace

// Checks the options and writes the header, then streams rows for every selected measurement. An
// .xlsx target builds the whole CSV in memory and converts it; any other target is written in
// pieces as rows are produced.
int runCurves(const ParsedArgs &args)
{
    const QString format = args.value(QStringLiteral("--format"), QStringLiteral("long"));
    if (format != QLatin1String("csv") && format != QLatin1String("long"))
        return fail(2, QStringLiteral("curves: --format is csv or long"));
    const std::optional<CurveNorm> normalise =
        curveNormFromText(args.value(QStringLiteral("--normalise"), QStringLiteral("none")).toStdString());
    if (!normalise)
        return fail(2, QStringLiteral("curves: --normalise is none, vt, wok or woj"));
    const std::optional<KTime> k = kTimeFromText(args.value(QStringLiteral("--k-time"), QStringLiteral("270")).toStdString());
    if (!k)
        return fail(2, QStringLiteral("curves: --k-time is 270 or 300"));
    const bool wide = format == QLatin1String("csv");
    const bool normalised = *normalise != CurveNorm::None;
    // A workbook holds one row per curve; the long form has more rows than a sheet takes.
    const QString outPath = args.value(QStringLiteral("-o"));
    OutputKind kind;
    if (QString e = outputKindOf(outPath, wide ? QStringLiteral("curves") : QStringLiteral("curves --format long"),
                                 {true, wide, false}, kind);
        !e.isEmpty())
        return fail(2, e);

    QByteArray out = "file,line,name,kind,curve,section";
    if (wide) {
        // Names each column t_<µs> after its slot's sample time, one column per entry of sampleAt.
        for (int j = 0; j < kWideSlots; ++j) {
            out += ",t_";
            appendInteger(out, sampleTimeUs(j));
            out += "us";
        }
    } else {
        out += ",time_us,F";
        if (normalised) {
            out += ',';
            const std::string_view column = curveNormColumn(*normalise);
            out.append(column.data(), qsizetype(column.size()));
        }
    }
    out += '\n';
    // Millions of rows are written in pieces, never held whole.
    constexpr qsizetype kPiece = 1 << 20;
    int status = 0;
    const auto produce = [&](QIODevice &dev) {
        bool written = true;
        // written stays false once any write falls short. out is emptied either way, so the later
        // result reports the failure.
        const Spill spill = [&] {
            if (out.size() < kPiece)
                return;
            written = written && dev.write(out) == out.size();
            out.resize(0);
        };
        // status is kept outside produce because its bool cannot tell a data-file failure from a
        // write failure.
        status = forEachDataFile(args, [&](const QString &file, const Measurements &s, const std::vector<int> &lines) {
            const QByteArray fileUtf8 = displayName(file).toUtf8();
            for (int i : lines) {
                const RecordHeader h(s.MeasurementBuffer, s.RecordIndex[size_t(i)].offset);
                const QByteArray cells = curveRecordCells(fileUtf8, i + 1, h);
                // A new normaliser is made for each measurement, because its mapping comes from
                // that record's own curve.
                Normaliser norm;
                norm.on = normalised;
                if (normalised)
                    norm.map = curveNormaliser(s.MeasurementBuffer, h.offset(), *normalise, *k);
                if (wide) {
                    WideVisitor v{out, cells, norm, spill};
                    walkRecordCurves(s.MeasurementBuffer, h, v);
                    v.flush();
                } else {
                    LongVisitor v{out, cells, norm, spill};
                    walkRecordCurves(s.MeasurementBuffer, h, v);
                }
            }
        });
        // Writes whatever remains below a piece at the end, including the header alone when no
        // rows were spilled.
        written = written && dev.write(out) == out.size();
        return status == 0 && written;
    };
    if (kind == OutputKind::Xlsx) {
        QByteArray csv;
        QBuffer buffer(&csv);
        buffer.open(QIODevice::WriteOnly);
        produce(buffer);
        // Only status is checked here; the CSV is held in memory until writeCsvWorkbook writes it.
        if (status != 0)
            return status;
        // The about sheet records an equivalent command line: --normalise as it was given, and
        // --k-time only for wok.
        QString command = QStringLiteral("curves --format csv");
        if (normalised)
            command += QStringLiteral(" --normalise ") + args.value(QStringLiteral("--normalise"));
        if (*normalise == CurveNorm::Wok)
            command += QStringLiteral(" --k-time %1").arg(kTimeUs(*k));
        if (const MaybeFailure f = writeCsvWorkbook(outputTarget(args), csv, ',', QStringLiteral("curves"),
                                                    aboutSheet(command, args.files, curvesConventions(*normalise), false)))
            return fail(1, *f);
        return 0;
    }
    const MaybeFailure f = writeOutputStream(outputTarget(args), produce);
    // status is checked before the output failure, so a data-file problem is reported with its own
    // exit status.
    if (status != 0)
        return status;
    if (f)
        return fail(1, *f);
    return 0;
}

} // namespace corvane::cli
