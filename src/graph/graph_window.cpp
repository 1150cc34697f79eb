// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/graph_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>

#include "graph/graph_compare.h"
#include "graph/graph_follow.h"
#include "graph/graph_range.h"
#include "platform/translation.h"
#include "ui/list_escape.h"
#include "ui/text.h"
#include "ui/window_frame.h"

namespace kestrovin {

// The picture `Image1`: shows the plot bitmap unscaled; a left click moves the
// marker, a right click opens the pop-up menu.
class PlotArea final : public QWidget {
public:
    // Holds `plot` by reference, not by copy, so each repaint shows the owner's image as it is
    // now. The widget is fixed at kPlotWidth by kPlotHeight, so one pixel of the bitmap is one
    // pixel of the screen and a click's x is a plot column.
    PlotArea(TForm3& owner, const QImage& plot) : QWidget(&owner), owner_(owner), plot_(plot) {
        setFixedSize(kPlotWidth, kPlotHeight);
        // drawImage covers the whole widget, so Qt is told it need not erase the background before
        // each paint.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // A right press then emits customContextMenuRequested, which BuildPlot connects to the
        // pop-up menu; the release still reaches mouseReleaseEvent, and Image1MouseUp ignores any
        // button but the left.
        setContextMenuPolicy(Qt::CustomContextMenu);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, plot_);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The x position is cut to a whole column; ClickOffset turns it into a marker offset.
        owner_.Image1MouseUp(event->button(), static_cast<int>(event->position().x()));
    }

private:
    TForm3& owner_;
    const QImage& plot_;
};

namespace {

QFont BoldFont(int pixels) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

QString Text(const std::string& text) { return QString::fromStdString(text); }

void SetLabel(QLabel* label, const QString& text) {
    // Skipping an unchanged text avoids a relayout on every marker step, because FormRefresh and
    // TrackBar1Change set all value labels each time.
    if (label->text() == text) return;
    label->setText(text);
    // The label is resized to its text, since labels are placed at fixed points and not managed by
    // a layout.
    label->adjustSize();
}

QLabel* NewLabel(QWidget* parent, int x, int y, const QFont& font, const QString& text = QStringLiteral("0")) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->move(x, y);
    label->adjustSize();
    return label;
}

void SetTextColour(QWidget* widget, WindowsColour colour) {
    QPalette palette = widget->palette();
    const QColor rgb = QColor::fromRgb(RgbOf(colour));
    // All three roles are set because labels draw with WindowText, the lists' text uses Text, and
    // the tool buttons use ButtonText.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, rgb);
    widget->setPalette(palette);
}

}  // namespace

TForm3::TForm3(const FrameStore& store, Settings& settings, Dialogs& dialogs, LocaleFormat locale, QWidget* parent)
    : QWidget(parent), store_(store), settings_(settings), dialogs_(dialogs), locale_(std::move(locale)) {
    // The order of the Build steps matters: lists_ must exist before the Esc loop and ComboADD,
    // and PopupMenu1 from BuildPlot must exist before BuildCompareControls appends its entries.
    SetUpWindowFrame(this, 3);
    CloseOnEscape(this);
    const QFont small = BoldFont(11);
    const QFont labels = BoldFont(13);

    BuildSeriesRows(small, labels);
    BuildMarkerRow(small);
    BuildPlot();
    BuildScaleAndFrame(small, labels);
    BuildCompareControls(small);

    // Esc in an open list closes the list, not the window.
    for (QComboBox* list : lists_) KeepEscapeInOpenList(list);
    KeepEscapeInOpenList(ComboBox8);

    // FormCreate: lists ready with the stored colours; the window stays hidden.
    ComboADD();
    button_colours_ = settings_.col;
    ApplySeriesColours();

    // Single-shot with a 10 ms delay: each FollowNewest restarts the timer, so a burst of calls
    // gives one LiveFollow. It does nothing while the window is hidden.
    Timer5.setSingleShot(true);
    Timer5.setInterval(10);
    connect(&Timer5, &QTimer::timeout, this, [this] {
        if (isVisible()) LiveFollow();
    });
}

TForm3::~TForm3() = default;

