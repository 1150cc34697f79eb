// SPDX-License-Identifier: GPL-3.0-or-later
// The big display and the dashboard inside the running program: what they show,
// and how they share the screen and the buttons with the main window.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include "capture/frame_encoder.h"
#include "shell/program.h"
#include "support/started_program.h"
#include "ui/capture_events.h"
#include "views/big_display.h"
#include "views/dashboard.h"
#include "views/gauges/instruments.h"

namespace kestrovin {
namespace {

// Standing, 1000 rpm, 32 x 40 x 55 x 4 x 6.25e-6 = 1.76 l/h; flags 11.0 and 11.5 set.
FrameBytes Standing(std::uint8_t flags11 = 0x21) { return {32, 113, 96, 40, 4, 228, 0, 0, 128, 0, flags11, 146}; }

// Returns the text in column 0 of the given row, or an empty string where that row has no item
// yet, so a check on a still-empty list fails on the comparison instead of dereferencing null.
QString Cell(QTableWidget* list, int row) { return list->item(row, 0) != nullptr ? list->item(row, 0)->text() : QString(); }

}  // namespace

// Each slot works on a fresh program from init(); the three windows are all reached through that
// program, so they share one frame store and one current frame.
class LiveViewsTest : public QObject {
    Q_OBJECT

private:
    // Holds the scripted answers for any dialog the program shows; it is created before the
    // program because StartProgram is handed it.
    std::unique_ptr<testing::ScriptedDialogs> dialogs_;
    std::unique_ptr<Program> program_;
    // The window accessors return references into the running program, so they are only valid
    // between init() and cleanup().
    TForm1& main() { return program_->main_window(); }
    TForm7& big() { return program_->big_display(); }
    TForm10& dashboard() { return program_->dashboard(); }

    // Posts a frame to the main window as a capture event and processes it at once, so the next
    // check already sees it; the program starts with one frame, so the first Post makes frame 2
    // and the counters read 2 / 2.
    void Post(const FrameBytes& bytes) {
        QCoreApplication::postEvent(&main(), new EdgeListEvent(PackEdgeList(EncodeEdgeList(MakeFrame(bytes)))));
        QCoreApplication::processEvents();
    }
    // Triggers the main window's menu action with this caption; the Cyrillic captions are given as
    // UTF-8 and converted before the lookup.
    void Open(const char* entry) { main().action(QString::fromUtf8(entry))->trigger(); }

private slots:
    // A new program and new dialog answers for every slot, so frame counts, window positions and
    // the idle state never carry over from one slot to the next.
    void init() {
        dialogs_ = std::make_unique<testing::ScriptedDialogs>();
        QVERIFY(testing::StartProgram(program_, *dialogs_));
    }
    void cleanup() { testing::EndProgram(program_); }

    // Opening the big display hides the main window, and opening the dashboard then hides the big
    // display, so only one of the three windows shows at a time.
    void StandingFuelOnBothViews() {
        Post(Standing());
        Open("Большое табло");
        QVERIFY(!main().isVisible());
        // The big display adds units to its figures and the dashboard shows bare numbers; both use
        // a comma as decimal separator.
        QCOMPARE(big().per_hour_label()->text(), QStringLiteral("1,76л/ч"));
        QCOMPARE(big().per_100km_label()->text(), QStringLiteral("999,0л/100"));
        QCOMPARE(big().value_label(3)->text(), QStringLiteral("1000 об/м"));
        QCOMPARE(big().counter_label()->text(), QStringLiteral("2 / 2"));

        Open("Ездовые параметры");
        QVERIFY(!big().isVisible());
        QCOMPARE(dashboard().per_hour_label()->text(), QStringLiteral("1,76"));
        QCOMPARE(dashboard().per_100km_label()->text(), QStringLiteral("999,0"));
        QCOMPARE(dashboard().fuel_gauge().position(), 2.0);
        QCOMPARE(dashboard().engine_speed_readout().shown(), QStringLiteral("1000"));
        // With flags 0x21 the after-start lamp is red and the feedback lamp green, while the knock
        // lamp stays grey.
        QCOMPARE(dashboard().lamp(kAfterStartLamp).color(), QColor(255, 0, 0));
        QCOMPARE(dashboard().lamp(kFeedbackLamp).color(), QColor(0, 128, 0));
        QCOMPARE(dashboard().lamp(kKnockLamp).color(), QColor(128, 128, 128));
        QCOMPARE(dashboard().counter_label()->text(), QStringLiteral("2 / 2"));
    }

