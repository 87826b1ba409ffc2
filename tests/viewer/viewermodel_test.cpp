// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer's rules on the model alone: every request answered with the whole state
// the window, its pages and the plot command show.
#include "sim/databuilder.h"
#include "viewer/viewermodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace corvane;

namespace {

// One record in a buffer, built from the given kind, OjipSeconds and Total; with header false only
// an empty curve is written, so the record at offset 0 has no header block.
struct OneRecord
{
    MeasurementBuffer buffer;
    explicit OneRecord(uint16_t kind, uint16_t ojipSeconds, uint16_t total = 3, bool header = true)
    {
        DataBuilder b;
        HeaderFields h;
        h.Kind = kind;
        h.OjipSeconds = ojipSeconds;
        h.Total = total;
        if (header)
            b.addHeader(h);
        else
            b.addCurve({});
        b.loadInto(buffer);
    }
    // Reads the record at offset 0, the only one built.
    RecordHeader header() const { return RecordHeader(buffer, 0); }
};

} // namespace

// Expected per case: the P700 button only for kind 3; the actinic-light button only where
// OjipSeconds is nonzero and the kind is not 1; a time course for kind 2, sections for kind 3 and
// none otherwise; a record without a header gets none of them, even with kind 3 and OjipSeconds 2.
TEST(ViewerModel, ControlsAndActinicViewFollowKindAndOjipSeconds)
{
    const struct
    {
        const char *what;
        uint16_t kind, ojipSeconds;
        bool header;
        bool actinicEnabled, p700Shown;
        ActinicView view;
    } cases[] = {
        {"OJIP", 1, 2, true, false, false, ActinicView::None},
        {"pulse-transient", 2, 1, true, true, false, ActinicView::TimeCourse},
        {"pulse-transient without actinic curves", 2, 0, true, false, false, ActinicView::TimeCourse},
        {"post-steady-state", 3, 2, true, true, true, ActinicView::Sections},
        {"post-steady-state without actinic area", 3, 0, true, false, true, ActinicView::Sections},
        {"invalid kind with OjipSeconds", 9, 1, true, true, false, ActinicView::None},
        {"no header block", 3, 2, false, false, false, ActinicView::None},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const OneRecord r(c.kind, c.ojipSeconds, 3, c.header);
        const RecordControls controls = ViewerModel::controlsFor(r.header());
        EXPECT_EQ(controls.actinicEnabled, c.actinicEnabled);
        EXPECT_EQ(controls.p700Shown, c.p700Shown);
        EXPECT_EQ(ViewerModel::actinicView(r.header()), c.view);
    }
}