int TForm3::window_start() const { return ScrollBar1->value(); }
int TForm3::marker_offset() const { return TrackBar1->value(); }
int TForm3::marker_max() const { return TrackBar1->maximum(); }
int TForm3::start_max() const { return ScrollBar1->maximum(); }
int TForm3::scroll_large_step() const { return ScrollBar1->pageStep(); }
QWidget* TForm3::picture() const { return Image1; }
QLabel* TForm3::scale_label(int n, int which) const {
    // `n` is the series 1..6 and `which` is 0 top, 1 middle, 2 bottom.
    return scale_labels_[static_cast<std::size_t>(n - 1)][static_cast<std::size_t>(which)];
}

// A list with nothing selected has index -1, which ParameterOfEntry maps to 0, the same as the
// empty entry; 0 means the series is off.
int TForm3::ParameterOf(int n) const { return ParameterOfEntry(lists_[static_cast<std::size_t>(n - 1)]->currentIndex()); }

void TForm3::SetTitle(int a) {
    std::string title = GraphTitle(a, length_);
    if (comparison_) title += ComparedTitleSuffix(comparison_->file_name, compare_shift());
    setWindowTitle(Text(title));
}

void TForm3::SetCurrentFrame(int k) {
    // The callback is skipped when k is already the store's current frame, so re-placing the
    // window on the frame it shows does not notify the owner again.
    if (move_to_frame && k != store_.current_frame()) move_to_frame(k);
}

void TForm3::CopyToPicture() { Image1->update(); }

void TForm3::ClearPlot() {
    SetTitle(ScrollBar1->value());
    kestrovin::ClearPlot(plot_, {settings_.fon, settings_.axes, settings_.marker});
    // -1 marks that no marker column is saved, so RestoreMarkerColumn does not paint an old column
    // back over the freshly cleared plot.
    kept_.x = -1;
    for (auto* label : value_labels_) SetLabel(label, QStringLiteral("0"));
    for (auto& three : scale_labels_)
        for (auto* label : three) SetLabel(label, QStringLiteral("0"));
}

void TForm3::DrawSeries(int a, int n) {
    // A curve needs at least two frames in the window; shorter windows leave the plot cleared.
    if (length_ < 2) return;
    const int parameter = ParameterOf(n);
    if (parameter == 0) return;
    const std::optional<SeriesScale> russian = ScaleOf(parameter, settings_.units);
    if (!russian) return;
    // The scale is computed in Russian and only translated for display, so the numbers match what
    // kestrovin-cli's graph lines give.
    const SeriesScale scale = ShownScale(*russian);
    const std::size_t i = static_cast<std::size_t>(n - 1);
    SetLabel(scale_labels_[i][0], Text(scale.top));
    SetLabel(scale_labels_[i][1], Text(scale.middle));
    SetLabel(scale_labels_[i][2], Text(scale.bottom));
    std::optional<std::vector<int>> rows = SeriesRows(parameter, store_, a, length_, settings_.units);
    DrawCurve(plot_, {button_colours_[i], std::move(*rows)});
}

void TForm3::ShowSeriesValue(int k, int n) {
    const int parameter = ParameterOf(n);
    // `k` is a 1-based frame number; a frame outside 1..frame_count leaves the label's last text
    // in place.
    if (parameter == 0 || k < 1 || k > store_.frame_count()) return;
    const std::optional<std::string> text = SeriesShownValueText(parameter, store_.frame(k), settings_.units,
                                                                 last_coolant_temperature_, locale_.decimal_separator);
    if (!text) return;
    if (comparison_) {
        ShowBothValues(n, parameter, k, *text);
        return;
    }
    QLabel* label = value_labels_[static_cast<std::size_t>(n - 1)];
    SetLabel(label, Text(*text));
    // Clears a tooltip that ShowBothValues may have left from a comparison that has since ended.
    if (!label->toolTip().isEmpty()) label->setToolTip({});
}

void TForm3::DrawMarker() {
    if (length_ < 2) return;
    // DrawMarkerLine records the new column in kept_, and TrackBar1Change reads kept_.x from it
    // afterwards.
    DrawMarkerLine(plot_, MarkerColumn(TrackBar1->value(), length_), settings_.marker, kept_);
}

