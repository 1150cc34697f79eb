// SPDX-License-Identifier: GPL-3.0-or-later
// The program as the desktop starts and ends it: the file named on the command
// line, a second copy and the file it hands over, the file association and the
// close sequence.
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QDir>
#include <QTimer>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <memory>
#include <thread>

#include "files/record_file.h"
#include "graph/graph_window.h"
#include "shell/help_window.h"
#include "views/dashboard.h"
#include "platform/atomic_file.h"
#include "platform/file_hand_over.h"
#include "platform/instance_lock.h"
#include "shell/program.h"
#include "support/scripted_dialogs.h"
#include "support/temp_path.h"
#include "views/main_window.h"

namespace kestrovin {
namespace {

// Passed as the timeout to every QTRY_..._WITH_TIMEOUT below, so a start that never settles fails
// its test after one minute instead of hanging the whole run.
constexpr int kLimitMs = 60000;  // only stops a broken start; the waits end as soon as they hold

// Records the order in which windows receive their close events, and what
// held at the first of them.
class CloseRecorder final : public QObject {
public:
    // The callback is called once for each Close event that reaches a watched object, with that
    // object.
    explicit CloseRecorder(std::function<void(QObject*)> seen) : seen_(std::move(seen)) {}

protected:
    // Returning false lets the close event go on to the window, so the recorder only observes and
    // never accepts, ignores or swallows a close.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close) seen_(watched);
        return false;
    }

private:
    // Called synchronously during event delivery, so whatever it captures by reference must
    // outlive every window the filter is installed on.
    std::function<void(QObject*)> seen_;
};

}  // namespace

// Each slot builds one or two Program objects against a fresh temporary folder, drives them with
// scripted dialog answers and checks what the program shows, writes and hands over; init and
// cleanup bracket every slot so no state passes between them.
class ShellTest : public QObject {
    Q_OBJECT

    std::filesystem::path folder_;
    // Only valid after init has set folder_; every file a test touches lives under that folder.
    std::string Path(const std::string& name) const { return (folder_ / name).string(); }

    // closing_wait_ms is forced to 20 so the pause in the close sequence stays short. The locale
    // is fixed to a comma decimal and H:mm:ss times. The dialogs object is taken by reference and
    // must outlive the returned program.
    std::unique_ptr<Program> Make(testing::ScriptedDialogs& dialogs, const std::string& settings_path, ShellOptions shell) {
        shell.closing_wait_ms = 20;
        return std::make_unique<Program>(dialogs, LocaleFormat{",", "H:mm:ss"}, settings_path, std::move(shell));
    }
    // Clears the unsaved flag before destruction, whatever the test left in the store, and resets
    // the caller's pointer in place, so it is null afterwards.
    static void End(std::unique_ptr<Program>& program) {
        program->store().unsaved = false;
        program.reset();
    }

