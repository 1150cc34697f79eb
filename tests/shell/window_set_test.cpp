// SPDX-License-Identifier: GPL-3.0-or-later
// A view that exists only here, added by the steps the README gives for a new
// view, on a window table of this test: its own class, a row, a maker.
#include <QTest>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <stdexcept>

#include "record/playback.h"
#include "record/recording.h"
#include "shell/window_set.h"
#include "support/scripted_dialogs.h"
#include "views/view_relay.h"

namespace kestrovin {
namespace {

// Step 1: the window, deriving from FrameView.
class TForm42 final : public QWidget, public FrameView {
public:
    std::vector<int> frames;
    std::string fuel;
    bool first_flag = false;
    std::string position;
    std::optional<bool> playing;
    std::optional<bool> idle;
    std::string info;

    bool Showing() const override { return isVisible(); }
    void ShowFrame(const ShownFrame& frame) override {
        frames.push_back(frame.k);
        fuel = frame.fuel.per_hour_text;
        first_flag = frame.flags[0];
    }
    void ShowFramePosition(int count, int at) override { position = std::to_string(at) + "/" + std::to_string(count); }
    void ShowPlaying(bool value) override { playing = value; }
    void ShowIdle(bool value) override { idle = value; }
    void ShowInfo(const std::string& text) override { info = text; }
};

// Step 2: the window's row, in a table of this test.
constexpr std::array<WindowEntry, 2> kTestWindows{{
    {1, "TForm1", "Kestrovin", 260, 608, true, true},
    {42, "TForm42", "Проба", 200, 100, true, false},
}};

// As the program does: the idle flag, and every view follows it.
class IdleRun final : public RunControl {
public:
    explicit IdleRun(ViewRelay& relay) : relay_(relay) {}
    bool idle = true;
    bool IsIdle() const override { return idle; }
    void SetIdle(bool value) override {
        idle = value;
        relay_.ShowIdle(value);
    }
    void StopInitialTimer() override {}
    void StoreFilled() override {}
    void SaveRecording() override {}
    void RecordingCleared() override {}

private:
    ViewRelay& relay_;
};

}  // namespace

class WindowSetTest : public QObject {
    Q_OBJECT

private slots:
    void ATestViewAddedByTheReadmeStepsHearsEverythingThroughTheRelay() {
        FrameStore store;
        Frame current;
        testing::ScriptedDialogs dialogs;
        std::string program_info;
        ViewRelay relay(store, RelayRequests{
                                   .shown_frame = [&](int k) { return BuildShownFrame(store, k, {}, {",", "H:mm:ss"}); },
                                   .set_info = [&](const std::string& text) { program_info = text; },
                                   .start_playback_timer = [] {},
                                   .stop_playback_timer = [] {},
                               });
        IdleRun run(relay);
        Recording recording(store, current, dialogs);
        recording.Attach(relay, run);
        relay.SetRecording(recording);
        Playback playback(relay);

        // Step 3: one maker; the set makes the table's windows and joins the views to the relay.
        QWidget main_window;
        std::unique_ptr<TForm42> view;
        WindowSet windows;
        windows.Add(1, [&] { return &main_window; });
        windows.Add(42, [&] {
            view = std::make_unique<TForm42>();
            return view.get();
        });
        windows.Create(kTestWindows);
        windows.RegisterViews(relay);
        QVERIFY(view != nullptr);
        QCOMPARE(&windows.window(42), static_cast<QWidget*>(view.get()));
        QVERIFY(windows.windows() == (std::vector<QWidget*>{&main_window, view.get()}));

        // Hidden, it hears the state but draws no frame.
        run.SetIdle(false);
        relay.ShowInfo("Чтение");
        QVERIFY(view->idle == false);
        QVERIFY(view->info == "Чтение");
        recording.ClearRecording();
        QVERIFY(view->frames.empty());
        QVERIFY(view->idle == true);  // clearing returns every view to idle

        view->show();
        run.SetIdle(false);  // reading
        for (std::uint8_t speed : {0, 100, 200}) {
            FrameBytes bytes{};
            bytes[0] = speed;
            bytes[3] = speed;
            bytes[10] = 0xFF;  // the first named flags set
            current = MakeFrame(bytes);
            recording.AppendFrame();
        }
        QVERIFY(view->frames == (std::vector<int>{1, 2, 3}));
        QVERIFY(view->first_flag);
        QVERIFY(!view->fuel.empty());
        QVERIFY(view->fuel == BuildShownFrame(store, 3, {}, {",", "H:mm:ss"}).fuel.per_hour_text);
        QVERIFY(view->position == "3/3");

        run.SetIdle(true);
        recording.MoveToFrame(1);
        playback.Toggle();
        QVERIFY(view->playing == true);
        QVERIFY(program_info == "Воспроизведение записи");
        playback.Step();
        QCOMPARE(view->frames.back(), 2);
        QVERIFY(view->position == "2/3");
    }

    void TheTableAndTheMakersMustMatchBeforeAnyWindowIsMade() {
        int made = 0;
        auto maker = [&made] {
            ++made;
            return static_cast<QWidget*>(nullptr);
        };
        {  // a row without a maker
            WindowSet windows;
            windows.Add(1, maker);
            QVERIFY_THROWS_EXCEPTION(std::logic_error, windows.Create(kTestWindows));
        }
        {  // a maker without a row
            WindowSet windows;
            windows.Add(1, maker);
            windows.Add(42, maker);
            windows.Add(43, maker);
            QVERIFY_THROWS_EXCEPTION(std::logic_error, windows.Create(kTestWindows));
        }
        {  // two makers for one row
            WindowSet windows;
            windows.Add(42, maker);
            QVERIFY_THROWS_EXCEPTION(std::logic_error, windows.Add(42, maker));
        }
        QCOMPARE(made, 0);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, WindowSet{}.window(1));
    }
};

}  // namespace kestrovin

QTEST_MAIN(kestrovin::WindowSetTest)
#include "window_set_test.moc"