void TForm3::FormRefresh(int a) {
    // The shift range is fitted first, so DrawCompared and the value labels use a shift that fits
    // both recordings.
    FitShiftRange();
    ClearPlot();
    // The compared recording is drawn before the series, so the main recording's curves lie over
    // it.
    DrawCompared(a);
    // The frame under the marker is the window start plus the marker offset; for example start 40
    // and offset 5 give frame 45.
    const int k = a + TrackBar1->value();
    for (int n = 1; n <= kSeriesCount; ++n) {
        const std::size_t i = static_cast<std::size_t>(n - 1);
        const bool on = ParameterOf(n) != 0;
        if (on) {
            DrawSeries(a, n);
            ShowSeriesValue(k, n);
        }
        // Labels of a series that is off are hidden, not cleared, so they show again when a
        // parameter is picked.
        for (QLabel* label : {scale_labels_[i][0], scale_labels_[i][1], scale_labels_[i][2], value_labels_[i]})
            label->setVisible(on);
    }
    DrawMarker();
    CopyToPicture();
    SetLabel(Label1, QString::number(k));
}

void TForm3::ScrollBar1Change() {
    FormRefresh(ScrollBar1->value());
    SetCurrentFrame(ScrollBar1->value() + TrackBar1->value());
}

void TForm3::ComboBox1Change() {
    // Selections are stored as soon as they change, including -1 for no selection; ChoicesAtClose
    // only converts that when the window closes.
    for (std::size_t i = 0; i < lists_.size(); ++i) settings_.Grafik[i] = lists_[i]->currentIndex();
    FormRefresh(ScrollBar1->value());
    SetCurrentFrame(ScrollBar1->value() + TrackBar1->value());
}

void TForm3::TrackBar1Change() {
    // The old column is saved before DrawMarker overwrites kept_, so that both the old and the new
    // column can be repainted.
    const int old_x = kept_.x;
    // The column under the old marker is painted back, so only the marker moves and the curves are
    // not redrawn.
    RestoreMarkerColumn(plot_, kept_);
    DrawMarker();
    const int k = ScrollBar1->value() + TrackBar1->value();
    SetCurrentFrame(k);
    for (int n = 1; n <= kSeriesCount; ++n) ShowSeriesValue(k, n);
    SetLabel(Label1, QString::number(k));
    // Only the two marker columns changed on the picture.
    for (int x : {old_x, kept_.x})
        if (x >= 0) Image1->update(x, 0, 1, kPlotHeight);
}

void TForm3::PlaceWindow(int start_max, int start, int marker_max, int marker) {
    {
        // While both are blocked, setting range and value raises no ScrollBar1Change or
        // TrackBar1Change, which would refresh and move the current frame halfway through the
        // change; one FormRefresh follows instead.
        const QSignalBlocker scroll(ScrollBar1);
        const QSignalBlocker track(TrackBar1);
        ScrollBar1->setRange(1, start_max);
        ScrollBar1->setValue(start);
        TrackBar1->setRange(0, marker_max);
        TrackBar1->setValue(marker);
        // A tick at every position while they stay two pixels apart; on longer
        // windows they would merge into a bar that costs a millisecond per repaint.
        TrackBar1->setTickInterval(std::max(1, (marker_max + 300) / 300));
    }
    SetTitle(start);
    FormRefresh(start);
}

void TForm3::ComboBox4Change() {
    const LengthEntry entry = ReadGraphLength(ComboBox8->currentText().toStdString());
    if (!entry.length) {
        {
            const DialogOwner owner(dialogs_, this);
            // The dialog owner is scoped to the error alone, so it is released before focus goes
            // back to the length field.
            dialogs_.Error(entry.error);
        }
        ComboBox8->setFocus(Qt::OtherFocusReason);  // back to the length to correct
        return;
    }
    const GraphRangeChange change = ChooseGraphLength(store_.current_frame(), store_.frame_count(), *entry.length);
    length_ = change.length;
    // The text is set only when it differs, e.g. when ChooseGraphLength changed the typed length.
    // setEditText does not emit textEdited, so this does not call ComboBox4Change again.
    if (ComboBox8->currentText() != QString::number(length_)) ComboBox8->setEditText(QString::number(length_));
    ScrollBar1->setPageStep(change.large_step);
    PlaceWindow(change.start_max, change.start, change.marker_max, change.marker);
    // PlaceWindow ran with the trackers blocked, so the new frame under the marker is reported
    // here.
    SetCurrentFrame(change.start + change.marker);
}