    void DashboardWidgetsHoldTheirReadings() {
        Open("Ездовые параметры");
        // 6025 rpm, 200 km/h, coolant -20 with the engine turning.
        Post({17, 113, 96, 241, 4, 39, 0, 200, 128, 0, 0, 146});
        // At 6025 rpm the engine-speed pointer turns yellow. The road speed reads 180 on both
        // gauge and readout, while for coolant the gauge stands at 40 and the readout keeps -20,
        // so a gauge and its readout need not show the same number.
        QCOMPARE(dashboard().engine_speed_gauge().position(), 6025.0);
        QCOMPARE(dashboard().engine_speed_gauge().pointer_color(), QColor(255, 255, 0));
        QCOMPARE(dashboard().engine_speed_readout().shown(), QStringLiteral("6025"));
        QCOMPARE(dashboard().road_speed_gauge().position(), 180.0);
        QCOMPARE(dashboard().road_speed_readout().shown(), QStringLiteral("180"));
        QCOMPARE(dashboard().coolant_gauge().position(), 40.0);
        QCOMPARE(dashboard().coolant_readout().shown(), QStringLiteral("-20"));
        // Engine stopped: every lamp grey whatever the flags, coolant readout 0.
        Post({17, 113, 96, 0, 4, 240, 0, 0, 128, 0, 0x71, 146});
        // Readouts pad to their digit count: four places for engine speed, three for coolant.
        QCOMPARE(dashboard().engine_speed_readout().shown(), QStringLiteral("   0"));
        QCOMPARE(dashboard().coolant_readout().shown(), QStringLiteral("  0"));
        QCOMPARE(dashboard().coolant_gauge().pointer_color(), QColor(0, 0, 255));
        for (DashboardLamp lamp : {kAfterStartLamp, kExtraEnrichmentLamp, kKnockLamp, kFeedbackLamp})
            QCOMPARE(dashboard().lamp(lamp).color(), QColor(128, 128, 128));

        // The widgets themselves keep a position within the scale and round the readout.
        NeedleGauge gauge;
        // Positions outside 100..800 are held at the nearer end: 977.2 gives 800 and 48.9 gives
        // 100.
        gauge.SetScale(100, 800, 7);
        gauge.SetPosition(977.2);
        QCOMPARE(gauge.position(), 800.0);
        gauge.SetPosition(48.9);
        QCOMPARE(gauge.position(), 100.0);
        SegmentReadout readout;
        // Three places: 90.55 rounds to 91 with one leading space, and -19.5 rounds away from zero
        // to -20, the minus sign taking the first place.
        readout.SetDigitCount(3);
        readout.SetValue(90.55);
        QCOMPARE(readout.shown(), QStringLiteral(" 91"));
        readout.SetValue(-19.5);
        QCOMPARE(readout.shown(), QStringLiteral("-20"));
    }

    // The two Standing frames differ only in the lowest bit of the flag byte, and tile 0 switches
    // from the set picture to the clear one when that bit drops to zero.
    void FlagGoingToZeroChangesItsTile() {
        Open("Большое табло");
        Post(Standing(0x01));
        QCOMPARE(big().flag_tile(0)->pixmap().toImage(), big().set_tile().toImage());
        Post(Standing(0x00));
        QCOMPARE(big().flag_tile(0)->pixmap().toImage(), big().clear_tile().toImage());
        // The tiles themselves: green "1" and red "0", 41 x 25.
        QCOMPARE(big().set_tile().size(), QSize(41, 25));
        // Pixel (5, 12) lies inside the 41 x 25 tile; its colour tells the green tile from the red
        // one.
        QCOMPARE(big().set_tile().toImage().pixelColor(5, 12), QColor(0, 255, 0));
        QCOMPARE(big().clear_tile().toImage().pixelColor(5, 12), QColor(255, 0, 0));
    }

    // While the big display shows, posted frames reach the store but not the main window's lists:
    // row 26, the frame counter, stays on 2 / 2 after frame 3 arrives. Escape then hides the big
    // display, shows the main window and brings its lists up to the current frame.
    void EscapeShowsTheMainWindowWithTheCurrentFrame() {
        Post(Standing());
        Open("Большое табло");
        Post(Standing());  // frame 3, while the main lists rest
        QCOMPARE(Cell(main().value_column(), 26), QStringLiteral("2 / 2"));
        QTest::keyClick(&big(), Qt::Key_Escape);
        QVERIFY(!big().isVisible());
        QVERIFY(main().isVisible());
        QCOMPARE(Cell(main().value_column(), 26), QStringLiteral("3 / 3"));

        // The dashboard behaves alike: its Escape brings the main window to 4 / 4.
        Open("Ездовые параметры");
        Post(Standing());
        QTest::keyClick(&dashboard(), Qt::Key_Escape);
        QVERIFY(!dashboard().isVisible());
        QCOMPARE(Cell(main().value_column(), 26), QStringLiteral("4 / 4"));
    }