    // A three-frame record; the tests that open it expect frame_count() to become 3, against 1 for
    // an empty store.
    static void WriteRecord(const std::string& path) {
        auto store = std::make_unique<FrameStore>();
        store->SetFrameCount(3);
        WriteFileAtomically(path, WriteRecordFile(*store, RecordingExtras{}, LocaleFormat{",", "H:mm:ss"}));
    }

private slots:
    // remove_all runs first so leftovers from an earlier crashed run cannot leak in; the lock
    // subfolder is what the single-copy tests pass as lock_folder.
    void init() {
        folder_ = testing::ProcessTempPath("shell");
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "lock");
    }
    void cleanup() { std::filesystem::remove_all(folder_); }

    // Three cases: an existing record, a path to no file, and an empty argument, which becomes an
    // empty path rather than the folder itself.
    void CommandLineFileOpensAfterStart_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("exists");
        QTest::newRow("record file") << "drive.kvr" << true;
        QTest::newRow("missing path") << "gone.kvr" << false;
        QTest::newRow("empty argument") << "" << false;
    }
    void CommandLineFileOpensAfterStart() {
        QFETCH(QString, name);
        QFETCH(bool, exists);
        const std::string path = name.isEmpty() ? std::string() : Path(name.toStdString());
        if (exists) {
            auto store = std::make_unique<FrameStore>();
            store->SetFrameCount(3);
            WriteFileAtomically(path, WriteRecordFile(*store, RecordingExtras{}, LocaleFormat{",", "H:mm:ss"}));
        }
        testing::ScriptedDialogs dialogs;
        ShellOptions shell;
        shell.first_argument = path;
        auto program = Make(dialogs, Path("kestrovin.ini"), shell);
        // Expected armed for every row, the empty argument included; only
        // WithoutArgumentNothingIsOpened, which sets no first_argument, expects it idle.
        QVERIFY(program->main_window().command_line_timer().isActive());  // armed while the window is made
        // The settings are read again before the file is opened.
        WriteFileAtomically(Path("kestrovin.ini"), "[Start]\r\nManyInstances=1\r\n");
        QVERIFY(!program->settings().only_one_copy);
        program->Start();
        // The file opens once the timer has run and the start-up questions are behind.
        QTRY_VERIFY_WITH_TIMEOUT(
            !program->main_window().command_line_timer().isActive() && program->recovery_settled(), kLimitMs);
        QVERIFY(program->settings().only_one_copy);
        // Opened: the status shows the bare file name and the store holds the three frames.
        // Otherwise the store keeps its single default frame and no file name is set.
        if (exists) {
            QCOMPARE(program->main_window().status_text()->text(), name);
            QCOMPARE(program->store().frame_count(), 3);
        } else {
            QCOMPARE(program->main_window().status_text()->text(), QString());
            QCOMPARE(program->store().frame_count(), 1);
            QVERIFY(program->file_name().empty());
        }
        // A missing or empty argument is dropped silently, with no error dialog.
        QVERIFY(dialogs.shown.empty());
        End(program);
    }

    // The run script's environment: the port it names is preselected, and a
    // simulator value out of range is refused at start with the option and its range.
    void TheEnvironmentPreselectsThePortAndARefusedSimulatorValueIsSaid() {
        // Both variables are read while the program is built, since they are unset right after
        // Make and still take effect.
        qputenv("KESTROVIN_PORT", "COM50");
        qputenv("KESTROVIN_SIMULATOR", "jitter=99");
        testing::ScriptedDialogs dialogs;
        auto program = Make(dialogs, {}, {});
        qunsetenv("KESTROVIN_PORT");
        qunsetenv("KESTROVIN_SIMULATOR");
        QCOMPARE(program->main_window().port_selector()->currentText(), QStringLiteral("COM50"));
        QVERIFY(dialogs.shown.empty());
        program->Start();
        QCOMPARE(dialogs.shown.size(), std::size_t{1});
        QCOMPARE(dialogs.shown[0].kind, std::string("error"));
        const std::string& text = dialogs.shown[0].text;
        // The message must name the option and quote the refused value in «»; the text goes into
        // the failure output.
        QVERIFY2(text.find("jitter") != std::string::npos && text.find("«99»") != std::string::npos, text.c_str());
        End(program);

        // The same dialogs object is reused, so its shown list still holds the earlier error; only
        // the port index is checked here.
        auto plain = Make(dialogs, {}, {});  // without the variable, the first port of the list
        QCOMPARE(plain->main_window().port_selector()->currentIndex(), 0);
        End(plain);
    }

    void WithoutArgumentNothingIsOpened() {
        testing::ScriptedDialogs dialogs;
        auto program = Make(dialogs, {}, {});
        QVERIFY(!program->main_window().command_line_timer().isActive());
        End(program);
    }

    void SecondCopyEndsOnlyWhenOneCopyIsAsked_data() {
        QTest::addColumn<bool>("one_copy");
        QTest::newRow("ManyInstances=1") << true;
        QTest::newRow("ManyInstances=0") << false;
    }
    void SecondCopyEndsOnlyWhenOneCopyIsAsked() {
        QFETCH(bool, one_copy);
        ShellOptions shell;
        // Both copies share one lock folder, which is what lets the second find the first's
        // marker.
        shell.lock_folder = Path("lock");
        testing::ScriptedDialogs first_dialogs;
        auto first = Make(first_dialogs, Path("first.ini"), shell);
        // Set directly after construction, overriding whatever the settings file held, and before
        // Start, which makes the check.
        first->settings().only_one_copy = one_copy;
        first->Start();
        QTRY_VERIFY_WITH_TIMEOUT(first->startup_complete(), kLimitMs);
        QVERIFY(first->holds_instance_marker());

        testing::ScriptedDialogs second_dialogs;
        // One scripted Ok, for the warning the second copy shows when it must end.
        second_dialogs.message_answers = {DialogResult::Ok};
        auto second = Make(second_dialogs, Path("second.ini"), shell);
        second->settings().only_one_copy = one_copy;
        second->Start();
        QTRY_VERIFY_WITH_TIMEOUT(second->startup_complete(), kLimitMs);
        if (one_copy) {
            QCOMPARE(second_dialogs.shown.size(), std::size_t{1});
            const auto& shown = second_dialogs.shown[0];
            QCOMPARE(shown.caption, std::string("Внимание!"));
            QCOMPARE(shown.text, std::string("Разрешён запуск только одной копии приложения. Приложение уже было запущено ранее!"));
            QCOMPARE(shown.icon, DialogIcon::Information);
            QCOMPARE(shown.buttons, DialogButtons::Ok);
            QVERIFY(!second->main_window().isVisible());
            // The ending copy still writes its settings file, as on any exit.
            QVERIFY(std::filesystem::exists(Path("second.ini")));  // its settings, as at any exit
            QVERIFY(!second->holds_instance_marker());
        } else {
            QVERIFY(second_dialogs.shown.empty());
            QVERIFY(second->main_window().isVisible());
            QVERIFY(second->holds_instance_marker());
        }
        // The first copy is not told.
        QVERIFY(first->main_window().isVisible());
        QVERIFY(!first->main_window().closing());
        QVERIFY(first_dialogs.shown.empty());
        End(second);
        End(first);
    }

    // "Only one copy": a file double-clicked while a copy runs goes to that
    // copy, which asks about its unsaved data, opens the file and stays.
    void TheRunningCopyOpensAFileHandedToIt_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("frames");
        // No drops the unsaved data, so the file opens: 3 frames and a file name. Cancel keeps the
        // data, so the store stays at 1 frame with no file name.
        QTest::newRow("unsaved data dropped") << static_cast<int>(DialogResult::No) << 3;
        QTest::newRow("unsaved data kept") << static_cast<int>(DialogResult::Cancel) << 1;
    }
    void TheRunningCopyOpensAFileHandedToIt() {
        QFETCH(int, answer);
        QFETCH(int, frames);
        WriteRecord(Path("drive.kvr"));
        ShellOptions shell;
        shell.lock_folder = Path("lock");
        testing::ScriptedDialogs dialogs;
        dialogs.message_answers = {static_cast<DialogResult>(answer)};
        auto first = Make(dialogs, Path("first.ini"), shell);
        first->settings().only_one_copy = true;
        first->Start();
        QTRY_VERIFY_WITH_TIMEOUT(first->startup_complete() && first->recovery_settled(), kLimitMs);
        // Set after start-up, so the handed file meets unsaved data and triggers the save
        // question.
        first->store().unsaved = true;
        // Run on another thread so the QTRY waits on this thread keep the event loop turning,
        // which the first copy needs to take the connection.
        auto handed = std::async(std::launch::async, [this] {
            return HandFileOver(HandOverSocketPath(Path("lock"), "Kestrovin"), Path("drive.kvr"));
        });
        // wait_for with zero only polls readiness; blocking here would stop the event loop the
        // hand-over depends on.
        QTRY_VERIFY_WITH_TIMEOUT(handed.wait_for(std::chrono::seconds(0)) == std::future_status::ready, kLimitMs);
        QVERIFY(handed.get());
        QTRY_COMPARE_WITH_TIMEOUT(dialogs.shown.size(), std::size_t{1}, kLimitMs);
        QCOMPARE(dialogs.shown[0].text, std::string("Данные не сохранены. Сохранить их в файл?"));
        QCOMPARE(first->store().frame_count(), frames);
        // A file name is set only when the file was opened, i.e. when frames is 3.
        QCOMPARE(first->file_name().empty(), frames != 3);
        QVERIFY(first->main_window().isVisible());
        End(first);
    }

    // A second copy with a file: handed over, it ends without a window or a
    // word and without writing its settings; where nobody takes the file (the
    // marker is held, the socket is a dead copy's), it runs and opens it itself.
    void ASecondCopyHandsItsFileOverOrOpensItItself_data() {
        QTest::addColumn<bool>("answered");
        QTest::newRow("running copy answers") << true;
        QTest::newRow("nobody answers") << false;
    }
    void ASecondCopyHandsItsFileOverOrOpensItItself() {
        QFETCH(bool, answered);
        WriteRecord(Path("drive.kvr"));
        // The test holds the marker itself, so the second copy always finds a "running copy", live
        // or dead.
        InstanceLock marker("Kestrovin", Path("lock"));
        marker.Hold();
        const std::string socket_path = HandOverSocketPath(Path("lock"), "Kestrovin");
        std::vector<std::string> received;
        std::thread serving;
        if (answered) {
            // Shared so the serving thread keeps the receiver alive after this block ends.
            auto receiver = std::make_shared<FileReceiver>(socket_path);
            QVERIFY(receiver->listening());
            serving = std::thread([receiver, &received] {
                // Waits up to 20 seconds for a connection and receives only if one came; otherwise
                // received stays empty.
                pollfd ready{receiver->fd(), POLLIN, 0};
                if (poll(&ready, 1, 20000) == 1) received = receiver->Receive();
            });
        } else {
            // A socket file nobody listens at, as a crashed copy leaves it.
            const int dead = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", socket_path.c_str());
            QCOMPARE(bind(dead, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
            close(dead);
        }
        const QString before = QDir::currentPath();
        // The argument is relative, yet the receiver expects the absolute path, so the second copy
        // resolves it against this directory before handing it over.
        QDir::setCurrent(QString::fromStdString(folder_.string()));  // the file is named relative to it
        ShellOptions shell;
        shell.lock_folder = Path("lock");
        shell.first_argument = "drive.kvr";
        testing::ScriptedDialogs dialogs;
        auto second = Make(dialogs, Path("second.ini"), shell);
        second->settings().only_one_copy = true;
        // Start's result says whether this copy goes on running: false once the file is handed
        // over.
        const bool runs = second->Start();
        // Joined before received is read, so the serving thread's write is complete and visible.
        if (serving.joinable()) serving.join();
        QCOMPARE(runs, !answered);
        QCOMPARE(second->handed_over(), answered);
        if (answered) {
            QCOMPARE(received, std::vector<std::string>{Path("drive.kvr")});
            QVERIFY(!second->main_window().isVisible());
            // Long enough for the command-line open timer to have fired; the store must still hold
            // the single default frame.
            QTest::qWait(400);  // past the command-line open's time
            QCOMPARE(second->store().frame_count(), 1);
            // Destroyed without End, and no settings file may appear: a copy that hands over
            // writes none.
            second.reset();
            QVERIFY(!std::filesystem::exists(Path("second.ini")));
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(second->startup_complete() && second->store().frame_count() == 3, kLimitMs);
            QVERIFY(second->main_window().isVisible());
            QVERIFY(!second->main_window().closing());
            End(second);
        }
        QDir::setCurrent(before);
        QVERIFY(dialogs.shown.empty());
    }

    // The recorder samples the program's state at the first window close and tries a nested close
    // during the closing pause; the flags start at the opposite of what is expected, so a callback
    // that never runs fails the checks.
    void CloseSequenceRunsInOrder() {
        testing::ScriptedDialogs dialogs;
        ShellOptions shell;
        shell.lock_folder = Path("lock");
        auto program = Make(dialogs, Path("kestrovin.ini"), shell);
        program->Start();
        QTRY_VERIFY_WITH_TIMEOUT(program->startup_complete(), kLimitMs);
        TForm1& main = program->main_window();

        // Unsaved data kept: nothing closes.
        program->store().unsaved = true;
        // Cancel keeps the unsaved data, so close() returns false and no settings file is written.
        dialogs.message_answers = {DialogResult::Cancel};
        QVERIFY(!main.close());
        QVERIFY(main.isVisible() && !main.closing() && program->startup_complete());
        QVERIFY(!std::filesystem::exists(Path("kestrovin.ini")));

        QStringList closed;
        QString info_at_first_close;
        bool settings_written_first = false;
        bool idle_at_first_close = false;
        bool complete_at_first_close = true;
        bool loop_ran_in_pause = false;
        bool second_close_accepted = true;
        CloseRecorder recorder([&](QObject* window) {
            // Discarding reopens a showing graph window; only the closing itself counts.
            if (!main.closing()) return;
            if (closed.isEmpty()) {
                info_at_first_close = main.info_field()->text();
                settings_written_first = std::filesystem::exists(Path("kestrovin.ini"));
                idle_at_first_close = program->idle();
                complete_at_first_close = program->startup_complete();
            }
            closed << window->objectName();
            // When the dashboard closes, a zero-time timer sends the main window a second close
            // event; it fires only if the 20 ms pause processes events, and that second close must
            // be refused.
            if (window == static_cast<QObject*>(&program->dashboard())) {
                // Runs only if the pause that follows keeps the event loop going.
                QTimer::singleShot(0, &main, [&] {
                    loop_ran_in_pause = true;
                    QCloseEvent again;
                    QCoreApplication::sendEvent(&main, &again);
                    second_close_accepted = again.isAccepted();
                });
            }
        });
        // The main window is left unwatched; it is the one being closed.
        for (QWidget* window : program->windows())
            if (window != &main) window->installEventFilter(&recorder);
        // Both windows are open at close time, which the settings must record (Graphs=1 below).
        program->ShowWindow(program->graph_window());
        program->ShowWindow(program->help_window());

        dialogs.message_answers = {DialogResult::No};  // discard
        QVERIFY(main.close());
        // Every other window, closed in this fixed order of object names.
        QCOMPARE(closed, QStringList({"TForm3", "TForm4", "TForm5", "TForm6", "TForm7", "TForm8", "TForm9", "TForm10"}));
        QCOMPARE(info_at_first_close, QStringLiteral("Закрываемся..."));
        QVERIFY(settings_written_first);
        QVERIFY(idle_at_first_close);
        // startup_complete() is already false when the first window closes, and the settings are
        // already written.
        QVERIFY(!complete_at_first_close);
        QVERIFY(loop_ran_in_pause);
        QVERIFY(!second_close_accepted);
        QVERIFY(!program->holds_instance_marker());
        QVERIFY(!main.isVisible());
        std::string text;
        QVERIFY(ReadWholeFile(Path("kestrovin.ini"), text));
        QVERIFY(text.find("Graphs=1") != std::string::npos);  // the windows open before closing
        End(program);
    }

    void SettingsThatCannotBeWrittenStillLetTheProgramClose() {
        testing::ScriptedDialogs dialogs;
        // The folder does not exist, so writing the settings at close fails.
        auto program = Make(dialogs, Path("missing-folder/kestrovin.ini"), {});
        program->Start();
        QTRY_VERIFY_WITH_TIMEOUT(program->startup_complete(), kLimitMs);
        QVERIFY(program->main_window().close());
        // The failed write gives one error dialog, but close() still returns true and the window
        // hides.
        QCOMPARE(dialogs.shown.size(), std::size_t{1});
        QCOMPARE(dialogs.shown[0].kind, std::string("error"));
        QVERIFY(!program->main_window().isVisible());
        End(program);
    }

    // With data_home set, construction writes the desktop entry and the MIME package folder
    // beneath it.
    void FileAssociationIsWrittenAtStartAndAFailureIsShown() {
        {
            testing::ScriptedDialogs dialogs;
            ShellOptions shell;
            shell.data_home = Path("data");
            auto program = Make(dialogs, {}, shell);
            QVERIFY(dialogs.shown.empty());
            QVERIFY(std::filesystem::exists(folder_ / "data" / "applications" / "kestrovin.desktop"));
            QVERIFY(std::filesystem::exists(folder_ / "data" / "mime" / "packages"));
            End(program);
        }
        // A regular file as data_home makes the folders beneath it impossible to create, so
        // construction shows one error.
        WriteFileAtomically(Path("plain-file"), "not a folder");
        testing::ScriptedDialogs dialogs;
        ShellOptions shell;
        shell.data_home = Path("plain-file");
        auto program = Make(dialogs, {}, shell);
        QCOMPARE(dialogs.shown.size(), std::size_t{1});
        QCOMPARE(dialogs.shown[0].kind, std::string("error"));
        // The association failure does not stop the start: the window still shows.
        program->Start();  // the start goes on
        QTRY_VERIFY_WITH_TIMEOUT(program->startup_complete(), kLimitMs);
        QVERIFY(program->main_window().isVisible());
        End(program);
    }
};

}  // namespace kestrovin

// QTEST_MAIN supplies main and the application object; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(kestrovin::ShellTest)
#include "shell_test.moc"