void TForm3::Button1Click() {
    // setValue emits valueChanged, so TrackBar1Change redraws the marker and updates the frame.
    if (TrackBar1->value() > 0) TrackBar1->setValue(TrackBar1->value() - 1);
}

void TForm3::Button2Click() {
    // The offset stays below length_, the number of frames in the window.
    if (TrackBar1->value() < length_ - 1) TrackBar1->setValue(TrackBar1->value() + 1);
}

void TForm3::Image1MouseUp(Qt::MouseButton button, int x) {
    if (button != Qt::LeftButton) return;
    // setValue emits nothing when the offset is unchanged, so clicking the marker's own column
    // does no work.
    TrackBar1->setValue(ClickOffset(x, length_));
}

void TForm3::Button3Click() {
    // Deletion is left to the owner's callback; without one the button does nothing.
    if (delete_current_frame) delete_current_frame();
}

void TForm3::ApplySeriesColours() {
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        const WindowsColour colour = button_colours_[i];
        SetTextColour(colour_buttons_[i], colour);
        for (QWidget* widget : {static_cast<QWidget*>(lists_[i]), static_cast<QWidget*>(value_labels_[i]),
                                static_cast<QWidget*>(scale_labels_[i][0]), static_cast<QWidget*>(scale_labels_[i][1]),
                                static_cast<QWidget*>(scale_labels_[i][2])})
            SetTextColour(widget, colour);
    }
}

void TForm3::SpeedButtonClick(int n) {
    const std::size_t i = static_cast<std::size_t>(n - 1);
    const DialogOwner owner(dialogs_, this);
    // The dialog opens on the colour picked last in this window; a cancelled dialog leaves the
    // series colour as it was.
    if (const std::optional<WindowsColour> chosen = dialogs_.ChooseColour(last_chosen_colour_)) {
        last_chosen_colour_ = *chosen;
        button_colours_[i] = *chosen;
    }
    // The button's colour is written to settings_.col even on cancel; unlike ChooseColour, no
    // save_settings call follows.
    settings_.col[i] = button_colours_[i];
    ApplySeriesColours();
    FormRefresh(ScrollBar1->value());
}

void TForm3::ChooseColour(WindowsColour& colour) {
    const DialogOwner owner(dialogs_, this);
    const std::optional<WindowsColour> chosen = dialogs_.ChooseColour(last_chosen_colour_);
    // A cancelled dialog changes nothing, and neither saves nor redraws.
    if (!chosen) return;
    last_chosen_colour_ = *chosen;
    colour = *chosen;
    // The colour is written through the reference straight into settings_, then saved by the
    // owner's callback if one is set.
    if (save_settings) save_settings();
    FormRefresh(ScrollBar1->value());
}

void TForm3::N1Click() { ChooseColour(settings_.fon); }
void TForm3::N2Click() { ChooseColour(settings_.axes); }
void TForm3::N3Click() { ChooseColour(settings_.marker); }

void TForm3::N4Click() {
    // The standard colours from graph_series.h: white background, black frame, grid and marker.
    settings_.fon = kStandardBackground;
    settings_.axes = kStandardAxes;
    settings_.marker = kStandardMarker;
    if (save_settings) save_settings();
    FormRefresh(ScrollBar1->value());
}

void TForm3::ComboADD() {
    // Selections are taken by index before clear() drops them, and the entries keep their order,
    // so each index picks the same parameter afterwards.
    std::array<int, kSeriesCount> selected{};
    for (std::size_t i = 0; i < lists_.size(); ++i) selected[i] = lists_[i]->currentIndex();
    QStringList entries;
    // The names as the main window has them, in the language set; the empty entry stays empty.
    for (const std::string& entry : SeriesListEntries(settings_.units))
        entries << (entry.empty() ? QString() : Text(Tr("Parameters", entry.c_str())));
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        // Blocked so that clearing and refilling the list raises no change signal for the
        // handlers.
        const QSignalBlocker block(lists_[i]);
        lists_[i]->clear();
        lists_[i]->addItems(entries);
        lists_[i]->setCurrentIndex(selected[i]);
    }
}

