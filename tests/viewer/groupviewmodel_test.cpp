// SPDX-License-Identifier: GPL-3.0-or-later
// The group view's rules on its model alone: requests to it and to the viewer model,
// each answered with the whole state the view shows.
#include "analysis/treatmentdata.h"
#include "data/gbk.h"
#include "sim/databuilder.h"
#include "viewer/groupviewmodel.h"
#include "viewer/viewermodel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace corvane;

namespace {

// Six lines: CK01, CK-02, T1_01, T1 02, 对照3, and X9 whose number 9 no sheet lists.
struct SixLines
{
    // The records DataBuilder writes; each line's header is read from here at the offset its index
    // slot holds.
    MeasurementBuffer buffer;
    // Copied for each model under test, because ticking writes colours into the slots.
    RecordIndex index{};

    SixLines()
    {
        DataBuilder b;
        const char *names[6] = {"CK01", "CK-02", "T1_01", "T1 02", nullptr, "X9"};
        const uint16_t numbers[6] = {1, 2, 3, 4, 5, 9};
        for (int i = 0; i < 6; ++i) {
            HeaderFields h;
            h.Name = names[i] ? QByteArray(names[i]) : toGbk(QStringLiteral("对照3"));
            h.Number = numbers[i];
            h.F0 = 400;
            h.Fj = 900;
            h.Fi = 1400;
            h.Fm = uint16_t(2000 + 100 * i);
            index[size_t(i)].offset = b.addHeader(h);
            b.addCurve({});
        }
        b.loadInto(buffer);
    }
};

// Each row keeps its number, its group text and a row number counted from 2: the first row pushed
// gets 2, the next 3.
SampleSheet sheet(std::vector<std::pair<uint16_t, const char *>> rows, QStringList warnings = {})
{
    SampleSheet s;
    for (const auto &[number, group] : rows)
        s.rows.push_back({number, QString::fromUtf8(group), int(s.rows.size()) + 2});
    s.warnings = std::move(warnings);
    return s;
}

// One step of a case; arg carries the line, source or parameter where the kind needs one, and text
// is used only as the group name for Control.
struct Request
{
    enum Kind { Tick, Untick, Source, Sheet, Control, Parameter, Dots, KTime300, Rebuilt, Rebuilt3 } kind;
    int arg = 0;
    const char *text = "";
};

// The parameter a new group model starts with; expected states use it, and the table's results are
// indexed by it.
const int kFvFm = GroupViewModel::defaultParameter();

} // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

