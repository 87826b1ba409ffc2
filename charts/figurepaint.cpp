// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/figurepaint.h"

#include "charts/figurestyle.h"
#include "charts/figureticks.h"
#include "charts/jipgeometry.h"
#include "charts/plotmapping.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

// Layout works in points: 72 per inch divided by 25.4 mm per inch ≈ 2.835, so 170 mm is about
// 481.9 pt.
constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kMargin = 6;        // around the page
constexpr double kTickLength = 3.5;  // major; minor ticks are half as long
constexpr double kGap = 3;           // between a tick, its label and the axis title
constexpr double kSwatch = 18;       // a legend entry's sample of the line
constexpr double kColumnGap = 10;    // between legend columns
constexpr double kLinesAspect = 0.62;  // plot page height / width without a legend below
constexpr double kRadarAspect = 0.72;

// Selects a text's font through fontFor; Metrics measures by it and FigurePainter::text draws with
// it, so measurement and drawing agree.
enum class Role : uint8_t { Tick, Legend, AxisTitle, Title, Mark };

// Sizes are set in points, so the measuring image and each output device scale them by their own
// resolution. Ticks and legend use 8 pt, axis titles 9 pt, the title 10 pt bold, and mark and
// group letters 8 pt bold.
QFont fontFor(Role role)
{
    QFont f(QStringLiteral("sans-serif"));
    f.setStyleHint(QFont::SansSerif);
    switch (role) {
    case Role::Tick:
    case Role::Legend: f.setPointSizeF(8); break;
    case Role::AxisTitle: f.setPointSizeF(9); break;
    case Role::Title: f.setPointSizeF(10); f.setBold(true); break;
    case Role::Mark: f.setPointSizeF(8); f.setBold(true); break;
    }
    return f;
}

// Text sizes in points, measured at a fine resolution so that hinting hardly moves them.
class Metrics
{
public:
    // Measuring on a 1 × 1 image at 1200 dpi gives units of 1/1200 inch, and m_scale = 72 / 1200 =
    // 0.06 turns them into points: an advance of 100 units is 6 pt.
    Metrics()
        : m_device(1, 1, QImage::Format_RGB32)
    {
        constexpr double dpi = 1200;
        m_device.setDotsPerMeterX(qRound(dpi / 0.0254));
        m_device.setDotsPerMeterY(qRound(dpi / 0.0254));
        m_scale = 72.0 / dpi;
    }
    double width(Role r, const QString &text) const { return fm(r).horizontalAdvance(text) * m_scale; }
    double ascent(Role r) const { return fm(r).ascent() * m_scale; }
    double descent(Role r) const { return fm(r).descent() * m_scale; }
    double height(Role r) const { return fm(r).height() * m_scale; }

private:
    // Each query builds fresh metrics for the role's font on the measuring image.
    QFontMetricsF fm(Role r) const { return QFontMetricsF(fontFor(r), &m_device); }
    QImage m_device;
    double m_scale = 1;
};

QString legendName(const FigureCurve &c)
{
    return c.control ? c.name + QStringLiteral(" (control)") : c.name;
}

// Filled in two stages: legendEntries sets the entries and sizes, then layoutFigure decides rows,
// columns, placement and area, all in points.
struct Legend
{
    bool shown = false;
    bool below = false;
    int columns = 1;
    int rows = 0;
    double entryWidth = 0;
    double rowHeight = 0;
    QRectF area;
    std::vector<int> entries;  // curve indexes, in order
};

// Where everything goes, in points.
struct Layout
{
    QSizeF page;
    QRectF plot;  // lines: the plot area; radar: the square the rings fill
    Legend legend;
};

struct Extents
{
    double top = 0, bottom = 0, left = 0, right = 0;
};

// Only curves with a name get an entry, so unnamed curves are drawn but not listed. If the legend
// is switched off or no curve is named, shown stays false and the legend takes no space. An entry
// is the swatch, a 4 pt gap and the widest name; rows are 1.2 line heights.
Legend legendEntries(const Figure &f, const FigureOptions &o, const Metrics &m)
{
    Legend l;
    if (!o.legend)
        return l;
    double widest = 0;
    for (size_t i = 0; i < f.curves.size(); ++i) {
        const FigureCurve &c = f.curves[i];
        if (c.name.isEmpty())
            continue;
        l.entries.push_back(int(i));
        widest = std::max(widest, m.width(Role::Legend, legendName(c)));
    }
    l.shown = !l.entries.empty();
    l.entryWidth = kSwatch + 4 + widest;
    l.rowHeight = m.height(Role::Legend) * 1.2;
    return l;
}