void TForm3::RefreshSeriesLists() {
    std::array<int, kSeriesCount> selected{};
    for (std::size_t i = 0; i < lists_.size(); ++i) selected[i] = lists_[i]->currentIndex();
    ComboADD();
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        const QSignalBlocker block(lists_[i]);
        lists_[i]->setCurrentIndex(selected[i]);
    }
    // Redraws with the new captions and scales after a unit change, and stores the selections
    // again.
    ComboBox1Change();
}

void TForm3::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only a show asked for by the program, such as show() in Reopen, runs FormShow. A spontaneous
    // show from the window system, such as restoring from minimized, keeps the window as it was.
    if (!event->spontaneous()) FormShow();
}

void TForm3::FormShow() {
    const int m = store_.frame_count();
    const int k = store_.current_frame();
    button_colours_ = settings_.col;
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        const QSignalBlocker block(lists_[i]);
        // A stored choice that is no entry gives -1, no selection, and so that series is off.
        lists_[i]->setCurrentIndex(SelectionOfChoice(settings_.Grafik[i]));
    }
    ApplySeriesColours();
    // Each show starts with the window spanning the whole recording.
    length_ = m;
    {
        const QSignalBlocker block(ComboBox8);
        ComboBox8->clear();
        for (const std::string& entry : LengthListAtShow(m)) ComboBox8->addItem(Text(entry));
        ComboBox8->setEditText(QString::number(m));
    }
    // With 500 frames and frame 120 current, start is fixed at 1, the marker runs 0..499 and sits
    // at 119, which is frame 120.
    PlaceWindow(1, 1, m - 1, k - 1);
}

void TForm3::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

void TForm3::FormClose() {
    std::array<int, kSeriesCount> selected{};
    for (std::size_t i = 0; i < lists_.size(); ++i) selected[i] = lists_[i]->currentIndex();
    // ChoicesAtClose replaces any unselected list with that series' default.
    settings_.Grafik = ChoicesAtClose(selected);
}

void TForm3::FollowNewest() { Timer5.start(); }

void TForm3::KeepOnFrame(int p) {
    const GraphRange range = KeepFrameInGraph(p, ScrollBar1->value(), TrackBar1->maximum());
    // Nothing is redrawn when the frame is already in view under the marker.
    if (range.start == ScrollBar1->value() && range.marker == TrackBar1->value()) return;
    // The current frame stays where it was moved to: start and marker are set
    // together, so no handler puts it on the new start plus the old marker offset.
    if (range.start != ScrollBar1->value()) {
        PlaceWindow(ScrollBar1->maximum(), range.start, TrackBar1->maximum(), range.marker);
        return;
    }
    {
        const QSignalBlocker track(TrackBar1);
        // The value is set blocked and the handler is then called once directly, so it runs with
        // start and marker already final.
        TrackBar1->setValue(range.marker);
    }
    TrackBar1Change();
}

void TForm3::LiveFollow() {
    // The whole placement comes from the current frame alone: length, window start and marker.
    const GraphFollow follow = ComputeGraphFollow(store_.current_frame());
    length_ = follow.length;
    // Only replaces the text when the length changed, as ComboBox4Change does.
    if (ComboBox8->currentText() != QString::number(length_)) ComboBox8->setEditText(QString::number(length_));
    PlaceWindow(follow.start_max, follow.start, follow.marker_max, follow.marker);
}

bool TForm3::StepPlayback() {
    // Playback moves the marker one frame right until it reaches the slider's end, and then
    // scrolls the window by one. Past the last start the scroll bar clamps the value and nothing
    // moves.
    if (TrackBar1->value() < TrackBar1->maximum())
        TrackBar1->setValue(TrackBar1->value() + 1);
    else
        ScrollBar1->setValue(ScrollBar1->value() + 1);
    return true;
}

