// SPDX-License-Identifier: GPL-3.0-or-later
// The graph window on its own, over a recording the test builds.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QAction>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <filesystem>
#include <set>
#include <sstream>

#include "capture/frame_encoder.h"
#include "cli/cli_commands.h"
#include "files/record_file.h"
#include "platform/atomic_file.h"
#include "graph/graph_range.h"
#include "graph/graph_window.h"
#include "support/scripted_dialogs.h"
#include "support/temp_path.h"

namespace kestrovin {

// Drives the graph window TForm3 through Qt Test over recordings built in memory. It checks the
// title, marker, range, labels, plot pixels, colour settings and comparison with a second
// recording. The fixture owns the frame store, settings and scripted dialogs the window is built
// over. Tests change store_ or settings_ directly and then call the window's handlers. init stands
// in for the main window: move_to_frame logs each requested frame in moves_ and hands it back
// through KeepOnFrame, and save_settings only counts calls. Plots are compared as images, so
// identical drawing means identical pixels.
class GraphWindowTest : public QObject {
    Q_OBJECT

private:
    FrameStore store_;
    Settings settings_;
    testing::ScriptedDialogs dialogs_;
    // Rebuilt in init and destroyed in cleanup, so no window state carries from one test to the
    // next.
    std::unique_ptr<TForm3> graph_;
    std::vector<int> moves_;  // frames the window asked the main window to show
    // Counts save_settings calls, which lets tests tell actions that save at once from those that
    // wait.
    int saves_ = 0;

    // Frames 1..count with every analogue byte changing, current frame `current`.
    void Record(int count, int current) {
        // Each analogue byte grows at its own rate, so neighbouring frames differ in every series.
        // For example, frame 120's engine-speed byte is 120 × 7 % 256 = 72. The byte after the ten
        // analogue bytes alternates between 0xFF and 0 with frame parity.
        for (int k = 1; k <= count; ++k) {
            const auto b = [k](int factor) { return static_cast<std::uint8_t>((k * factor) % 256); };
            store_.StoreFrame(k, MakeFrame({b(1), b(3), b(5), b(7), b(11), b(13), b(17), b(19), b(23), b(29),
                                            static_cast<std::uint8_t>(k % 2 ? 0xFF : 0), 0}),
                              0);
        }
        store_.SetFrameCount(count);
        store_.SetCurrentFrame(current);
    }

    void ChooseLength(const QString& text) {
        graph_->length_list()->setEditText(text);
        // Runs the window's length-change handler on the text just typed, as a user's entry would.
        graph_->ComboBox4Change();
    }

    // The pixels of two plots that differ, as columns.
    static std::set<int> DifferingColumns(const QImage& a, const QImage& b) {
        // Both images must be the same size. A column is collected if any of its rows differs.
        std::set<int> columns;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y)) columns.insert(x);
        return columns;
    }

    // `count` frames whose flag 12.0 is set and whose engine speed byte is 60 (1500 об/м).
    static std::vector<StoredFrame> OtherRecording(int count) {
        std::vector<StoredFrame> frames(static_cast<std::size_t>(count));
        for (StoredFrame& frame : frames) {
            frame.flags12[0] = 1;
            frame.analogue[3] = 60;
        }
        return frames;
    }

    // Series 1 on list entry `entry`, the others off.
    void OnlySeries(int entry) {
        settings_.Grafik = {entry, kEmptySeriesEntry, kEmptySeriesEntry, kEmptySeriesEntry, kEmptySeriesEntry,
                            kEmptySeriesEntry};
        settings_.col[0] = 255;  // red
    }

    // Columns of row y that differ between two plots.
    static std::vector<int> ChangedInRow(const QImage& a, const QImage& b, int y) {
        std::vector<int> columns;
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) columns.push_back(x);
        return columns;
    }