// What the axes need around the plot area: labels, titles, marks.
Extents lineExtents(const Figure &f, const Metrics &m)
{
    Extents e;
    // The top y label is centred on the frame's top edge, so half a label height above it is
    // reserved.
    e.top = kMargin + m.height(Role::Tick) / 2;
    if (!f.title.isEmpty())
        e.top += m.height(Role::Title) + kGap;
    // Mark labels sit above the frame, so the top is at least the margin, the title if any, one
    // mark label and 2 pt.
    if (!f.marks.empty())
        e.top = std::max(e.top, kMargin + (f.title.isEmpty() ? 0 : m.height(Role::Title) + kGap) + m.height(Role::Mark) + 2);
    double yLabels = 0;
    for (const FigureTick &t : figureTicks(f.y))
        yLabels = std::max(yLabels, m.width(Role::Tick, t.label));
    // The y title is drawn turned upright, so its line height becomes horizontal space, added
    // before the widest y label, a gap and the tick.
    e.left = kMargin + (f.y.title.isEmpty() ? 0 : m.height(Role::AxisTitle) + kGap) + yLabels + kGap + kTickLength;
    e.bottom = kMargin + kTickLength + kGap + m.height(Role::Tick) + (f.x.title.isEmpty() ? 0 : kGap + m.height(Role::AxisTitle));
    // Ends with the width of the last non-empty x label. Labels are centred on their ticks, so the
    // last one can reach half its width past the right edge.
    double lastLabel = 0;
    for (const FigureTick &t : figureTicks(f.x))
        if (!t.label.isEmpty())
            lastLabel = m.width(Role::Tick, t.label);
    e.right = std::max(kMargin, lastLabel / 2 + kMargin);
    return e;
}

// Spoke names sit outside the rim on every side, so left and right reserve the widest name plus 6
// pt, and top and bottom one label height plus 4 pt.
Extents radarExtents(const Figure &f, const Metrics &m)
{
    Extents e;
    double widest = 0;
    for (const QString &n : f.spokeNames)
        widest = std::max(widest, m.width(Role::Tick, n));
    e.left = e.right = kMargin + widest + 6;
    e.top = e.bottom = kMargin + m.height(Role::Tick) + 4;
    if (!f.title.isEmpty())
        e.top += m.height(Role::Title) + kGap;
    return e;
}

QString groupLabel(const FigureGroup &g)
{
    return g.control ? g.name + QStringLiteral(" (control)") : g.name;
}

// Group names stand upright under their slot when the widest does not fit across it.
bool groupLabelsUpright(const Figure &f, const Metrics &m, double slot)
{
    // One name wider than 95% of a slot turns every name upright, so all groups are labelled
    // alike.
    for (const FigureGroup &g : f.groups)
        if (m.width(Role::Tick, groupLabel(g)) > 0.95 * slot)
            return true;
    return false;
}

double widestGroupLabel(const Figure &f, const Metrics &m)
{
    double w = 0;
    for (const FigureGroup &g : f.groups)
        w = std::max(w, m.width(Role::Tick, groupLabel(g)));
    return w;
}

// The y axis as a line figure has it; below, the group names, across or upright.
Extents groupExtents(const Figure &f, const Metrics &m, double width)
{
    // The y side comes from lineExtents; the right side is only the margin because group charts
    // have no x tick labels.
    Extents e = lineExtents(f, m);
    e.right = kMargin;
    // The slot width is estimated from the page width before the legend is placed; max(1, …) keeps
    // an empty chart from dividing by zero.
    const double slot = (width - e.left - e.right) / double(std::max<size_t>(1, f.groups.size()));
    // Upright names need the widest name's length in depth; names across need one line.
    const double labels = groupLabelsUpright(f, m, slot) ? widestGroupLabel(f, m) : m.height(Role::Tick);
    e.bottom = kMargin + kTickLength + kGap + labels + (f.x.title.isEmpty() ? 0 : kGap + m.height(Role::AxisTitle));
    return e;
}

double aspectOf(const Figure &f)
{
    // Groups use the lines proportions; only the radar has its own.
    return f.kind == FigureKind::Radar ? kRadarAspect : kLinesAspect;
}