void TForm3::FramesDeleted(int old_count, int frame_count) {
    QString text = ComboBox8->currentText();
    // A window that spanned the whole recording follows the new count; any other typed length is
    // kept as it was.
    if (text == QString::number(old_count)) text = QString::number(frame_count);
    {
        const QSignalBlocker block(ComboBox8);
        ComboBox8->clear();
        for (const std::string& entry : GraphLengthChoices(frame_count)) ComboBox8->addItem(Text(entry));
        ComboBox8->setEditText(text);
    }
    // Reads the length again and re-places the window within the shorter recording.
    ComboBox4Change();
}

void TForm3::EnableIdleControls(bool idle) {
    for (QWidget* control :
         std::initializer_list<QWidget*>{ComboBox8, TrackBar1, ScrollBar1, Button1, Button2, Button3, Button4})
        control->setEnabled(idle);
    // N5 is the "compare with a recording" menu entry, which goes with Button4.
    N5->setEnabled(idle);
}

void TForm3::Reopen() {
    close();
    // Closing stores the list choices through FormClose; showing again runs FormShow, which
    // rebuilds the length list and placement.
    show();
}


// Comparing with a second recording.

void TForm3::ShowIdle(bool idle) {
    // Leaving the idle state also ends any comparison.
    if (!idle) EndComparison();
    EnableIdleControls(idle);
}

int TForm3::compare_shift() const { return SpinBox1->value(); }

void TForm3::StartComparison(const std::string& file_name, std::vector<StoredFrame> frames) {
    // comparison_ must be set before FitShiftRange, which returns early without it.
    comparison_ = Comparison{file_name, std::move(frames)};
    {
        const QSignalBlocker block(SpinBox1);
        FitShiftRange();
        // Blocked so the reset to 0 does not trigger a refresh of its own; the single FormRefresh
        // below draws everything.
        SpinBox1->setValue(0);
    }
    SpinBox1->show();
    N6->setEnabled(true);
    FormRefresh(ScrollBar1->value());
}

void TForm3::EndComparison() {
    // Returns early when no comparison is open, so ShowIdle(false) does not redraw.
    if (!comparison_) return;
    comparison_.reset();
    SpinBox1->hide();
    N6->setEnabled(false);
    FormRefresh(ScrollBar1->value());
}

void TForm3::ShiftChange() {
    if (comparison_) FormRefresh(ScrollBar1->value());
}

void TForm3::FitShiftRange() {
    if (!comparison_) return;
    const ShiftRange range = ShiftRangeOf(store_.frame_count(), static_cast<int>(comparison_->frames.size()));
    // The range is left alone when it is unchanged; when it does change, setRange may clamp the
    // value, and the blocker keeps that from calling ShiftChange inside FormRefresh.
    if (SpinBox1->minimum() == range.lowest && SpinBox1->maximum() == range.highest) return;
    const QSignalBlocker block(SpinBox1);
    SpinBox1->setRange(range.lowest, range.highest);
}

void TForm3::DrawCompared(int a) {
    if (!comparison_ || length_ < 2) return;
    for (int n = 1; n <= kSeriesCount; ++n) {
        const int parameter = ParameterOf(n);
        if (parameter == 0) continue;
        std::optional<std::vector<std::optional<int>>> rows =
            ComparedRows(parameter, comparison_->frames, a, length_, compare_shift(), settings_.units);
        // Each row is optional, so frames that have no paired frame in the other recording leave
        // gaps in its curve.
        if (rows) DrawComparedCurve(plot_, {button_colours_[static_cast<std::size_t>(n - 1)], std::move(*rows)});
    }
}