TEST(ViewerModel, SelectorEntries)
{
    // An empty name list still yields the leading "All First OJIP" entry; names follow it in the
    // order given.
    EXPECT_EQ(ViewerModel::selectorEntries({}), QStringList{QStringLiteral("All First OJIP")});
    EXPECT_EQ(ViewerModel::selectorEntries({QStringLiteral("A0001"), QStringLiteral("B0002")}),
              QStringList({QStringLiteral("All First OJIP"), QStringLiteral("A0001"), QStringLiteral("B0002")}));

    // Section entries from Total: 0 and 1 give only "All AL OJIP", while 4 gives it plus 1, 2 and
    // 3, that is Total − 1 numbered sections.
    const struct
    {
        uint16_t total;
        QStringList entries;
    } cases[] = {
        {0, {QStringLiteral("All AL OJIP")}},
        {1, {QStringLiteral("All AL OJIP")}},
        {4, {QStringLiteral("All AL OJIP"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.total);
        // Kind 3 with OjipSeconds 2, the post-steady-state record that has sections.
        EXPECT_EQ(ViewerModel::actinicSelectorEntries(OneRecord(3, 2, c.total).header()), c.entries);
    }
}

namespace {

// Four lines: an OJIP record, a pulse-transient one, a post-steady-state one with three
// sections, and a second post-steady-state one whose line reads like the first line.
struct FourLines
{
    MeasurementBuffer buffer;
    RecordIndex index{};
    // Header offsets kept so cases can build the draw steps and current records they expect.
    uint32_t offset[4] = {};

    FourLines()
    {
        DataBuilder b;
        const uint16_t kinds[4] = {1, 2, 3, 3};
        const char *names[4] = {"A", "P", "S", "A"};
        const uint16_t numbers[4] = {1, 2, 3, 1};
        for (int i = 0; i < 4; ++i) {
            HeaderFields h;
            h.Kind = kinds[i];
            h.OjipSeconds = kinds[i] == 1 ? 1 : 2;
            // A Total of 4 gives three sections, the entries in kSections.
            h.Total = 4;
            h.Name = names[i];
            h.Number = numbers[i];
            offset[i] = b.addHeader(h);
            index[size_t(i)].offset = offset[i];
            b.addCurve({});
        }
        b.loadInto(buffer);
    }
};

// One request to the model.
struct Request
{
    // arg is a line for Tick, Untick and Control, a selector entry for Entry, a section for
    // Section, and a nonzero flag for Table and Curves.
    enum Kind { Tick, Untick, Entry, Ojip, Actinic, Section, Rebuilt, Colour, Control, Table, Curves } kind;
    int arg = 0;
};

// Shared by the rule cases and the quench test, which sends the same requests to two models.
void apply(ViewerModel &m, const Request &r)
{
    using R = Request;
    switch (r.kind) {
    case R::Tick: m.setTicked(r.arg, true); break;
    case R::Untick: m.setTicked(r.arg, false); break;
    case R::Entry: m.chooseEntry(r.arg); break;
    case R::Ojip: m.chooseOjip(); break;
    case R::Actinic: m.chooseActinic(); break;
    case R::Section: m.chooseSection(r.arg); break;
    // Always four lines, the number FourLines builds.
    case R::Rebuilt: m.listRebuilt(4); break;
    // Always the same colour; the cases look at the chart, not at the value.
    case R::Colour: m.setColour(r.arg, 0x123456); break;
    case R::Control: m.chooseControl(r.arg); break;
    case R::Table: m.chooseTableView(r.arg ? JipTableView::Relative : JipTableView::Values); break;
    case R::Curves: m.chooseCurveView(r.arg ? VtView::DeltaVt : VtView::Vt); break;
    }
}

// Each DrawStep helper fills only the fields its op uses and leaves the rest default, so equality
// with the model's step checks exactly those.
DrawStep selection(int fileIndex, uint32_t record)
{
    return {.op = DrawStep::Op::Selection, .fileIndex = fileIndex, .record = record};
}
DrawStep axis(AxisMode mode, int fileIndex, uint32_t record)
{
    return {.op = DrawStep::Op::Axis, .axis = mode, .fileIndex = fileIndex, .record = record};
}
DrawStep curves(DrawMode mode, uint32_t record, int section)
{
    return {.op = DrawStep::Op::Curves, .mode = mode, .record = record, .section = section};
}
DrawStep timeCourse(uint32_t record)
{
    return {.op = DrawStep::Op::TimeCourse, .record = record};
}

// The selector's first entry, ahead of one entry per ticked line.
const QString kAll = QStringLiteral("All First OJIP");
// The section entries for a Total of 4.
const QStringList kSections{QStringLiteral("All AL OJIP"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};

} // namespace

// g++ 12 takes a designated initializer that leaves a class-type member to its default
// for a missing one; the cases name only what differs from the defaults.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

// Each case runs its requests on a new model over a new list and checks the whole
// state: the ticks, every control, what the chart draws, the JIP page's choices and
// the current record.
TEST(ViewerModel, ViewRules)
{
    const FourLines f;
    // Offsets used as the record fields of expected draw steps and as current records.
    const uint32_t *o = f.offset;
    using R = Request;
    // Line texts: the name, then the number padded to four digits, so "P" and 2 give "P0002".
    const QString A = QStringLiteral("A0001"), P = QStringLiteral("P0002"), S = QStringLiteral("S0003");
    const struct
    {
        const char *what;
        std::vector<Request> requests;
        // Fields a case leaves out keep their defaults, so an unset control, an empty draw step or
        // a null current record is checked too.
        ViewState state;
    } cases[] = {
        {"the first tick opens the OJIP view before the selector has a choice",
         {{R::Tick, 0}},
         {.ticked = {0},
          .controls = {.fileEntries = {kAll, A}, .fileIndex = 0, .fileEnabled = true, .ojipEnabled = true, .ojipChecked = true},
          .chart = {.base = selection(0, 0)}}},
        {"a tick with the OJIP button checked shows the selection",
         {{R::Tick, 0}, {R::Tick, 1}},
         {.ticked = {0, 1},
          .controls = {.fileEntries = {kAll, A, P}, .fileIndex = 0, .fileEnabled = true, .ojipEnabled = true, .ojipChecked = true},
          .chart = {.base = selection(0, 0)}}},
        {"unticking the last line leaves nothing to choose",
         {{R::Tick, 0}, {R::Untick, 0}},
         {.controls = {.fileEntries = {kAll}, .ojipChecked = true}, .chart = {.base = selection(-1, 0)}}},
        {"entry 0 shows the selection again",
         {{R::Tick, 0}, {R::Tick, 1}, {R::Entry, 2}, {R::Entry, 0}},
         {.ticked = {0, 1},
          .controls = {.fileEntries = {kAll, A, P}, .fileIndex = 0, .fileEnabled = true, .ojipEnabled = true, .ojipChecked = true},
          .chart = {.base = selection(0, o[1])},
          .currentRecord = o[1],
          .currentRecordName = P}},
        {"an OJIP record offers no actinic-light view and no P700 export",
         {{R::Tick, 0}, {R::Entry, 1}},
         {.ticked = {0},
          .controls = {.fileEntries = {kAll, A}, .fileIndex = 1, .fileEnabled = true, .ojipEnabled = true, .ojipChecked = true},
          .chart = {.base = selection(0, 0), .curves = curves(DrawMode::AllCurves, o[0], -1)},
          .currentRecord = o[0],
          .currentRecordName = A}},
        {"a pulse-transient record enables the actinic-light button; the axes stay the selection's",
         {{R::Tick, 0}, {R::Tick, 1}, {R::Entry, 2}},
         {.ticked = {0, 1},
          .controls = {.fileEntries = {kAll, A, P}, .fileIndex = 2, .fileEnabled = true, .ojipEnabled = true,
                       .ojipChecked = true, .actinicEnabled = true},
          .chart = {.base = selection(0, 0), .curves = curves(DrawMode::AllCurves, o[1], -1)},
          .currentRecord = o[1],
          .currentRecordName = P}},
        {"a post-steady-state record shows the P700 button too",
         {{R::Tick, 2}, {R::Entry, 1}},
         {.ticked = {2},
          .controls = {.fileEntries = {kAll, S}, .fileIndex = 1, .fileEnabled = true, .ojipEnabled = true, .ojipChecked = true,
                       .actinicEnabled = true, .p700Shown = true},
          .chart = {.base = selection(0, 0), .curves = curves(DrawMode::AllCurves, o[2], -1)},
          .currentRecord = o[2],
          .currentRecordName = S}},
        {"the actinic-light view of a pulse-transient record is its time course",
         {{R::Tick, 1}, {R::Entry, 1}, {R::Actinic}},
         {.ticked = {1},
          .controls = {.fileEntries = {kAll, P}, .fileIndex = 1, .fileEnabled = true, .ojipEnabled = true,
                       .actinicEnabled = true, .actinicChecked = true},
          .chart = {.base = timeCourse(o[1])},
          .currentRecord = o[1],
          .currentRecordName = P}},
        {"the actinic-light view of a post-steady-state record offers its sections",
         {{R::Tick, 2}, {R::Entry, 1}, {R::Actinic}},
         {.ticked = {2},
          .controls = {.fileEntries = {kAll, S}, .fileIndex = 1, .fileEnabled = true, .ojipEnabled = true,
                       .actinicEnabled = true, .actinicChecked = true, .sectionEntries = kSections, .sectionIndex = 0,
                       .sectionShown = true, .p700Shown = true},
          .chart = {.base = axis(AxisMode::ActinicOjip, 1, o[2]), .curves = curves(DrawMode::ActinicCurves, o[2], 0)},
          .currentRecord = o[2],
          .currentRecordName = S}},
        {"a section choice draws that section on the same axes",
         {{R::Tick, 2}, {R::Entry, 1}, {R::Actinic}, {R::Section, 2}},
         {.ticked = {2},
          .controls = {.fileEntries = {kAll, S}, .fileIndex = 1, .fileEnabled = true, .ojipEnabled = true,
                       .actinicEnabled = true, .actinicChecked = true, .sectionEntries = kSections, .sectionIndex = 2,
                       .sectionShown = true, .p700Shown = true},
          .chart = {.base = axis(AxisMode::ActinicOjip, 1, o[2]), .curves = curves(DrawMode::ActinicCurves, o[2], 2)},
          .currentRecord = o[2],
          .currentRecordName = S}},
        {"the OJIP button leaves the actinic-light view",
         {{R::Tick, 2}, {R::Entry, 1}, {R::Actinic}, {R::Ojip}},
         {.ticked = {2},
          .controls = {.fileEntries = {kAll, S}, .fileIndex = 1, .fileEnabled = true, .ojipEnabled = true, .ojipChecked = true,
                       .actinicEnabled = true, .sectionEntries = kSections, .sectionIndex = 0, .p700Shown = true},
          .chart = {.base = axis(AxisMode::Ojip, 1, o[2]), .curves = curves(DrawMode::AllCurves, o[2], 0)},
          .currentRecord = o[2],
          .currentRecordName = S}},
        {"an entry chosen from the actinic-light view returns to OJIP first, on the previous record's axes",
         {{R::Tick, 1}, {R::Tick, 2}, {R::Entry, 2}, {R::Actinic}, {R::Entry, 1}},
         {.ticked = {1, 2},
          .controls = {.fileEntries = {kAll, P, S}, .fileIndex = 1, .fileEnabled = true, .ojipEnabled = true,
                       .ojipChecked = true, .actinicEnabled = true, .sectionEntries = kSections, .sectionIndex = 0},
          .chart = {.base = axis(AxisMode::Ojip, 1, o[2]), .curves = curves(DrawMode::AllCurves, o[1], 0)},
          .currentRecord = o[1],
          .currentRecordName = P}},
        {"the actinic-light button keeps the last sections, showing none for a time course",
         {{R::Tick, 1}, {R::Tick, 2}, {R::Entry, 2}, {R::Actinic}, {R::Entry, 1}, {R::Actinic}},
         {.ticked = {1, 2},
          .controls = {.fileEntries = {kAll, P, S}, .fileIndex = 1, .fileEnabled = true, .ojipEnabled = true,
                       .actinicEnabled = true, .actinicChecked = true, .sectionEntries = kSections, .sectionIndex = 0},
          .chart = {.base = timeCourse(o[1])},
          .currentRecord = o[1],
          .currentRecordName = P}},
        {"a tick resets a chosen view and reopens OJIP",
         {{R::Tick, 2}, {R::Entry, 1}, {R::Actinic}, {R::Tick, 0}},
         {.ticked = {0, 2},
          .controls = {.fileEntries = {kAll, A, S}, .fileIndex = 0, .fileEnabled = true, .ojipEnabled = true,
                       .ojipChecked = true, .sectionEntries = kSections, .sectionIndex = 0},
          .chart = {.base = selection(0, o[2])},
          .currentRecord = o[2],
          .currentRecordName = S}},
        {"a new list unticks every line, empties the chart and disables the selector, which keeps its entries",
         {{R::Tick, 2}, {R::Entry, 1}, {R::Rebuilt}},
         {.controls = {.fileEntries = {kAll, S}, .ojipChecked = true}, .currentRecord = o[2], .currentRecordName = S}},
        {"a line's entry chooses the first ticked line with its text",
         {{R::Tick, 0}, {R::Tick, 3}, {R::Entry, 2}},
         {.ticked = {0, 3},
          .controls = {.fileEntries = {kAll, A, A}, .fileIndex = 2, .fileEnabled = true, .ojipEnabled = true,
                       .ojipChecked = true},
          .chart = {.base = selection(0, 0), .curves = curves(DrawMode::AllCurves, o[0], -1)},
          .currentRecord = o[0],
          .currentRecordName = A}},
        {"a new colour draws the selection again, whatever the chart showed",
         {{R::Tick, 2}, {R::Entry, 1}, {R::Actinic}, {R::Colour, 2}},
         {.ticked = {2},
          .controls = {.fileEntries = {kAll, S}, .fileIndex = 1, .fileEnabled = true, .ojipEnabled = true,
                       .actinicEnabled = true, .actinicChecked = true, .sectionEntries = kSections, .sectionIndex = 0,
                       .sectionShown = true, .p700Shown = true},
          .chart = {.base = selection(1, o[2])},
          .currentRecord = o[2],
          .currentRecordName = S}},
        // The JIP page's control and views.
        {"a ticked line becomes the control, and the views against it can be chosen",
         {{R::Tick, 0}, {R::Tick, 1}, {R::Control, 1}, {R::Table, 1}, {R::Curves, 1}},
         {.ticked = {0, 1},
          .controls = {.fileEntries = {kAll, A, P}, .fileIndex = 0, .fileEnabled = true, .ojipEnabled = true, .ojipChecked = true},
          .chart = {.base = selection(0, 0)},
          .jip = {.controlLine = 1, .table = JipTableView::Relative, .curves = VtView::DeltaVt}}},
        {"the control stays while its line stays ticked",
         {{R::Tick, 0}, {R::Control, 0}, {R::Table, 1}, {R::Tick, 2}, {R::Untick, 2}},
         {.ticked = {0},
          .controls = {.fileEntries = {kAll, A}, .fileIndex = 0, .fileEnabled = true, .ojipEnabled = true, .ojipChecked = true},
          .chart = {.base = selection(0, 0)},
          .jip = {.controlLine = 0, .table = JipTableView::Relative}}},
        {"unticking the control drops it and its views fall back",
         {{R::Tick, 0}, {R::Tick, 1}, {R::Control, 1}, {R::Table, 1}, {R::Curves, 1}, {R::Untick, 1}},
         {.ticked = {0},
          .controls = {.fileEntries = {kAll, A}, .fileIndex = 0, .fileEnabled = true, .ojipEnabled = true, .ojipChecked = true},
          .chart = {.base = selection(0, 0)}}},
        {"a line not ticked is no control, and without one the views stay Values and Vt",
         {{R::Tick, 0}, {R::Control, 2}, {R::Table, 1}, {R::Curves, 1}},
         {.ticked = {0},
          .controls = {.fileEntries = {kAll, A}, .fileIndex = 0, .fileEnabled = true, .ojipEnabled = true, .ojipChecked = true},
          .chart = {.base = selection(0, 0)}}},
        {"a new list drops the control",
         {{R::Tick, 0}, {R::Control, 0}, {R::Curves, 1}, {R::Rebuilt}},
         {.controls = {.fileEntries = {kAll, A}, .ojipChecked = true}}},
    };
    // In the expected charts a selection step carries the record last chosen: after entries 2 then
    // 0 it is selection(0, o[1]), before any choice it holds 0, and with no line ticked the file
    // index is −1.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy per case, since ticks write colours into the index.
        RecordIndex index = f.index;
        ViewerModel model(f.buffer, index);
        // Lists the four lines first, so the lines the requests name are inside the list.
        model.listRebuilt(4);
        for (const Request &r : c.requests)
            apply(model, r);
        const ViewState &s = model.state();
        // Part by part first so a mismatch names its part; the full compare then covers any field
        // these checks miss, such as the quench state.
        EXPECT_EQ(s.ticked, c.state.ticked);
        EXPECT_EQ(s.controls, c.state.controls);
        EXPECT_EQ(s.chart, c.state.chart);
        EXPECT_EQ(s.jip, c.state.jip);
        EXPECT_EQ(s.currentRecord, c.state.currentRecord);
        EXPECT_EQ(s.currentRecordName, c.state.currentRecordName);
        EXPECT_EQ(s, c.state);
    }
}

#pragma GCC diagnostic pop

TEST(ViewerModel, TicksTakeTheNextColourAndUntickingClearsIt)
{
    const FourLines f;
    RecordIndex index = f.index;
    ViewerModel model(f.buffer, index);
    model.listRebuilt(4);
    // A generator started from the same seed predicts the colours the model hands out: its first
    // two values, in order.
    uint32_t generator = kTickColourSeed;
    const uint32_t first = nextTickColour(generator);
    const uint32_t second = nextTickColour(generator);

    // The first tick takes the first colour.
    model.setTicked(3, true);
    EXPECT_EQ(index[3].colour, first);
    model.setTicked(3, true);
    EXPECT_EQ(index[3].colour, first) << "a line already ticked takes no new colour";
    // Unticking zeroes the slot's colour.
    model.setTicked(3, false);
    EXPECT_EQ(index[3].colour, 0u);
    // Unticking draws no colour: the next tick gets the generator's next one.
    model.setTicked(2, true);
    EXPECT_EQ(model.colour(2), second);
    // Outside the list nothing changes.
    for (int line : {-1, 4, kMaxListed})
        model.setTicked(line, true);
    EXPECT_EQ(model.state().ticked, std::vector<int>{2});
    // A colour is chosen for a ticked line only.
    model.setColour(1, 0xabcdef);
    EXPECT_EQ(index[1].colour, 0u);
    model.setColour(2, 0xabcdef);
    // tickedEntries pairs each ticked line's header offset with its colour, here the one just set.
    EXPECT_EQ(model.tickedEntries(), (std::vector<RecordEntry>{{f.offset[2], 0xabcdef}}));
}

TEST(ViewerModel, TheChosenLineIsTheOneAPlotCallerNames)
{
    const FourLines f;
    RecordIndex index = f.index;
    ViewerModel model(f.buffer, index);
    model.listRebuilt(4);
    model.tickInOrder({0, 3});
    model.chooseLine(2, 3);
    EXPECT_EQ(model.state().chart.curves, curves(DrawMode::AllCurves, f.offset[3], -1));
    EXPECT_EQ(model.state().currentRecordName, QStringLiteral("A0001"));
    EXPECT_TRUE(model.state().controls.p700Shown);
}

TEST(ViewerModel, TickingInOrderIsAsManyTickChangesPublishedOnce)
{
    const FourLines f;
    RecordIndex oneByOne = f.index;
    RecordIndex atOnce = f.index;
    // Two models over their own index copies, one ticked line by line and one through tickInOrder.
    ViewerModel a(f.buffer, oneByOne);
    ViewerModel b(f.buffer, atOnce);
    a.listRebuilt(4);
    b.listRebuilt(4);
    for (int line : {0, 2, 3})
        a.setTicked(line, true);
    // Counts only b's publishes, from after its list is built.
    QSignalSpy changed(&b, &ViewerModel::changed);
    b.tickInOrder({0, 2, 3});
    // Three ticks publish once.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(b.state(), a.state());
    // Colours match line by line, so tickInOrder draws from the generator in the order given.
    for (int line = 0; line < 4; ++line)
        EXPECT_EQ(atOnce[size_t(line)].colour, oneByOne[size_t(line)].colour) << line;
    // Guards against the indexes matching only because neither line got a colour.
    EXPECT_NE(atOnce[3].colour, 0u);
}

// Past 61 ticked lines the chart's title says so, and keeps saying it: nothing clears it.
TEST(ViewerModel, TheCurveLimitTitleStaysOnceASelectionPassedIt)
{
    MeasurementBuffer buffer;
    RecordIndex index{};
    DataBuilder b;
    // kCurvePoolSize + 1 default headers, one line more than the curves that fit.
    for (int i = 0; i < kCurvePoolSize + 1; ++i)
        index[size_t(i)].offset = b.addHeader(HeaderFields{});
    b.loadInto(buffer);
    ViewerModel model(buffer, index);
    model.listRebuilt(kCurvePoolSize + 1);
    std::vector<int> lines(kCurvePoolSize);
    for (int i = 0; i < kCurvePoolSize; ++i)
        lines[size_t(i)] = i;
    // Exactly kCurvePoolSize lines ticked, so no limit title yet.
    model.tickInOrder(lines);
    EXPECT_FALSE(model.state().chart.limitTitle) << "61 curves fit";
    // One more tick passes the limit.
    model.setTicked(kCurvePoolSize, true);
    EXPECT_TRUE(model.state().chart.limitTitle);
    model.setTicked(kCurvePoolSize, false);
    // Neither the untick nor a new list clears the title.
    model.listRebuilt(kCurvePoolSize + 1);
    EXPECT_TRUE(model.state().chart.limitTitle);
}

// As a list model: one row per line with its text, the tick as the check state, which
// a view changes as a click on the box does.
TEST(ViewerModel, IsAListModelOfTheTicks)
{
    FourLines f;
    RecordIndex index = f.index;
    ViewerModel model(f.buffer, index);
    // Warning mode reports faults in the model's indexes and signals as warnings instead of
    // failing the test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    // The rows appear only when the list is built, after the tester is attached, so it watches
    // that change too.
    model.listRebuilt(4);
    ASSERT_EQ(model.rowCount(), 4);
    // The display text is the line text: "S" and 3 give "S0003".
    EXPECT_EQ(model.data(model.index(2)).toString(), QStringLiteral("S0003"));
    // The box is checkable, but the text is not editable.
    EXPECT_TRUE(model.flags(model.index(0)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model.flags(model.index(0)) & Qt::ItemIsEditable);

    QSignalSpy rows(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy changed(&model, &ViewerModel::changed);
    // Checking the box through setData ticks the line as setTicked does.
    EXPECT_TRUE(model.setData(model.index(2), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(model.state().ticked, std::vector<int>{2});
    EXPECT_EQ(model.data(model.index(2), Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows[0][0].toModelIndex().row(), 2);
    // One dataChanged for row 2 naming both roles, since a tick also gives the line a colour.
    EXPECT_EQ(rows[0][2].value<QList<int>>(), (QList<int>{Qt::CheckStateRole, ViewerModel::ColourRole}));
    EXPECT_EQ(changed.count(), 1);
    // Text edits are refused.
    EXPECT_FALSE(model.setData(model.index(1), QStringLiteral("text"), Qt::EditRole));

    // The colour: the tick's, then the one a view sets; an unticked line keeps black.
    EXPECT_EQ(model.data(model.index(2), ViewerModel::ColourRole).toUInt(), index[2].colour);
    EXPECT_NE(index[2].colour, 0u);
    rows.clear();
    // A colour set by a view goes straight into the index slot.
    EXPECT_TRUE(model.setData(model.index(2), 0x00FF00u, ViewerModel::ColourRole));
    EXPECT_EQ(index[2].colour, 0x00FF00u);
    EXPECT_EQ(model.data(model.index(2), ViewerModel::ColourRole).toUInt(), 0x00FF00u);
    ASSERT_EQ(rows.count(), 1);
    // Changing a colour signals ColourRole alone.
    EXPECT_EQ(rows[0][2].value<QList<int>>(), QList<int>{ViewerModel::ColourRole}) << "a colour is no tick";
    const struct
    {
        const char *name;
        int line;
        QVariant value;
    } refused[] = {
        {"unticked line", 1, 0x00FF00u},
        {"more than three bytes", 2, 0x1000000u},
        {"not a number", 2, QStringLiteral("red")},
    };
    for (const auto &r : refused) {
        EXPECT_FALSE(model.setData(model.index(r.line), r.value, ViewerModel::ColourRole)) << r.name;
        EXPECT_EQ(index[size_t(r.line)].colour, r.line == 2 ? 0x00FF00u : 0u) << r.name;
    }

    // Another list in the buffer: its own texts, none that a view read of the last one.
    DataBuilder other;
    for (uint16_t number : {9, 10}) {
        HeaderFields h;
        h.Name = "NEW";
        h.Number = number;
        // Numbers 9 and 10 go to slots 0 and 1.
        index[size_t(number - 9)].offset = other.addHeader(h);
    }
    other.loadInto(f.buffer);
    // Rebuilding reads the texts again from the new headers, "NEW0009" where row 0 read "A0001"
    // before, and starts every line unticked.
    model.listRebuilt(2);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(0)).toString(), QStringLiteral("NEW0009"));
    EXPECT_EQ(model.lineText(1), QStringLiteral("NEW0010"));
    EXPECT_EQ(model.data(model.index(0), Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
}

// The quenching page's chart choice: NPQ until Y(II) is chosen, kept over ticks and new
// lists (it names a parameter, not a line), and touching nothing else of the state.
TEST(ViewerModel, QuenchChartChoice)
{
    const FourLines f;
    using R = Request;
    using Q = QuenchChartView;
    const struct
    {
        const char *what;
        std::vector<Request> before;  // requests before the choices
        std::vector<Q> choices;
        std::vector<Request> after;
        Q shown;
    } cases[] = {
        {"NPQ until something else is chosen", {{R::Tick, 1}}, {}, {}, Q::Npq},
        {"Y(II) chosen", {{R::Tick, 1}, {R::Tick, 2}}, {Q::YII}, {}, Q::YII},
        {"Y(II) stays over ticks and unticks", {{R::Tick, 1}}, {Q::YII}, {{R::Tick, 2}, {R::Untick, 1}, {R::Entry, 1}}, Q::YII},
        {"Y(II) stays over a new list", {{R::Tick, 1}}, {Q::YII}, {{R::Rebuilt}, {R::Tick, 0}}, Q::YII},
        {"NPQ chosen again", {}, {Q::YII, Q::Npq}, {{R::Tick, 3}}, Q::Npq},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // plain gets every request except the chart choices, so its state is what the model should
        // show apart from the chart field.
        RecordIndex index = f.index, plainIndex = f.index;
        ViewerModel model(f.buffer, index), plain(f.buffer, plainIndex);
        model.listRebuilt(4);
        plain.listRebuilt(4);
        for (const Request &r : c.before) {
            apply(model, r);
            apply(plain, r);
        }
        for (Q q : c.choices) {
            // A spy per choice: a new value publishes once, and choosing it again adds nothing.
            QSignalSpy changed(&model, &ViewerModel::changed);
            model.chooseQuenchChart(q);
            EXPECT_EQ(changed.count(), 1);
            model.chooseQuenchChart(q);
            EXPECT_EQ(changed.count(), 1) << "the same choice again publishes nothing";
        }
        for (const Request &r : c.after) {
            apply(model, r);
            apply(plain, r);
        }
        EXPECT_EQ(model.state().quench.chart, c.shown);
        // plain's state with only the chart replaced, so the choice may change nothing else.
        ViewState expected = plain.state();
        expected.quench.chart = c.shown;
        EXPECT_EQ(model.state(), expected);
    }
}
