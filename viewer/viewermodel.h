// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The viewer's one model: the list's ticks and colours, the current record, the file
// and section selectors, the chart's view and the JIP and quenching pages' choices. It takes the
// user's requests, applies the viewer's rules and publishes the whole ViewState with
// changed(). It knows no widget: the window, its pages and `corvane-cli plot` show
// what it publishes, and its rules are tested on it alone.
//
// As a list model it offers one row per listed record: the line text, the tick as the
// check state and the line's colour, which a view may change as the requests do.
#include "data/measurementbuffer.h"
#include "data/record.h"
#include "data/recordindex.h"
#include "data/tickcolour.h"
#include "viewer/viewstate.h"

#include <QAbstractListModel>

#include <vector>

namespace corvane {

class ViewerModel : public QAbstractListModel
{
    Q_OBJECT

public:
    // The line's colour as stored (red in the lowest byte), 0 for an unticked line.
    static constexpr int ColourRole = Qt::UserRole;

    // The model writes the tick colours into `index`; nothing else does.
    ViewerModel(const MeasurementBuffer &buffer, RecordIndex &index, QObject *parent = nullptr);

    const ViewState &state() const { return m_state; }

    // ---- requests; each publishes the new state with changed() ----

    // A new list of `lines` lines built into the index: nothing is ticked, nothing can
    // be chosen, and the chart and the JIP page show nothing of the previous list. The
    // file selector keeps its old entries, disabled.
    void listRebuilt(int lines);
    // A tick change of `line`: a ticked line takes the next tick colour, an unticked
    // one colour 0; the selector offers the ticked lines and nothing is chosen yet.
    void setTicked(int line, bool on);
    // `lines` ticked one after another in list order from none ticked: the colours and
    // the view of as many tick changes, published once.
    void tickInOrder(const std::vector<int> &lines);
    // The user's choice of selector entry `entry`: 0 shows the selection, a line's
    // entry makes its record current and shows all of its curves. The selector knows
    // only texts: the first ticked line with the entry's text is taken.
    void chooseEntry(int entry);
    // Entry `entry` chosen as standing for `line`, for a caller that knows the line.
    void chooseLine(int entry, int line);
    void chooseOjip();
    void chooseActinic();
    // The actinic-light selector's entry: 0 all sections, s the s-th.
    void chooseSection(int entry);
    // A ticked line's colour chosen by the user.
    void setColour(int line, uint32_t colour);
    // The JIP page's control, as a list line (-1: none); a line not ticked is none.
    void chooseControl(int line);
    void chooseTableView(JipTableView view);
    void chooseCurveView(VtView view);
    void chooseKTime(KTime k);
    // The quenching page's chart: NPQ or Y(II) per step.
    void chooseQuenchChart(QuenchChartView view);

    // ---- what the list shows ----
    int lineCount() const { return int(m_texts.size()); }
    bool isTicked(int line) const { return line >= 0 && line < lineCount() && m_ticked[size_t(line)]; }
    QString lineText(int line) const;
    uint32_t colour(int line) const { return line >= 0 && line < lineCount() ? m_index[size_t(line)].colour : 0; }
    // The ticked lines' index entries in list order, with their colours.
    std::vector<RecordEntry> tickedEntries() const;

    // ---- the rules' parts ----
    // The file selector: "All First OJIP", then the ticked lines' texts in list order.
    static QStringList selectorEntries(const QStringList &tickedTexts);
    static RecordControls controlsFor(const RecordHeader &h);
    static ActinicView actinicView(const RecordHeader &h);
    // CBoxALNO for a Kind 3 record: "All AL OJIP", then 1 .. Total − 1.
    static QStringList actinicSelectorEntries(const RecordHeader &h);

    // ---- QAbstractListModel ----
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    void changed();

private:
    using Plan = std::vector<DrawStep>;
    RecordHeader currentHeader() const { return RecordHeader(m_buffer, m_state.currentRecord); }
    void tickQuietly(int line, bool on);
    void offerTicked(Plan &plan);
    void lineChosen(Plan &plan, int entry, int line);
    void showOjip(Plan &plan);
    void chooseRecord(int line, const QString &text);
    DrawStep selection() const;
    DrawStep curves(DrawMode mode) const;
    void keepControl();
    void draw(const Plan &plan);
    // changed(), after dataChanged() of `roles` for the lines first .. last, if any.
    void publish(int firstLine = -1, int lastLine = -1, const QList<int> &roles = {});

    const MeasurementBuffer &m_buffer;
    RecordIndex &m_index;
    // The list's line texts, each made from the buffer when first asked for: the
    // buffer and the index stay as listed until the next list.
    mutable std::vector<QString> m_texts;
    std::vector<char> m_ticked;   // per line
    std::vector<int> m_offered;   // the line of each selector entry after the first
    uint32_t m_tickColourState = kTickColourSeed;  // the unseeded generator's state
    ViewState m_state;
};

} // namespace corvane