// The legend at the right when its one column fits beside the plot, else below it in
// as many columns as the width holds. `height` 0 asks for the height that leaves the
// plot its proportions.
Layout layoutFigure(const Figure &f, const FigureOptions &o, double width, double height)
{
    // Measured afresh on each call; figurePageMm, figurePlotArea and paintFigure each lay out
    // again and get the same result for the same page.
    const Metrics m;
    Layout l;
    const Extents e = f.kind == FigureKind::Radar  ? radarExtents(f, m)
                      : f.kind == FigureKind::Groups ? groupExtents(f, m, width)
                                                     : lineExtents(f, m);
    l.legend = legendEntries(f, o, m);
    Legend &g = l.legend;
    // The base height is the fixed height if one is given, else width × aspect: 481.9 pt × 0.62 ≈
    // 298.8 pt for a line figure.
    const double baseHeight = height > 0 ? height : width * aspectOf(f);
    const double plotHeight = baseHeight - e.top - e.bottom;
    const double rightWidth = g.entryWidth + kColumnGap;
    g.rows = int(g.entries.size());
    // The legend moves below when its single column is taller than the plot or would take more
    // than 35% of the width. For example, at 481.9 pt an entry of 150 pt needs 160 pt, under 168.7
    // pt, so it stays at the right if its rows fit.
    g.below = g.shown && (g.rows * g.rowHeight > plotHeight || rightWidth > 0.35 * width);
    if (g.below) {
        // n columns have n − 1 gaps, hence the extra gap. At width 481.9 and entry width 100:
        // (481.9 − 12 + 10) / 110 = 4.36, giving 4 columns, so 10 entries take 3 rows.
        g.columns = std::max(1, int((width - 2 * kMargin + kColumnGap) / (g.entryWidth + kColumnGap)));
        g.rows = (int(g.entries.size()) + g.columns - 1) / g.columns;
    }
    const double legendBelow = g.below ? g.rows * g.rowHeight + kGap * 2 : 0;
    // With an automatic height the page grows by the legend below; with a fixed height the page
    // keeps its height and the plot shrinks instead.
    l.page = QSizeF(width, height > 0 ? height : baseHeight + legendBelow);
    const double right = g.shown && !g.below ? rightWidth + kMargin : e.right;
    // The plot leaves room for a right-hand legend column or, below, for the legend rows.
    l.plot = QRectF(e.left, e.top, width - e.left - right, l.page.height() - e.top - e.bottom - legendBelow);
    if (g.shown) {
        if (g.below)
            g.area = QRectF(kMargin, l.page.height() - kMargin - g.rows * g.rowHeight, width - 2 * kMargin,
                            g.rows * g.rowHeight);
        else
            g.area = QRectF(width - kMargin - g.entryWidth, l.plot.top(), g.entryWidth, g.rows * g.rowHeight);
    }
    if (f.kind == FigureKind::Radar) {
        // The radar is round: a square centred in the space left.
        const double side = std::max(10.0, std::min(l.plot.width(), l.plot.height()));
        l.plot = QRectF(l.plot.center().x() - side / 2, l.plot.center().y() - side / 2, side, side);
    }
    return l;
}

// Draws in points on a device of `scale` units per point.
class FigurePainter
{
public:
    // Keeps a reference to the sink, which must outlive the painter; paintFigure's caller holds it
    // for the whole paint.
    FigurePainter(QPainter &p, double scale, const FigureTextSink &sink)
        : m_p(p)
        , m_scale(scale)
        , m_sink(sink)
    {
    }

    // Points to device units: multiplied by scale = dpi / 72, for example 300 / 72 ≈ 4.17 pixels
    // per point in a PNG.
    QPointF dev(QPointF pt) const { return pt * m_scale; }
    QRectF dev(const QRectF &r) const { return QRectF(r.topLeft() * m_scale, r.size() * m_scale); }
    QPen pen(const QColor &c, double widthPt, Qt::PenStyle style = Qt::SolidLine) const
    {
        // Solid lines get square caps, which extend each end by half the width; dashed lines get
        // flat caps so each dash keeps its set length.
        QPen p(c, widthPt * m_scale, style, style == Qt::SolidLine ? Qt::SquareCap : Qt::FlatCap, Qt::RoundJoin);
        return p;
    }
    QPainter &painter() { return m_p; }
    double scale() const { return m_scale; }