void TForm3::ShowBothValues(int n, int parameter, int k, const std::string& first) {
    const std::string& separator = locale_.decimal_separator;
    std::optional<std::string> other;
    // PairedFrame gives a 1-based frame of the other recording, or none when the shift puts k
    // outside it.
    if (const std::optional<int> paired = PairedFrame(k, compare_shift(), static_cast<int>(comparison_->frames.size())))
        other = ComparedValueText(parameter, comparison_->frames[static_cast<std::size_t>(*paired - 1)], settings_.units,
                                  separator);
    QLabel* label = value_labels_[static_cast<std::size_t>(n - 1)];
    const QString whole = Text(CombinedValueText(first, other, separator));
    // Up to the next control on the right: series 4's colour button, or the window's edge.
    const int room = (n <= 3 ? colour_buttons_[3]->x() : width()) - label->x();
    const bool fits = QFontMetrics(label->font()).horizontalAdvance(whole) <= room;
    SetLabel(label, fits ? whole : Text(CombinedNumbersText(first, other, separator)));
    // When the full text does not fit, the label shows only the numbers and the full text moves to
    // the tooltip; a text that fits clears any old tooltip.
    label->setToolTip(fits ? QString() : whole);
}

// The button and the two menu entries of the comparison, and its shift, in the
// free room left of the plot under the top scale labels.
void TForm3::BuildCompareControls(const QFont& small) {
    const QString compare = Q(Tr("Graph", "Сравнить с записью…"));
    const auto ask = [this] {
        // Opening the second recording is left to the owner's callback, for both the button and
        // the menu entry.
        if (compare_with) compare_with();
    };
    Button4 = new QPushButton(Q(Tr("Graph", "Сравн.")), this);
    Button4->setFont(small);
    Button4->setToolTip(compare);
    Button4->setGeometry(4, 200, 57, 17);
    connect(Button4, &QPushButton::clicked, this, ask);
    SpinBox1 = new QSpinBox(this);
    SpinBox1->setFont(small);
    SpinBox1->setGeometry(4, 220, 57, 17);
    SpinBox1->setToolTip(Q(Tr("Graph", "Сдвиг сравниваемой записи в кадрах: больше нуля — она начинается позже")));
    // The shift spin box is shown only while a comparison is open.
    SpinBox1->hide();
    connect(SpinBox1, &QSpinBox::valueChanged, this, &TForm3::ShiftChange);
    PopupMenu1->addSeparator();
    N5 = PopupMenu1->addAction(compare);
    connect(N5, &QAction::triggered, this, ask);
    N6 = PopupMenu1->addAction(Q(Tr("Graph", "Убрать сравнение")));
    // "Remove comparison" starts disabled; StartComparison and EndComparison switch it.
    N6->setEnabled(false);
    connect(N6, &QAction::triggered, this, &TForm3::EndComparison);
}


// The constructor's steps, in the order the controls are made.

// The six series: colour button, parameter list, value and the three scale labels.
void TForm3::BuildSeriesRows(const QFont& small, const QFont& labels) {
    for (int n = 1; n <= kSeriesCount; ++n) {
        const std::size_t i = static_cast<std::size_t>(n - 1);
        const int left = n <= 3 ? 0 : 360;
        // Series 1 to 3 form the left column and 4 to 6 the right column at +360 pixels, with rows
        // 24 pixels apart; for example series 5 gets left 360 and top 28.
        const int top = 4 + 24 * ((n - 1) % 3);
        auto* button = new QToolButton(this);
        button->setText(Q(Tr("Graph", "Цв")));
        button->setFont(small);
        button->setGeometry(4 + left, top, 25, 17);
        connect(button, &QToolButton::clicked, this, [this, n] { SpeedButtonClick(n); });
        colour_buttons_[i] = button;
        auto* list = new QComboBox(this);
        list->setFont(small);
        list->move(32 + left, top);
        list->setFixedWidth(209);
        // `activated` fires only on the user's choice, not on setCurrentIndex, so filling and
        // selecting from code does not call ComboBox1Change.
        connect(list, &QComboBox::activated, this, [this] { ComboBox1Change(); });
        lists_[i] = list;
        value_labels_[i] = NewLabel(this, n <= 3 ? 248 : 608, top + 4, labels);
        // Each series' top, middle and bottom labels are stacked 13 pixels apart per series, at
        // the left above, the right beside and the left below the plot.
        scale_labels_[i][0] = NewLabel(this, 8, 104 + 13 * (n - 1), labels);
        scale_labels_[i][1] = NewLabel(this, 672, 168 + 13 * (n - 1), labels);
        scale_labels_[i][2] = NewLabel(this, 8, 240 + 13 * (n - 1), labels);
    }
}