private slots:
    void init() {
        // A fresh store, settings and dialog script for each test. The window is built last, over
        // them.
        store_.ZeroAll();
        settings_ = Settings{};
        dialogs_.shown.clear();
        moves_.clear();
        saves_ = 0;
        graph_ = std::make_unique<TForm3>(store_, settings_, dialogs_, LocaleFormat{",", "H:mm:ss"});
        // The main window's part: its scroll bar moves, then the graph follows while idle.
        graph_->move_to_frame = [this](int k) {
            moves_.push_back(k);
            store_.SetCurrentFrame(k);
            // Calling KeepOnFrame inside the callback lets a test see the window settle on the
            // frame it asked for, as it would after the main window's scroll bar moved.
            graph_->KeepOnFrame(k);
        };
        graph_->save_settings = [this] { ++saves_; };
    }
    // Resetting here means the old window is gone before the next init clears the store and
    // settings it was built over.
    void cleanup() { graph_.reset(); }

    void OpensOnTheCurrentFrame() {
        Record(300, 120);
        // The title gains its frame range only once the window is shown.
        QCOMPARE(graph_->windowTitle(), QStringLiteral("Графики"));
        graph_->show();
        QCOMPARE(graph_->windowTitle(), QStringLiteral("Графики  с 1 по 300 кадр"));
        // With the whole recording in view from frame 1, frame 120 is offset 119.
        QCOMPARE(graph_->marker_offset(), 119);
        QCOMPARE(graph_->marker_frame_label()->text(), QStringLiteral("120"));
        QCOMPARE(store_.current_frame(), 120);
        QVERIFY(moves_.empty());
        QStringList lengths;
        for (int i = 0; i < graph_->length_list()->count(); ++i) lengths << graph_->length_list()->itemText(i);
        QCOMPARE(lengths, (QStringList{"5", "10", "20", "50", "100", "200", "300"}));
        QCOMPARE(graph_->length_list()->currentText(), QStringLiteral("300"));
        // Default series: engine speed first, its scale and value at frame 120 (byte 840 % 256 = 72).
        QCOMPARE(graph_->scale_label(1, 0)->text(), QStringLiteral("10000"));
        // 72 × 25 = 1800, the same factor that turns byte 255 into 6375 об/м in the series test.
        QCOMPARE(graph_->value_label(1)->text(), QStringLiteral("1800 об/м"));
        // Standard colours: white background, black frame.
        QCOMPARE(graph_->plot().pixel(300, 5), qRgb(255, 255, 255));
        QCOMPARE(graph_->plot().pixel(0, 5), qRgb(0, 0, 0));
    }

    void ChoosingALengthCentresTheCurrentFrame() {
        Record(300, 120);
        graph_->show();
        ChooseLength("50");
        // Same numbers as ChooseGraphLength gives: start 120 − 25 = 95, marker 25, start_max 251,
        // large step 10.
        QCOMPARE(graph_->window_start(), 95);
        QCOMPARE(graph_->marker_offset(), 25);
        QCOMPARE(graph_->start_max(), 251);
        QCOMPARE(graph_->scroll_large_step(), 10);
        QCOMPARE(graph_->windowTitle(), QStringLiteral("Графики  с 95 по 144 кадр"));
        QCOMPARE(store_.current_frame(), 120);
        // A length beyond the recording is clamped to 300 and shows no error dialog.
        ChooseLength("5000");
        QCOMPARE(graph_->window_length(), 300);
        QCOMPARE(graph_->length_list()->currentText(), QStringLiteral("300"));
        QVERIFY(dialogs_.shown.empty());
    }

    void ALengthBelowOneOrNoNumberChangesNothing() {
        Record(300, 120);
        graph_->show();
        ChooseLength("50");
        const QImage before = graph_->plot();
        // Two of these texts fail the at-least-1 rule and two fail as numbers. Each shows an error
        // and leaves the range, marker and plot unchanged.
        for (const char* text : {"0", "-7", "", "abc"}) {
            ChooseLength(QString::fromUtf8(text));
            QCOMPARE(graph_->window_length(), 50);
            QCOMPARE(graph_->window_start(), 95);
            QCOMPARE(graph_->marker_offset(), 25);
            QCOMPARE(graph_->plot(), before);
        }
        QCOMPARE(dialogs_.shown.size(), std::size_t{4});
        QCOMPARE(dialogs_.shown[0].kind, std::string("error"));
        QVERIFY(dialogs_.shown[0].text.find("меньше 1") != std::string::npos);
        QCOMPARE(dialogs_.shown[3].text, std::string("'abc' is not a valid integer value"));
        QCOMPARE(store_.current_frame(), 120);
    }

    void AMarkerMoveRepaintsOnlyTheMarkerColumns() {
        Record(300, 120);
        graph_->show();
        ChooseLength("50");
        const QImage before = graph_->plot();
        // Steps the marker one frame right, and the window asks the main window to show frame 121.
        graph_->Button2Click();
        QCOMPARE(graph_->marker_offset(), 26);
        QCOMPARE(store_.current_frame(), 121);
        QCOMPARE(graph_->marker_frame_label()->text(), QStringLiteral("121"));
        const QImage moved = graph_->plot();
        // Only the old and new marker columns change: 25 × 600 / 49 ≈ 306.1 gives column 306, and
        // 26 gives about 318.4, so column 318.
        QCOMPARE(DifferingColumns(before, moved), (std::set<int>{MarkerColumn(25, 50), MarkerColumn(26, 50)}));
        // Every series pixel is what a full redraw gives.
        graph_->FormRefresh(graph_->window_start());
        QCOMPARE(graph_->plot(), moved);
        // Clicks: column 300 of 50 frames is offset 24 (24.5 to even); the right button moves nothing.
        graph_->Image1MouseUp(Qt::RightButton, 0);
        QCOMPARE(graph_->marker_offset(), 26);
        graph_->Image1MouseUp(Qt::LeftButton, 300);
        QCOMPARE(graph_->marker_offset(), 24);
        // Offset 24 of a window starting at 95 is frame 119.
        QCOMPARE(store_.current_frame(), 95 + 24);
    }

    void PlaybackMovesTheMarkerThenTheWindow() {
        Record(300, 120);
        graph_->show();
        ChooseLength("50");
        // The marker walks from offset 25 to the right end, 49, in 24 steps, and the window does
        // not move.
        for (int step = 1; step <= 24; ++step) graph_->StepPlayback();
        QCOMPARE(graph_->marker_offset(), 49);
        QCOMPARE(graph_->window_start(), 95);
        QCOMPARE(store_.current_frame(), 144);
        // Once the marker is at the end, the window itself scrolls by one frame and the marker
        // stays put.
        graph_->StepPlayback();
        QCOMPARE(graph_->marker_offset(), 49);
        QCOMPARE(graph_->window_start(), 96);
        QCOMPARE(store_.current_frame(), 145);
    }

    void TheCurrentFrameStaysWhereTheUserPutIt() {
        Record(300, 120);
        graph_->show();
        ChooseLength("50");
        moves_.clear();
        // The main window's scroll bar moves to 200, outside frames 95..144.
        store_.SetCurrentFrame(200);
        graph_->KeepOnFrame(200);
        // The window moves only as far as needed: 200 − 49 = 151 puts frame 200 on the last offset
        // instead of centring it.
        QCOMPARE(graph_->window_start(), 151);
        QCOMPARE(graph_->marker_offset(), 49);
        QCOMPARE(store_.current_frame(), 200);
        QVERIFY2(moves_.empty(), "the window never moved the current frame elsewhere");
        store_.SetCurrentFrame(10);
        // A frame before the window becomes its first frame, on offset 0.
        graph_->KeepOnFrame(10);
        QCOMPARE(graph_->window_start(), 10);
        QCOMPARE(graph_->marker_offset(), 0);
        QCOMPARE(store_.current_frame(), 10);
        QVERIFY(moves_.empty());
    }

    void LiveFollowShowsTheNewestFrames() {
        Record(30, 30);
        graph_->show();
        // With only 30 frames the whole recording is shown, and the length list shows 30.
        graph_->LiveFollow();
        QCOMPARE(graph_->window_start(), 1);
        QCOMPARE(graph_->marker_offset(), 29);
        QCOMPARE(graph_->length_list()->currentText(), QStringLiteral("30"));
        Record(120, 120);
        // At 120 frames following switches to the newest 50, starting at 120 − 49 = 71.
        graph_->LiveFollow();
        QCOMPARE(graph_->window_start(), 71);
        QCOMPARE(graph_->marker_offset(), 49);
        QCOMPARE(graph_->window_length(), 50);
        QCOMPARE(graph_->windowTitle(), QStringLiteral("Графики  с 71 по 120 кадр"));
        QVERIFY(moves_.empty());
        // Passing false disables the delete button and the scroll bar, among other controls.
        graph_->EnableIdleControls(false);
        QVERIFY(!graph_->delete_button()->isEnabled());
        QVERIFY(!graph_->scroll_bar()->isEnabled());
    }

    void ColoursAndSeries() {
        Record(50, 10);
        graph_->show();
        // "Вернуть стандартные цвета" saves at once; a series colour waits for the next save.
        settings_.fon = 0;
        // Restoring the standard colours sets the background to white, 16777215, and saves at
        // once.
        graph_->N4Click();
        QCOMPARE(settings_.fon, WindowsColour{16777215});
        QCOMPARE(saves_, 1);
        dialogs_.colour_answers = {WindowsColour{255}};
        // The scripted dialog answers 255 for series 2. The colour lands in col[1] without a save.
        graph_->SpeedButtonClick(2);
        QCOMPARE(settings_.col[1], WindowsColour{255});
        QCOMPARE(saves_, 1);
        dialogs_.colour_answers = {std::nullopt};
        // A cancelled dialog, nullopt, leaves the background colour as it was.
        graph_->N1Click();
        QCOMPARE(settings_.fon, WindowsColour{16777215});
        QCOMPARE(saves_, 1);
        // The empty entry switches series 1 off: no labels; closing stores the choices.
        graph_->series_list(1)->setCurrentIndex(kEmptySeriesEntry);
        graph_->ComboBox1Change();
        QVERIFY(!graph_->value_label(1)->isVisible());
        QVERIFY(graph_->value_label(2)->isVisible());
        // Index −1 leaves series 3 unset, so closing fills in its default of 1.
        graph_->series_list(3)->setCurrentIndex(-1);
        graph_->activateWindow();
        // The window is made active before the key click so that the Escape reaches the length
        // edit and closes the window.
        QVERIFY(QTest::qWaitForWindowActive(graph_.get()));
        graph_->length_list()->lineEdit()->setFocus();
        QTest::keyClick(graph_->length_list()->lineEdit(), Qt::Key_Escape);
        QVERIFY(!graph_->isVisible());
        // Series 1 stores the empty entry, 22, and series 3 gets its default of 1. The others keep
        // what they had.
        QCOMPARE(settings_.Grafik, (std::array<int, 6>{22, 0, 1, 4, 2, 8}));
        // Shown again: the choices come back and the marker sits on the current frame.
        store_.SetCurrentFrame(33);
        graph_->show();
        QCOMPARE(graph_->series_list(1)->currentIndex(), kEmptySeriesEntry);
        // The recording has 50 frames and is shown from frame 1, so frame 33 is offset 32.
        QCOMPARE(graph_->marker_offset(), 32);
    }

    void ComparingDrawsTheOtherRecordingWhereTheShiftPutsIt() {
        OnlySeries(15);  // flag 12.0: the recording's curve on row 198, the other's on row 2
        Record(300, 120);
        graph_->show();
        ChooseLength("50");  // frames 95..144, marker on 120
        const QImage plain = graph_->plot();
        const QString plain_title = graph_->windowTitle();
        QVERIFY(!graph_->shift_box()->isVisible());
        QVERIFY(!graph_->end_compare_entry()->isEnabled());
        graph_->StartComparison("other.kvr", OtherRecording(20));
        QVERIFY(graph_->shift_box()->isVisible());
        QVERIFY(graph_->end_compare_entry()->isEnabled());
        QCOMPARE(graph_->shift_box()->minimum(), -20);
        // The shift range runs from minus the other recording's 20 frames up to this recording's
        // 300.
        QCOMPARE(graph_->shift_box()->maximum(), 300);
        // Shift 0: its 20 frames lie on frames 1..20, before the window.
        QCOMPARE(graph_->plot(), plain);
        // After the slash comes the other recording's value for marker frame minus shift, or a
        // dash when there is none. Here that is frame 120 − 0 = 120, beyond its 20 frames.
        QCOMPARE(graph_->value_label(1)->text(), QStringLiteral("Откл. / —"));
        QCOMPARE(graph_->windowTitle(), plain_title + QStringLiteral("  —  сравнение с other.kvr, сдвиг 0"));
        // Shift 100: frames 101..120, columns 74..307 of the window, dashed on row 2.
        graph_->shift_box()->setValue(100);
        QCOMPARE(graph_->value_label(1)->text(), QStringLiteral("Откл. / Вкл."));
        QCOMPARE(graph_->windowTitle(), plain_title + QStringLiteral("  —  сравнение с other.kvr, сдвиг 100"));
        std::vector<int> lit = ChangedInRow(plain, graph_->plot(), 2);
        QVERIFY(!lit.empty());
        // Offsets 6 to 25 hold frames 101 to 120: the first column is ⌈6 × 600 / 49⌉ = 74 and the
        // last is ⌈25 × 600 / 49⌉ = 307.
        QCOMPARE(lit.front(), PointColumn(6, 50));
        QCOMPARE(lit.back(), PointColumn(25, 50));
        // Row 198, where this recording's curve lies, is unchanged.
        QCOMPARE(ChangedInRow(plain, graph_->plot(), 198), std::vector<int>{});
        // Shift 130: frames 131..150, from column 441 to the right edge.
        graph_->shift_box()->setValue(130);
        lit = ChangedInRow(plain, graph_->plot(), 2);
        QVERIFY(!lit.empty());
        // 36 × 600 / 49 ≈ 440.8, rounded up to 441.
        QCOMPARE(lit.front(), PointColumn(36, 50));
        // Frame 120 would pair with other frame −10, so a dash is shown.
        QCOMPARE(graph_->value_label(1)->text(), QStringLiteral("Откл. / —"));
        // The marker moves the other value with it: frame 131 pairs with its frame 1.
        graph_->track_bar()->setValue(36);
        QCOMPARE(graph_->value_label(1)->text(), QStringLiteral("Откл. / Вкл."));
        QCOMPARE(store_.current_frame(), 131);
        // Putting the marker back on offset 25 returns the current frame to 120 before the
        // comparison ends.
        graph_->track_bar()->setValue(25);
        // "Убрать сравнение": the plain window again, pixel for pixel.
        graph_->end_compare_entry()->trigger();
        QVERIFY(!graph_->comparing());
        QCOMPARE(graph_->plot(), plain);
        QCOMPARE(graph_->windowTitle(), plain_title);
        QCOMPARE(graph_->value_label(1)->text(), QStringLiteral("Откл."));
        QVERIFY(!graph_->shift_box()->isVisible());
        QVERIFY(!graph_->end_compare_entry()->isEnabled());
        QCOMPARE(store_.current_frame(), 120);
    }

    void BothValuesFitBesideTheList() {
        // The longest texts: pressure in mm Hg with four digits on both sides.
        OnlySeries(4);
        settings_.units.Vozduh = 4;
        settings_.Grafik[3] = 4;  // series 4 too, whose room ends at the window's edge
        Record(300, 120);
        std::vector<StoredFrame> other = OtherRecording(300);
        for (StoredFrame& frame : other) frame.analogue[4] = 255;
        for (int k = 1; k <= 300; ++k) store_.frame(k).analogue[4] = 250;
        graph_->show();
        graph_->StartComparison("other.kvr", other);
        for (int n : {1, 4}) {
            QLabel* label = graph_->value_label(n);
            // Series 1's label must end before x 364, where its room ends. Series 4 may run up to
            // the window's right edge.
            const int room_ends = n == 1 ? 364 : graph_->width();
            QVERIFY2(label->geometry().right() < room_ends, qPrintable(label->text()));
            QVERIFY(label->text().contains(QStringLiteral(" / ")));
            // Whatever the label leaves out, its tooltip says.
            if (!label->text().contains(QStringLiteral("мм.рт.ст.")))
                QVERIFY(label->toolTip().contains(QStringLiteral("мм.рт.ст.")));
        }
    }

    void TheCommandLineDrawsTheSameComparison() {
        // Frames and the other recording (the same drive, its bytes reversed) as record files.
        Record(300, 120);
        FrameStore other;
        for (int k = 1; k <= 240; ++k) {
            // Frame k of the other recording is frame 301 − k of this one with every analogue byte
            // inverted, for 240 frames in all.
            other.frame(k) = store_.frame(301 - k);
            for (std::uint8_t& byte : other.frame(k).analogue) byte = static_cast<std::uint8_t>(255 - byte);
        }
        other.SetFrameCount(240);
        const LocaleFormat locale{",", "H:mm:ss"};
        const std::string first_path = testing::ProcessTempPath("compare-first.kvr").string();
        const std::string other_path = testing::ProcessTempPath("compare-other.kvr").string();
        const std::string png = testing::ProcessTempPath("compare.png").string();
        WriteFileAtomically(first_path, WriteRecordFile(store_, {}, locale));
        WriteFileAtomically(other_path, WriteRecordFile(other, {}, locale));
        graph_->show();
        ChooseLength("50");
        // The window gets the same frames and shift as the command line below, so the two plots
        // can be compared.
        graph_->StartComparison("compare-other.kvr", {other.frames().begin(), other.frames().end()});
        graph_->shift_box()->setValue(-40);
        std::istringstream in;
        std::ostringstream out, err;
        // Start 95, length 50 and marker 25 are what choosing length 50 produced in the window.
        const int status = cli::Run({"plot", "--record", first_path, "--compare", other_path, "--shift", "-40", "--start",
                                     "95", "--length", "50", "--marker", "25", "--out", png},
                                    in, out, err, locale);
        QVERIFY2(status == 0, err.str().c_str());
        const QImage drawn(QString::fromStdString(png));
        // The PNG may load in another pixel format, so it is converted to the plot's format before
        // the pixel comparison.
        QCOMPARE(drawn.convertToFormat(graph_->plot().format()), graph_->plot());
        // A failed QVERIFY or QCOMPARE returns from the test early, so these files are removed
        // only when every check passes.
        for (const std::string& path : {first_path, other_path, png}) std::filesystem::remove(path);
    }
};

}  // namespace kestrovin

// Runs each private slot as a test, with init before it and cleanup after it.
QTEST_MAIN(kestrovin::GraphWindowTest)
#include "graph_window_test.moc"