    // `anchor` in points; the alignment says which point of the text's box it is.
    void text(QPointF anchor, Qt::Alignment align, Role role, const QString &text, double angle = 0)
    {
        if (text.isEmpty())
            return;
        const double w = m_metrics.width(role, text);
        const double a = m_metrics.ascent(role), d = m_metrics.descent(role);
        // The offset moves the text's box so the anchor is the requested point. Right shifts by −w
        // and centre by −w/2. Top moves the baseline down by the ascent, bottom up by the descent,
        // and vertical centre by (ascent − descent) / 2, since drawText places the baseline.
        QPointF offset(align & Qt::AlignRight ? -w : align & Qt::AlignHCenter ? -w / 2 : 0,
                       align & Qt::AlignTop ? a : align & Qt::AlignBottom ? -d : (a - d) / 2);
        const QFont font = fontFor(role);
        if (m_sink) {
            // Anchor, offset and font size go out in device units, so the receiver needs no scale
            // of its own.
            m_sink({dev(anchor), dev(offset), angle, text, font, font.pointSizeF() * m_scale});
            return;
        }
        m_p.save();
        m_p.setPen(Qt::black);
        m_p.setFont(font);
        // Translating before rotating makes the text turn about its anchor; for −90° the box then
        // hangs along the anchor as the layout measured it.
        m_p.translate(dev(anchor));
        m_p.rotate(angle);
        m_p.drawText(dev(offset), text);
        m_p.restore();
    }

    void marker(QPointF centrePt, FigureMarker kind, const QColor &colour)
    {
        if (kind == FigureMarker::None)
            return;
        // The radius is 1.8 pt in device units. Triangle and diamond extend a little beyond it so
        // that all shapes look about the same size.
        const double r = 1.8 * m_scale;
        const QPointF c = dev(centrePt);
        m_p.save();
        m_p.setPen(pen(colour, 0.6));
        m_p.setBrush(colour);
        switch (kind) {
        case FigureMarker::None: break;
        case FigureMarker::Circle: m_p.drawEllipse(c, r, r); break;
        case FigureMarker::Square: m_p.drawRect(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r)); break;
        case FigureMarker::Triangle:
            m_p.drawPolygon(QPolygonF({c + QPointF(0, -1.2 * r), c + QPointF(1.1 * r, 0.8 * r), c + QPointF(-1.1 * r, 0.8 * r)}));
            break;
        case FigureMarker::Diamond:
            m_p.drawPolygon(QPolygonF({c + QPointF(0, -1.3 * r), c + QPointF(1.3 * r, 0), c + QPointF(0, 1.3 * r), c + QPointF(-1.3 * r, 0)}));
            break;
        }
        m_p.restore();
    }

private:
    QPainter &m_p;
    double m_scale;
    const FigureTextSink &m_sink;
    Metrics m_metrics;
};

const QColor kGrid(222, 222, 222);
const QColor kMarkLine(110, 110, 110);
const QColor kRing(170, 170, 170);

// The vertical axis' ticks and their labels left of the plot; returns the widest label,
// which places the axis title.
template <class YAt>
double paintYTicks(FigurePainter &fp, const QRectF &plot, const std::vector<FigureTick> &ticks, const YAt &yAt)
{
    const Metrics m;
    double widest = 0;
    for (const FigureTick &t : ticks) {
        const double y = yAt(t.value);
        fp.painter().drawLine(fp.dev(QPointF(plot.left() - kTickLength, y)), fp.dev(QPointF(plot.left(), y)));
        fp.text(QPointF(plot.left() - kTickLength - kGap, y), Qt::AlignRight | Qt::AlignVCenter, Role::Tick, t.label);
        widest = std::max(widest, m.width(Role::Tick, t.label));
    }
    return widest;
}

void paintLegend(FigurePainter &fp, const Figure &f, const Layout &l, const std::vector<FigureLineStyle> &styles)
{
    const Legend &g = l.legend;
    if (!g.shown)
        return;
    QPainter &p = fp.painter();
    // Below, the legend area is shared evenly between the columns; at the right there is a single
    // column of entry width.
    const double columnWidth = g.below ? g.area.width() / g.columns : g.entryWidth;
    for (size_t k = 0; k < g.entries.size(); ++k) {
        const int i = g.entries[k];
        // Entries fill columns top to bottom. With 3 rows, entry 4 goes to column 4 / 3 = 1 and
        // row 4 % 3 = 1.
        const int column = g.below ? int(k) / g.rows : 0;
        const int row = g.below ? int(k) % g.rows : int(k);
        const double x = g.area.left() + column * columnWidth;
        const double y = g.area.top() + (row + 0.5) * g.rowHeight;
        const FigureLineStyle &s = styles[size_t(i)];
        const FigureCurve &c = f.curves[size_t(i)];
        // A radar's control is drawn as a dashed ring, so its swatch is dashed and as wide as that
        // ring.
        const bool ring = f.kind == FigureKind::Radar && c.control;
        p.setPen(fp.pen(s.colour, ring ? 1.2 : c.level ? 0.8 : 1.0, ring ? Qt::DashLine : s.dash));
        p.drawLine(fp.dev(QPointF(x + 1, y)), fp.dev(QPointF(x + kSwatch - 1, y)));
        fp.marker(QPointF(x + kSwatch / 2, y), s.marker, s.colour);
        fp.text(QPointF(x + kSwatch + 4, y), Qt::AlignLeft | Qt::AlignVCenter, Role::Legend, legendName(c));
    }
}