// The marker's slider between "-1" and "+1".
void TForm3::BuildMarkerRow(const QFont& small) {
    QPalette blue;
    blue.setColor(QPalette::ButtonText, Qt::blue);
    Button1 = new QPushButton(QStringLiteral("-1"), this);
    Button1->setFont(small);
    Button1->setPalette(blue);
    Button1->setGeometry(32, 80, 17, 17);
    connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
    TrackBar1 = new QSlider(Qt::Horizontal, this);
    TrackBar1->setGeometry(52, 80, 624, 25);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    TrackBar1->setTickInterval(1);
    // The range stays 0..0 until PlaceWindow sets the real one when the window is shown.
    TrackBar1->setRange(0, 0);
    connect(TrackBar1, &QSlider::valueChanged, this, &TForm3::TrackBar1Change);
    Button2 = new QPushButton(QStringLiteral("+1"), this);
    Button2->setFont(small);
    Button2->setPalette(blue);
    Button2->setGeometry(680, 80, 17, 17);
    connect(Button2, &QPushButton::clicked, this, &TForm3::Button2Click);
}

// The plot and its menu of colours.
void TForm3::BuildPlot() {
    // plot_ must exist before PlotArea takes a reference to it.
    plot_ = NewPlotImage();
    kestrovin::ClearPlot(plot_, {settings_.fon, settings_.axes, settings_.marker});
    Image1 = new PlotArea(*this, plot_);
    Image1->move(64, 112);
    PopupMenu1 = new QMenu(this);
    connect(PopupMenu1->addAction(Q(Tr("Graph", "Цвет фона"))), &QAction::triggered, this, &TForm3::N1Click);
    connect(PopupMenu1->addAction(Q(Tr("Graph", "Цвет осей"))), &QAction::triggered, this, &TForm3::N2Click);
    connect(PopupMenu1->addAction(Q(Tr("Graph", "Цвет маркера"))), &QAction::triggered, this, &TForm3::N3Click);
    PopupMenu1->addSeparator();
    connect(PopupMenu1->addAction(Q(Tr("Graph", "Вернуть стандартные цвета"))), &QAction::triggered, this,
            &TForm3::N4Click);
    connect(Image1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Image1->mapToGlobal(at)); });
}

// The scale, the current frame with "Удал.кадр", and the window's position in the recording.
void TForm3::BuildScaleAndFrame(const QFont& small, const QFont& labels) {
    NewLabel(this, 672, 106, small, Q(Tr("Graph", "Масштаб")));
    ComboBox8 = new QComboBox(this);
    ComboBox8->setEditable(true);
    // With NoInsert, typed lengths never become entries of the list.
    ComboBox8->setInsertPolicy(QComboBox::NoInsert);
    ComboBox8->setFont(labels);
    ComboBox8->move(672, 126);
    ComboBox8->setFixedWidth(73);
    connect(ComboBox8, &QComboBox::textActivated, this, [this] { ComboBox4Change(); });
    // textEdited fires only on user typing, so each keystroke re-reads the length and the window
    // follows it at once.
    connect(ComboBox8->lineEdit(), &QLineEdit::textEdited, this, [this] { ComboBox4Change(); });
    NewLabel(this, 680, 260, labels, Q(Tr("Graph", "Кадр")));
    Label1 = NewLabel(this, 680, 276, BoldFont(16));
    Button3 = new QPushButton(Q(Tr("Graph", "Удал.кадр")), this);
    Button3->setFont(small);
    Button3->setGeometry(672, 304, 73, 33);
    connect(Button3, &QPushButton::clicked, this, &TForm3::Button3Click);
    ScrollBar1 = new QScrollBar(Qt::Horizontal, this);
    // The scroll bar's value is the 1-based first frame of the window, and its width matches the
    // plot's 601 columns.
    ScrollBar1->setGeometry(64, 320, 601, 17);
    ScrollBar1->setRange(1, 1);
    ScrollBar1->setPageStep(20);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TForm3::ScrollBar1Change);
}

}  // namespace kestrovin