    void KeysStepFramesInTheBigDisplayAndTheDashboard() {
        // The 14 posts and the start frame make 15 frames. Home goes to 1, Right and Left step by
        // one, PageDown and PageUp by ten, End goes to 15; every step moves the store's current
        // frame, the window's counter and the main window's scroll bar together.
        for (int i = 0; i < 14; ++i) Post(Standing());  // frames 2..15
        for (const char* entry : {"Большое табло", "Ездовые параметры"}) {
            Open(entry);
            // Picks the window that the entry just opened by comparing captions, since both
            // entries share one loop body.
            QWidget* window = QString::fromUtf8(entry) == QStringLiteral("Большое табло") ? static_cast<QWidget*>(&big())
                                                                                      : static_cast<QWidget*>(&dashboard());
            // Keys are sent only after the window has become active, as when the user types into
            // it.
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window));
            QLabel* counter = window == &big() ? big().counter_label() : dashboard().counter_label();
            const struct {
                Qt::Key key;
                int frame;
            } steps[] = {{Qt::Key_Home, 1}, {Qt::Key_Right, 2}, {Qt::Key_PageDown, 12}, {Qt::Key_Left, 11},
                         {Qt::Key_End, 15}, {Qt::Key_PageUp, 5}};
            for (const auto& step : steps) {
                QTest::keyClick(window, step.key);
                QCOMPARE(program_->store().current_frame(), step.frame);
                QCOMPARE(counter->text(), QStringLiteral("%1 / 15").arg(step.frame));
                QCOMPARE(main().frame_scroll_bar()->value(), step.frame);
            }
            // While reading they leave the newest frame alone.
            program_->SetIdle(false);
            QTest::keyClick(window, Qt::Key_End);
            // With reading on, End keeps the frame at 5, where the last PageUp left it; idle is
            // set again so the dashboard's pass starts from the same state.
            QCOMPARE(program_->store().current_frame(), 5);
            program_->SetIdle(true);
        }
    }

    // A WindowDeactivate event, as when the user switches to another window, hides the dashboard
    // and shows the main window but, unlike Escape, does not refresh the lists: row 26 still reads
    // 1 / 1 although frame 2 was posted.
    void LeavingTheDashboardShowsTheMainWindowWithoutARedraw() {
        Open("Ездовые параметры");
        Post(Standing());
        QEvent deactivate(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(&dashboard(), &deactivate);
        QVERIFY(!dashboard().isVisible());
        QVERIFY(main().isVisible());
        QCOMPARE(Cell(main().value_column(), 26), QStringLiteral("1 / 1"));
    }

    void ReadingFromTheBigDisplayStopsAsTheMainButton() {
        // The port is chosen in the main window's box; the big display's read button reads from
        // it. Reading turns both read buttons to Стоп and disables play; a second click returns to
        // idle, closes the capture and gives both buttons and play back.
        Open("Большое табло");
        main().port_selector()->setCurrentText(QStringLiteral("COM50"));
        QTest::mouseClick(big().read_button(), Qt::LeftButton);
        QVERIFY(!program_->idle());
        QVERIFY(program_->capture().is_open());
        QCOMPARE(big().read_button()->text(), QStringLiteral("Стоп"));
        QCOMPARE(main().start_button()->text(), QStringLiteral("Стоп"));
        // The line mirrors the info field, which names the simulator as the source.
        QCOMPARE(big().text_line()->text(), QStringLiteral("Симулятор, не машина: идёт считывание..."));
        QVERIFY(!big().play_button()->isEnabled());  // no playback while reading
        QTest::mouseClick(big().read_button(), Qt::LeftButton);
        QVERIFY(program_->idle());
        QVERIFY(!program_->capture().is_open());
        QCOMPARE(big().read_button()->text(), QStringLiteral("Читать"));
        QCOMPARE(main().start_button()->text(), QStringLiteral("Читать"));
        QCOMPARE(big().text_line()->text(), QStringLiteral("Чтение остановлено..."));
        QVERIFY(big().play_button()->isEnabled());
    }

    // The big display's line mirrors the info field: a long text shows its beginning there too.
    void TheBigDisplaysLineShowsTheBeginningOfALongText() {
        // The width check proves the text really overflows the line; the cursor at 0 keeps its
        // start in view and the tooltip carries the whole text.
        Open("Большое табло");
        const std::string text = "Нет сигнала 5 с: проверьте кабель, порт, зажигание, перемычку TE2–E1 и ещё раз кабель";
        QVERIFY(big().text_line()->fontMetrics().horizontalAdvance(QString::fromStdString(text)) >
                big().text_line()->width());
        main().SetInfo(text);
        QCOMPARE(big().text_line()->text(), QString::fromStdString(text));
        QCOMPARE(big().text_line()->cursorPosition(), 0);
        QCOMPARE(big().text_line()->toolTip(), QString::fromStdString(text));
    }

    void ThePlayButtonsActAsOne() {
        // Three posts and the start frame give 4 frames; starting at frame 1 leaves room to step.
        // A click on any play button turns all three to ||, and one manual Step moves the
        // dashboard's counter and scroll bar to frame 2.
        for (int i = 0; i < 3; ++i) Post(Standing());
        program_->recording().MoveToFrame(1);
        Open("Ездовые параметры");
        QTest::mouseClick(dashboard().play_button(), Qt::LeftButton);
        QCOMPARE(main().play_button()->text(), QStringLiteral("||"));
        QCOMPARE(big().play_button()->text(), QStringLiteral("||"));
        QCOMPARE(dashboard().play_button()->text(), QStringLiteral("||"));
        program_->playback().Step();
        QCOMPARE(dashboard().counter_label()->text(), QStringLiteral("2 / 4"));
        QCOMPARE(dashboard().scroll_bar()->value(), 2);
        QTest::mouseClick(dashboard().play_button(), Qt::LeftButton);
        // Stopping from the dashboard shows > in the main window and reports the stop in its info
        // field.
        QCOMPARE(main().play_button()->text(), QStringLiteral(">"));
        QCOMPARE(main().info_field()->text(), QStringLiteral("Воспроизведение остановлено"));
        // The big display copies nothing on showing: it already follows.
        Open("Большое табло");
        QCOMPARE(big().play_button()->text(), QStringLiteral(">"));
        // Starting from the big display turns the dashboard's button to || as well and puts the
        // playback text on the big display's line.
        QTest::mouseClick(big().play_button(), Qt::LeftButton);
        QCOMPARE(dashboard().play_button()->text(), QStringLiteral("||"));
        QCOMPARE(big().text_line()->text(), QStringLiteral("Воспроизведение записи"));
    }

    void ScrollBarsMoveTheOneCurrentFrame() {
        // Four posts and the start frame: the bar's range ends at 5 and it starts on the newest
        // frame. Setting any window's bar moves the one current frame and every other bar, the
        // hidden dashboard's included.
        for (int i = 0; i < 4; ++i) Post(Standing());
        Open("Большое табло");
        QCOMPARE(big().scroll_bar()->maximum(), 5);
        QCOMPARE(big().scroll_bar()->value(), 5);
        big().scroll_bar()->setValue(2);
        QCOMPARE(program_->store().current_frame(), 2);
        QCOMPARE(main().frame_scroll_bar()->value(), 2);
        QCOMPARE(dashboard().scroll_bar()->value(), 2);
        QCOMPARE(big().counter_label()->text(), QStringLiteral("2 / 5"));
        Open("Ездовые параметры");
        dashboard().scroll_bar()->setValue(4);
        QCOMPARE(program_->store().current_frame(), 4);
        QCOMPARE(big().scroll_bar()->value(), 4);
        QCOMPARE(dashboard().counter_label()->text(), QStringLiteral("4 / 5"));
    }

    void TheTwoWindowsTakeTurnsAtOnePlace() {
        // A window that opens takes the place where the other was last left: 300, 200 passes from
        // the dashboard to the big display, and 120, 90 back again.
        Open("Ездовые параметры");
        dashboard().move(300, 200);
        QTest::keyClick(&dashboard(), Qt::Key_Escape);
        Open("Большое табло");
        QCOMPARE(big().pos(), QPoint(300, 200));
        big().move(120, 90);
        QTest::keyClick(&big(), Qt::Key_Escape);
        Open("Ездовые параметры");
        QCOMPARE(dashboard().pos(), QPoint(120, 90));
        QVERIFY(!big().isVisible());
    }
};

}  // namespace kestrovin

// QTEST_MAIN supplies main(), building the QApplication the widgets need and running each private
// slot between init() and cleanup().
QTEST_MAIN(kestrovin::LiveViewsTest)
#include "live_views_test.moc"