void paintLines(FigurePainter &fp, const Figure &f, const Layout &l, const std::vector<FigureLineStyle> &styles)
{
    QPainter &p = fp.painter();
    const QRectF plot = l.plot;
    const PlotMapping map(plot, AxisSetup{f.x.scale, f.x.min, f.x.max, f.y.min, f.y.max});
    // An invalid mapping or a plot of 1 pt or less draws nothing at all, not even the frame.
    if (!map.valid() || plot.width() <= 1 || plot.height() <= 1)
        return;
    const std::vector<FigureTick> xTicks = figureTicks(f.x), yTicks = figureTicks(f.y);
    // The helpers place one coordinate each, reading it from the mapping at the other axis'
    // minimum.
    const auto xAt = [&](double v) { return map.map(v, f.y.min).x(); };
    const auto yAt = [&](double v) { return map.map(f.x.min, v).y(); };
    const auto line = [&](double x1, double y1, double x2, double y2) {
        p.drawLine(fp.dev(QPointF(x1, y1)), fp.dev(QPointF(x2, y2)));
    };

    // Major grid lines, faint, under everything.
    p.setPen(fp.pen(kGrid, 0.4));
    // Only major x ticks get grid lines; every y tick gets one.
    for (const FigureTick &t : xTicks)
        if (t.major)
            line(xAt(t.value), plot.top(), xAt(t.value), plot.bottom());
    for (const FigureTick &t : yTicks)
        line(plot.left(), yAt(t.value), plot.right(), yAt(t.value));

    for (const FigureMark &mk : f.marks) {
        // A mark that cannot be placed on the x axis or lies outside the x range is skipped along
        // with its label.
        if (!map.placeable(mk.x) || mk.x < f.x.min || mk.x > f.x.max)
            continue;
        p.setPen(fp.pen(kMarkLine, 0.5, Qt::DashLine));
        line(xAt(mk.x), plot.top(), xAt(mk.x), plot.bottom());
        fp.text(QPointF(xAt(mk.x), plot.top() - 1.5), Qt::AlignHCenter | Qt::AlignBottom, Role::Mark, mk.label);
    }

    p.save();
    // Curves are clipped to the plot so values outside the axis ranges do not spill over the
    // frame.
    p.setClipRect(fp.dev(plot));
    p.setBrush(Qt::NoBrush);
    QPolygonF points, device;
    for (size_t i = 0; i < f.curves.size(); ++i) {
        const FigureCurve &c = f.curves[i];
        const FigureLineStyle &s = styles[i];
        points.clear();
        device.clear();
        // Samples that cannot be placed on x or have a non-finite y are dropped, and the polyline
        // joins the remaining ones across the gap. Points are kept in points for markers and in
        // device units for the line.
        for (const QPointF &pt : c.points)
            if (map.placeable(pt.x()) && std::isfinite(pt.y())) {
                points << map.map(pt.x(), pt.y());
                device << fp.dev(points.back());
            }
        if (points.isEmpty())
            continue;
        p.setPen(fp.pen(s.colour, c.level ? 0.8 : 1.0, s.dash));
        p.drawPolyline(device);
        if (s.marker == FigureMarker::None)
            continue;
        // A marker every few samples, shifted per curve so that neighbours do not hide each other.
        const int every = std::max(1, int(points.size()) / 12);
        for (int k = int(i * 3) % every; k < int(points.size()); k += every)
            fp.marker(points[k], s.marker, s.colour);
    }
    p.restore();

    // Frame, ticks and labels.
    p.setPen(fp.pen(Qt::black, 0.7));
    p.setBrush(Qt::NoBrush);
    p.drawRect(fp.dev(plot));
    for (const FigureTick &t : xTicks) {
        const double x = xAt(t.value);
        line(x, plot.bottom(), x, plot.bottom() + (t.major ? kTickLength : kTickLength / 2));
        fp.text(QPointF(x, plot.bottom() + kTickLength + kGap), Qt::AlignHCenter | Qt::AlignTop, Role::Tick, t.label);
    }
    const Metrics m;
    const double yLabels = paintYTicks(fp, plot, yTicks, yAt);
    // The x title goes below the tick labels, using the same depths as lineExtents reserved.
    const double xTitleTop = plot.bottom() + kTickLength + kGap + m.height(Role::Tick) + kGap;
    fp.text(QPointF(plot.center().x(), xTitleTop), Qt::AlignHCenter | Qt::AlignTop, Role::AxisTitle, f.x.title);
    // Built from the widest label actually drawn, so the upright title clears the labels by one
    // gap.
    const double yTitleX = plot.left() - kTickLength - kGap - yLabels - kGap;
    fp.text(QPointF(yTitleX, plot.center().y()), Qt::AlignHCenter | Qt::AlignBottom, Role::AxisTitle, f.y.title, -90);
}