TEST(GroupViewModel, GroupRules)
{
    const SixLines f;
    using R = Request;
    const QString CK = QStringLiteral("CK"), T1 = QStringLiteral("T1"), DZ = QStringLiteral("对照");
    const SampleSheet twoGroups = sheet({{4, "B"}, {1, "A"}, {2, "A"}, {3, "B"}, {7, "B"}}, {QStringLiteral("line 7: …")});
    // A case: its title for the trace, requests applied in order, and the whole state expected
    // after the last one.
    const struct
    {
        const char *what;
        std::vector<Request> requests;
        GroupViewState state;
    } cases[] = {
        {"nothing ticked, no groups and no control", {}, {.parameter = kFvFm}},
        {"the ticked lines by the stems of their names, in the order they appear; CK the control",
         {{R::Tick, 2}, {R::Tick, 0}, {R::Tick, 1}, {R::Tick, 3}},
         {.groups = {CK, T1}, .members = {{0, 1}, {2, 3}}, .control = 0, .parameter = kFvFm}},
        {"without CK, 对照 or control the first group is the control",
         {{R::Tick, 2}, {R::Tick, 5}},
         {.groups = {T1, QStringLiteral("X")}, .members = {{2}, {5}}, .control = 0, .parameter = kFvFm}},
        {"two groups that could be the control: the first",
         {{R::Tick, 0}, {R::Tick, 2}, {R::Tick, 4}},
         {.groups = {CK, T1, DZ}, .members = {{0}, {2}, {4}}, .control = 0, .parameter = kFvFm}},
        {"对照 alone is the control wherever it appears",
         {{R::Tick, 2}, {R::Tick, 4}},
         {.groups = {T1, DZ}, .members = {{2}, {4}}, .control = 1, .parameter = kFvFm}},
        {"the user's control stays while its group exists and returns with it",
         {{R::Tick, 0}, {R::Tick, 2}, {R::Control, 0, "T1"}, {R::Untick, 2}, {R::Tick, 3}},
         {.groups = {CK, T1}, .members = {{0}, {3}}, .control = 1, .parameter = kFvFm}},
        {"a control no group has leaves the default",
         {{R::Tick, 0}, {R::Tick, 2}, {R::Control, 0, "T9"}},
         {.groups = {CK, T1}, .members = {{0}, {2}}, .control = 0, .parameter = kFvFm}},
        {"the sheet grouping needs a sheet",
         {{R::Tick, 0}, {R::Source, int(GroupSource::Sheet)}},
         {.groups = {CK}, .members = {{0}}, .control = 0, .parameter = kFvFm}},
        {"a sheet groups by number in its own order; what it cannot place is reported",
         {{R::Tick, 0}, {R::Tick, 1}, {R::Tick, 2}, {R::Tick, 3}, {R::Tick, 5}, {R::Sheet}},
         {.source = GroupSource::Sheet,
          .sheetName = QStringLiteral("plots.csv"),
          .groups = {QStringLiteral("B"), QStringLiteral("A")},
          .members = {{2, 3}, {0, 1}},
          .control = 0,
          .parameter = kFvFm,
          .leftOut = {QStringLiteral("X90009")},
          .unknownNumbers = {QStringLiteral("7")},
          .sheetWarnings = {QStringLiteral("line 7: …")}}},
        {"back to the stems, the sheet stays offered and its notes go",
         {{R::Tick, 0}, {R::Tick, 5}, {R::Sheet}, {R::Source, int(GroupSource::Stem)}},
         {.sheetName = QStringLiteral("plots.csv"),
          .groups = {CK, QStringLiteral("X")},
          .members = {{0}, {5}},
          .control = 0,
          .parameter = kFvFm}},
        {"the parameter, the chart's style and the K time are kept as chosen",
         {{R::Tick, 0}, {R::Parameter, 2}, {R::Parameter, 9999}, {R::Dots}, {R::KTime300}},
         {.groups = {CK}, .members = {{0}}, .control = 0, .parameter = 2, .style = GroupChartStyle::Dots,
          .kTime = KTime::At300us}},
        {"a shorter list: the sheet's numbers are checked against it",
         {{R::Sheet}, {R::Rebuilt3}},
         {.source = GroupSource::Sheet,
          .sheetName = QStringLiteral("plots.csv"),
          .parameter = kFvFm,
          .unknownNumbers = {QStringLiteral("4"), QStringLiteral("7")},
          .sheetWarnings = {QStringLiteral("line 7: …")}}},
        {"a new list leaves no groups",
         {{R::Tick, 0}, {R::Tick, 2}, {R::Rebuilt}},
         {.parameter = kFvFm}},
    };
    // Each case gets a new viewer and group model over a fresh copy of the index, so ticks,
    // colours and choices from one case never reach the next.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RecordIndex index = f.index;
        ViewerModel viewer(f.buffer, index);
        // The viewer's list is built before the group model is made over the same buffer, index
        // and viewer; ticks then reach the group model only through the viewer.
        viewer.listRebuilt(6);
        GroupViewModel model(f.buffer, index, viewer);
        for (const Request &r : c.requests) {
            switch (r.kind) {
            case R::Tick: viewer.setTicked(r.arg, true); break;
            case R::Untick: viewer.setTicked(r.arg, false); break;
            case R::Source: model.chooseSource(GroupSource(r.arg)); break;
            case R::Sheet: model.sheetLoaded(twoGroups, QStringLiteral("plots.csv")); break;
            case R::Control: model.chooseControl(QString::fromUtf8(r.text)); break;
            case R::Parameter: model.chooseParameter(r.arg); break;
            case R::Dots: model.chooseStyle(GroupChartStyle::Dots); break;
            // The K time is chosen on the viewer, yet the expected group state carries it, so the
            // group state takes it from the viewer.
            case R::KTime300: viewer.chooseKTime(KTime::At300us); break;
            case R::Rebuilt: viewer.listRebuilt(6); break;
            case R::Rebuilt3: viewer.listRebuilt(3); break;
            }
        }
        // Field checks come first so a failure names its field; the whole-state compare after them
        // also covers source, sheetName, sheetWarnings, style and kTime.
        EXPECT_EQ(model.state().groups, c.state.groups);
        EXPECT_EQ(model.state().members, c.state.members);
        EXPECT_EQ(model.state().control, c.state.control);
        EXPECT_EQ(model.state().leftOut, c.state.leftOut);
        EXPECT_EQ(model.state().unknownNumbers, c.state.unknownNumbers);
        EXPECT_EQ(model.state(), c.state);
    }
}

#pragma GCC diagnostic pop

TEST(GroupViewModel, TheTablePutsTheControlFirstAndFollowsTheGroups)
{
    const SixLines f;
    RecordIndex index = f.index;
    ViewerModel viewer(f.buffer, index);
    viewer.listRebuilt(6);
    GroupViewModel model(f.buffer, index, viewer);
    // Counts publishes from here on; building the model is not counted.
    QSignalSpy published(&model, &GroupViewModel::changed);
    viewer.setTicked(2, true);
    viewer.setTicked(4, true);
    viewer.setTicked(3, true);
    // Each tick publishes once, three in all.
    EXPECT_EQ(published.count(), 3);

    const GroupTable &t = model.table();
    EXPECT_EQ(t.order, (std::vector<int>{1, 0}));  // 对照 first, then T1
    // One results row per compared parameter, each with one entry per table position.
    ASSERT_EQ(t.results.size(), comparedParams().size());
    // Header-only records: Fv/Fm comes from the header fields, one per record.
    EXPECT_EQ(t.results[size_t(kFvFm)][0].describe.n, 1);
    EXPECT_EQ(t.results[size_t(kFvFm)][1].describe.n, 2);

    // Choices on another page do not regroup; a tick does.
    viewer.chooseEntry(1);
    EXPECT_EQ(published.count(), 3);
    viewer.setTicked(3, false);
    EXPECT_EQ(published.count(), 4);
    EXPECT_EQ(model.table().results[size_t(kFvFm)][1].describe.n, 1);
}