void paintRadar(FigurePainter &fp, const Figure &f, const Layout &l, const std::vector<FigureLineStyle> &styles)
{
    QPainter &p = fp.painter();
    const int n = int(f.spokeNames.size());
    // Fewer than three spokes cannot make an outline, so nothing is drawn, not even the legend's
    // curves.
    if (n < 3)
        return;
    const double scale = fp.scale();
    const QPointF c = l.plot.center();
    const double radius = l.plot.width() / 2;
    // A non-positive outer value or ring step falls back to 1.5 and 0.25.
    const double outer = f.radarOuter > 0 ? f.radarOuter : 1.5;
    const auto at = [&](int axis, double v) { return radarPoint(axis, n, v, outer, c, radius); };

    p.setBrush(Qt::NoBrush);
    const double step = f.radarStep > 0 ? f.radarStep : 0.25;
    // The 1e-9 tolerance keeps accumulated rounding from dropping the last ring: steps of 0.25 up
    // to 1.5 give 6 rings, each labelled beside spoke 0.
    for (double v = step; v <= outer + 1e-9; v += step) {
        QPolygonF ring;
        for (int a = 0; a < n; ++a)
            ring << fp.dev(at(a, v));
        p.setPen(fp.pen(kRing, 0.4));
        p.drawPolygon(ring);
        fp.text(at(0, v) + QPointF(2, 0), Qt::AlignLeft | Qt::AlignVCenter, Role::Tick, QString::number(v, 'g', 3));
    }
    for (int a = 0; a < n; ++a) {
        const QPointF tip = at(a, outer);
        p.setPen(fp.pen(kRing, 0.4));
        p.drawLine(fp.dev(c), fp.dev(tip));
        // Outside the rim, on the side facing away from the centre.
        const QPointF out = c + (tip - c) * 1.05;
        const double dx = out.x() - c.x(), dy = out.y() - c.y();
        // A direction within 1 pt of vertical or horizontal counts as straight, so the label is
        // centred on that axis; otherwise it is aligned away from the centre.
        Qt::Alignment align = std::abs(dx) < 1 ? Qt::AlignHCenter : dx > 0 ? Qt::AlignLeft : Qt::AlignRight;
        align |= std::abs(dy) < 1 ? Qt::AlignVCenter : dy > 0 ? Qt::AlignTop : Qt::AlignBottom;
        fp.text(out, align, Role::Tick, f.spokeNames[a]);
    }

    for (size_t i = 0; i < f.curves.size(); ++i) {
        const FigureCurve &curve = f.curves[i];
        const FigureLineStyle &s = styles[i];
        if (curve.control) {
            // Every ratio of the control to itself is 1.
            p.setPen(fp.pen(s.colour, 1.2, Qt::DashLine));
            // The ring sits at value 1, or at outer if outer is smaller, as a fraction of the
            // radius: with outer 1.5 it is two thirds of the radius, in device units.
            const double r1 = std::min(1.0, outer) / outer * radius * scale;
            p.drawEllipse(fp.dev(c), r1, r1);
            continue;
        }
        // A curve whose value count differs from the number of spokes is skipped.
        if (curve.spokes.size() != size_t(n))
            continue;
        // Neighbouring present values are joined; an absent one breaks the outline.
        p.setPen(fp.pen(s.colour, 1.2, s.dash));
        for (int a = 0; a < n; ++a) {
            const auto &from = curve.spokes[size_t(a)];
            const auto &to = curve.spokes[size_t((a + 1) % n)];
            if (from && to)
                p.drawLine(fp.dev(at(a, *from)), fp.dev(at((a + 1) % n, *to)));
        }
        // The radar always marks present values; a style without a marker gets circles.
        const FigureMarker dot = s.marker == FigureMarker::None ? FigureMarker::Circle : s.marker;
        for (int a = 0; a < n; ++a)
            if (const auto &v = curve.spokes[size_t(a)])
                fp.marker(at(a, *v), dot, s.colour);
    }
}

const QColor kBarFill(205, 205, 205);
const QColor kControlFill(150, 150, 150);
const QColor kPoint(40, 40, 40);

void paintGroups(FigurePainter &fp, const Figure &f, const Layout &l)
{
    QPainter &p = fp.painter();
    const QRectF plot = l.plot;
    const size_t n = f.groups.size();
    // No groups, a degenerate plot or a y range that is not increasing draws nothing. The y axis
    // here is always linear, whatever scale the axis names.
    if (n == 0 || plot.width() <= 1 || plot.height() <= 1 || !(f.y.max > f.y.min))
        return;
    const double slot = plot.width() / double(n);
    const auto yAt = [&](double v) { return plot.bottom() - (v - f.y.min) / (f.y.max - f.y.min) * plot.height(); };
    const auto line = [&](double x1, double y1, double x2, double y2) {
        p.drawLine(fp.dev(QPointF(x1, y1)), fp.dev(QPointF(x2, y2)));
    };
    const std::vector<FigureTick> yTicks = figureTicks(f.y);
    p.setPen(fp.pen(kGrid, 0.4));
    for (const FigureTick &t : yTicks)
        line(plot.left(), yAt(t.value), plot.right(), yAt(t.value));

    const Metrics m;
    const bool upright = groupLabelsUpright(f, m, slot);
    p.save();
    // The clip reaches one mark label and 4 pt above the plot, so a letter over the tallest group
    // can still show.
    p.setClipRect(fp.dev(plot.adjusted(0, -m.height(Role::Mark) - 4, 0, 0)));
    for (size_t i = 0; i < n; ++i) {
        const FigureGroup &g = f.groups[i];
        const double cx = plot.left() + (double(i) + 0.5) * slot;
        // Tracks the highest drawn value for the letter: the mean, then mean + sd, then the
        // largest single value. With no mean and no values it stays −∞ and no letter is drawn.
        double top = -INFINITY;
        if (g.mean) {
            const double ym = yAt(*g.mean);
            top = *g.mean;
            if (f.groupStyle == FigureGroupStyle::Bars) {
                // Bars start at zero clamped into the axis range: on a 2 to 10 axis they rise from
                // 2.
                const double base = yAt(std::clamp(0.0, f.y.min, f.y.max));
                p.setPen(fp.pen(Qt::black, 0.6));
                p.setBrush(g.control ? kControlFill : kBarFill);
                p.drawRect(fp.dev(QRectF(QPointF(cx - 0.3 * slot, std::min(ym, base)), QPointF(cx + 0.3 * slot, std::max(ym, base)))));
            }
            if (g.sd) {
                const double cap = 0.12 * slot;
                p.setPen(fp.pen(Qt::black, 0.7));
                line(cx, yAt(*g.mean - *g.sd), cx, yAt(*g.mean + *g.sd));
                line(cx - cap, yAt(*g.mean - *g.sd), cx + cap, yAt(*g.mean - *g.sd));
                line(cx - cap, yAt(*g.mean + *g.sd), cx + cap, yAt(*g.mean + *g.sd));
                top = *g.mean + *g.sd;
            }
            if (f.groupStyle == FigureGroupStyle::Dots) {
                p.setPen(fp.pen(Qt::black, 1.0));
                line(cx - 0.25 * slot, ym, cx + 0.25 * slot, ym);
            }
        }
        // The single values, spread across the middle of the slot in their order.
        const size_t k = g.values.size();
        const double r = 1.5 * fp.scale();
        p.setPen(fp.pen(kPoint, 0.6));
        p.setBrush(Qt::NoBrush);
        for (size_t j = 0; j < k; ++j) {
            // k values spread evenly over 36% of the slot around its centre: with k = 3 the
            // offsets are −0.18, 0 and +0.18 slot; a single value sits on the centre.
            const double dx = k > 1 ? (double(j) / double(k - 1) - 0.5) * 0.36 * slot : 0.0;
            p.drawEllipse(fp.dev(QPointF(cx + dx, yAt(g.values[j]))), r, r);
            top = std::max(top, g.values[j]);
        }
        if (std::isfinite(top))
            fp.text(QPointF(cx, yAt(top) - 2), Qt::AlignHCenter | Qt::AlignBottom, Role::Mark, g.letter);
    }
    p.restore();

    p.setPen(fp.pen(Qt::black, 0.7));
    p.setBrush(Qt::NoBrush);
    line(plot.left(), plot.top(), plot.left(), plot.bottom());
    line(plot.left(), plot.bottom(), plot.right(), plot.bottom());
    const double yLabels = paintYTicks(fp, plot, yTicks, yAt);
    // Starts at one label line and becomes the widest name when the names stand upright, matching
    // groupExtents so the x title clears them.
    double labelsDepth = m.height(Role::Tick);
    for (size_t i = 0; i < n; ++i) {
        const double cx = plot.left() + (double(i) + 0.5) * slot;
        line(cx, plot.bottom(), cx, plot.bottom() + kTickLength);
        const QString label = groupLabel(f.groups[i]);
        const QPointF at(cx, plot.bottom() + kTickLength + kGap);
        if (upright)
            fp.text(at, Qt::AlignRight | Qt::AlignVCenter, Role::Tick, label, -90);
        else
            fp.text(at, Qt::AlignHCenter | Qt::AlignTop, Role::Tick, label);
    }
    if (upright)
        labelsDepth = widestGroupLabel(f, m);
    fp.text(QPointF(plot.center().x(), plot.bottom() + kTickLength + kGap + labelsDepth + kGap), Qt::AlignHCenter | Qt::AlignTop,
            Role::AxisTitle, f.x.title);
    const double yTitleX = plot.left() - kTickLength - kGap - yLabels - kGap;
    fp.text(QPointF(yTitleX, plot.center().y()), Qt::AlignHCenter | Qt::AlignBottom, Role::AxisTitle, f.y.title, -90);
}

} // namespace

// The width is kept as given; the height is the laid-out page converted back to millimetres, so an
// automatic height includes a legend placed below.
QSizeF figurePageMm(const Figure &figure, const FigureOptions &options)
{
    const Layout l = layoutFigure(figure, options, options.widthMm * kPointsPerMm, options.heightMm * kPointsPerMm);
    return QSizeF(options.widthMm, l.page.height() / kPointsPerMm);
}

QRectF figurePlotArea(const Figure &figure, const FigureOptions &options, QSizeF pageMm)
{
    // The result is in points, the layout's own unit, not in millimetres or device units.
    return layoutFigure(figure, options, pageMm.width() * kPointsPerMm, pageMm.height() * kPointsPerMm).plot;
}

void paintFigure(QPainter &p, const Figure &figure, const FigureOptions &options, QSizeF pageMm, double dpi,
                 const FigureTextSink &textSink)
{
    const Layout l = layoutFigure(figure, options, pageMm.width() * kPointsPerMm, pageMm.height() * kPointsPerMm);
    // Everything is laid out in points and scaled to the device here: 300 dpi gives 300 / 72 ≈
    // 4.17 device units per point.
    const double scale = dpi / 72.0;
    FigurePainter fp(p, scale, textSink);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // The whole page is filled white so vector outputs get a white background, not a transparent
    // one.
    p.fillRect(QRectF(QPointF(0, 0), l.page * scale), Qt::white);
    // Styles are indexed by curve position; paintLines, paintRadar and paintLegend all read
    // styles[i] for curves[i].
    const std::vector<FigureLineStyle> styles = figureStyles(figure, options.palette);
    if (figure.kind == FigureKind::Radar)
        paintRadar(fp, figure, l, styles);
    else if (figure.kind == FigureKind::Groups)
        paintGroups(fp, figure, l);
    else
        paintLines(fp, figure, l, styles);
    // The legend and the title are drawn after the body, so they lie on top of it.
    paintLegend(fp, figure, l, styles);
    fp.text(QPointF(l.page.width() / 2, kMargin), Qt::AlignHCenter | Qt::AlignTop, Role::Title, figure.title);
    p.restore();
}

} // namespace corvane
