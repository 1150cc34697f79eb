// SPDX-License-Identifier: GPL-3.0-or-later
// The autosave seen from the program: written while reading, offered at the
// next start after the program was ended without saving, removed once the
// recording is safe or dropped, left by a stop signal, and a full disk
// reported once.
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTest>
#include <QTimer>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>

#include "capture/edge_list.h"
#include "capture/frame_encoder.h"
#include "files/autosave.h"
#include "files/description_window.h"
#include "files/record_file.h"
#include "platform/atomic_file.h"
#include "shell/program.h"
#include "shell/stop_signals.h"
#include "support/scripted_dialogs.h"
#include "support/temp_path.h"
#include "views/main_window.h"

namespace kestrovin {

namespace fs = std::filesystem;

class RecoveryTest : public QObject {
    Q_OBJECT

private:
    fs::path folder_;
    std::string autosaves_;  // the folder of every copy's autosave
    std::unique_ptr<testing::ScriptedDialogs> dialogs_;
    std::unique_ptr<Program> program_;

    // Starts as main() does and waits for the start-up frame (or a restored recording).
    bool Start() {
        dialogs_ = std::make_unique<testing::ScriptedDialogs>();
        return Restart();
    }
    bool Restart(std::optional<std::string> first_argument = std::nullopt) {
        return StartCopy(program_, *dialogs_, std::move(first_argument));
    }
    bool StartCopy(std::unique_ptr<Program>& program, testing::ScriptedDialogs& dialogs,
                   std::optional<std::string> first_argument = std::nullopt) {
        ShellOptions shell;
        shell.autosave_folder = autosaves_;
        shell.closing_wait_ms = 20;
        shell.first_argument = std::move(first_argument);
        program = std::make_unique<Program>(dialogs, LocaleFormat{",", "H:mm:ss"}, "", std::move(shell));
        program->Start();
        if (!QTest::qWaitForWindowExposed(&program->main_window())) return false;
        // The questions about lost runs come with the deferred start, after the start-up frame.
        return QTest::qWaitFor(
            [&] { return program->store().next_frame_number.load() >= 2 && program->recovery_settled(); }, 5000);
    }
    std::string Own() { return program_->autosave()->path(); }
    // The copy ends as a kill or a signal ends it: its autosave stays. Returns its path.
    std::string EndWithoutClosing() {
        const std::string path = Own();
        program_.reset();
        return path;
    }
    // The files of the autosave folder but the running copy's own lock.
    std::vector<std::string> OthersInFolder() {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(autosaves_))
            if (!program_ || entry.path().string() != Own() + ".lock") names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    void BeginReading() {
        program_->SetIdle(false);
        program_->store().next_frame_number = 1;
    }
    // Frame k arrives as the capture thread would hand it over.
    void Receive(int k) {
        const Frame frame = MakeFrame({static_cast<std::uint8_t>(k), 113, 96, 45, 4, 228, 0, 60, 128, 0, 0, 146}, {0, 1});
        program_->main_window().DecodeEdgeList(PackEdgeList(EncodeEdgeList(frame)));
        if (k > 1) program_->store().unsaved = true;
    }
    RecordingSnapshot OnDisk() {
        program_->autosave()->Flush();
        std::string bytes;
        if (!ReadWholeFile(Own(), bytes)) return {};
        const AutosaveLoad load = ReadAutosave(bytes);
        if (!load.ok) qWarning("%s", load.error.c_str());
        return load.snapshot;
    }
    // "Стоп", a description, then "Сохранить как..." drive.kvr; returns its path.
    std::string StopAndSave() {
        program_->SetIdle(true);
        Description description = DefaultDescription();
        description.additional = "дорога";
        description.reasons = "проверка";
        program_->description_window().SetFields(description);
        fs::create_directories(folder_);
        const std::string saved = (folder_ / "drive.kvr").string();
        dialogs_->file_answers = {FileChoice{saved, 0}};
        program_->files().Save();
        return saved;
    }
    std::vector<StoredFrame> StoredFrames() {
        return TakeSnapshot(program_->store(), {}).frames;
    }

private slots:
    void init() {
        folder_ = testing::ProcessTempPath("recovery-test");
        fs::remove_all(folder_);
        autosaves_ = (folder_ / "kestrovin").string();
    }
    void cleanup() {
        if (program_) program_->store().unsaved = false;
        program_.reset();
        fs::remove_all(folder_);
    }

    void AnUnsavedRunIsOfferedAndRestoredWithItsTimeStamps() {
        QVERIFY(Start());
        QVERIFY(!fs::exists(Own()));  // the start-up frame is no recording
        Description description = DefaultDescription();
        description.reasons = "плавают обороты";
        program_->description_window().SetFields(description);
        BeginReading();
        for (int k = 1; k <= 5; ++k) Receive(k);
        const std::vector<StoredFrame> read = StoredFrames();
        QCOMPARE(OnDisk().frames, read);

        const std::string lost = EndWithoutClosing();  // ended by a signal: no questions, the autosave stays
        QVERIFY(fs::exists(lost));

        dialogs_->message_answers = {DialogResult::Yes};
        QVERIFY(Restart());
        QCOMPARE(dialogs_->shown.size(), std::size_t{1});
        QVERIFY(dialogs_->shown[0].text.find(": 5 кадров. Восстановить её?") != std::string::npos);
        QCOMPARE(dialogs_->shown[0].buttons, DialogButtons::YesNo);
        QTest::qWait(100);  // the start-up timer must not add a frame behind them
        QCOMPARE(StoredFrames(), read);
        QCOMPARE(program_->store().next_frame_number.load(), 6);
        QVERIFY(program_->store().unsaved);
        QCOMPARE(program_->description_window().Fields().reasons, std::string("плавают обороты"));
        QCOMPARE(program_->main_window().info_field()->text(), QStringLiteral("Восстановлена несохранённая запись, кадров: 5"));
        // This copy's own autosave holds it now; the lost run's file has gone.
        QCOMPARE(OnDisk().frames, read);
        QCOMPARE(OthersInFolder(), std::vector<std::string>{fs::path(Own()).filename().string()});
        program_->main_window().Button5Click();  // "Удал.кадр": the autosave follows
        QCOMPARE(OnDisk().frames.size(), std::size_t{4});

        // "Новый", "Нет" to the unsaved question: dropped on purpose.
        dialogs_->message_answers = {DialogResult::No};
        program_->recording().ConfirmDiscard();
        program_->autosave()->Flush();
        QVERIFY(!fs::exists(Own()));
    }

    void NoDeletesItASaveRemovesItADamagedOneIsSetAside() {
        QVERIFY(Start());
        BeginReading();
        for (int k = 1; k <= 3; ++k) Receive(k);
        EndWithoutClosing();
        dialogs_->message_answers = {DialogResult::No};
        QVERIFY(Restart());
        program_->autosave()->Flush();
        QCOMPARE(OthersInFolder(), std::vector<std::string>{});  // the lost run and its lock are gone
        QCOMPARE(program_->store().frame_count(), 1);

        BeginReading();
        for (int k = 1; k <= 3; ++k) Receive(k);
        QCOMPARE(OnDisk().frames.size(), std::size_t{3});
        const std::string saved = StopAndSave();
        QVERIFY(fs::exists(saved));
        program_->autosave()->Flush();
        QVERIFY(!fs::exists(Own()));

        program_.reset();
        // The one name of earlier versions is found too.
        const std::string earlier = autosaves_ + "/unsaved-recording";
        WriteFileAtomically(earlier, "Kestrovin unsaved recording 1\nframes 4\n");
        QVERIFY(Restart());
        QCOMPARE(dialogs_->shown.back().kind, std::string("error"));
        QVERIFY(dialogs_->shown.back().text.find(earlier + ".damaged-") != std::string::npos);
        QCOMPARE(OthersInFolder().size(), std::size_t{1});
    }

    // The frames are safe in a file once it is loaded or saved; a clean close
    // (only ever with nothing unsaved) leaves no autosave either.
    void ALoadAndACleanCloseRemoveIt() {
        QVERIFY(Start());
        BeginReading();
        for (int k = 1; k <= 3; ++k) Receive(k);
        const std::string saved = StopAndSave();
        QVERIFY(fs::exists(saved));

        program_->SetIdle(false);  // the run goes on after the save
        Receive(4);
        QCOMPARE(OnDisk().frames.size(), std::size_t{4});
        program_->files().Load(saved);
        program_->autosave()->Flush();
        QVERIFY(!fs::exists(Own()));
        QCOMPARE(program_->store().frame_count(), 3);

        program_->main_window().Button5Click();  // unsaved again
        QCOMPARE(OnDisk().frames.size(), std::size_t{2});
        dialogs_->message_answers = {DialogResult::No};  // "Данные не сохранены..." -> dropped
        QVERIFY(program_->main_window().close());
        program_->autosave()->Flush();
        QVERIFY(!fs::exists(Own()));
    }

    // Each copy keeps its own recording: a copy started beside a reading one asks
    // nothing about it and leaves it alone when it closes; once the reading copy
    // is gone, the next start offers everything it read.
    void ACopyBesideAReadingOneLeavesItsRecordingAlone() {
        QVERIFY(Start());
        BeginReading();
        for (int k = 1; k <= 5; ++k) Receive(k);
        const std::vector<StoredFrame> read = StoredFrames();
        QCOMPARE(OnDisk().frames, read);

        testing::ScriptedDialogs other_dialogs;
        std::unique_ptr<Program> other;
        QVERIFY(StartCopy(other, other_dialogs));
        QCOMPARE(other_dialogs.shown.size(), std::size_t{0});
        QCOMPARE(other->store().frame_count(), 1);
        QVERIFY(other->main_window().close());  // nothing unsaved there: a clean close
        other.reset();
        QCOMPARE(OnDisk().frames, read);

        EndWithoutClosing();
        dialogs_->message_answers = {DialogResult::Yes};
        QVERIFY(Restart());
        QCOMPARE(dialogs_->shown.size(), std::size_t{1});
        QCOMPARE(StoredFrames(), read);
    }

    // Lost runs are offered newest first, each with its own question; one taken
    // in replaces what is in memory only through the question about unsaved
    // data, and so does the file named on the command line, which opens last.
    void LostRunsComeNewestFirstAndReplaceOnlyThroughTheUnsavedQuestion() {
        QVERIFY(Start());
        BeginReading();
        for (int k = 1; k <= 2; ++k) Receive(k);
        const std::string saved = StopAndSave();
        QVERIFY(fs::exists(saved));

        BeginReading();
        for (int k = 1; k <= 3; ++k) Receive(k);
        std::unique_ptr<Program> first = std::move(program_);
        QVERIFY(Restart());  // a second copy beside the first, asked nothing
        BeginReading();
        for (int k = 1; k <= 4; ++k) Receive(k);
        const std::vector<StoredFrame> newer_frames = StoredFrames();
        const std::string newer = EndWithoutClosing();
        const std::string older = first->autosave()->path();
        first.reset();
        fs::last_write_time(older, fs::last_write_time(newer) - std::chrono::minutes(5));

        dialogs_->shown.clear();
        dialogs_->message_answers = {DialogResult::Yes, DialogResult::Yes, DialogResult::Cancel, DialogResult::Cancel};
        QVERIFY(Restart(saved));
        QVERIFY(QTest::qWaitFor([&] { return dialogs_->shown.size() >= 4; }, 5000));
        QTest::qWait(300);  // nothing more comes
        QCOMPARE(dialogs_->shown.size(), std::size_t{4});
        QVERIFY(dialogs_->shown[0].text.find(": 4 кадра.") != std::string::npos);
        QVERIFY(dialogs_->shown[1].text.find(": 3 кадра.") != std::string::npos);
        QCOMPARE(dialogs_->shown[2].text, std::string("Данные не сохранены. Сохранить их в файл?"));
        QCOMPARE(dialogs_->shown[3].text, std::string("Данные не сохранены. Сохранить их в файл?"));
        QCOMPARE(StoredFrames(), newer_frames);
        QVERIFY(!fs::exists(newer));
        QVERIFY(fs::exists(older));  // kept for the next start
        QCOMPARE(OnDisk().frames, newer_frames);
    }

    // A file cut short keeps its complete frames: they are offered, with the count of those cut.
    void ACutAutosaveOffersItsCompleteFrames() {
        QVERIFY(Start());
        BeginReading();
        for (int k = 1; k <= 5; ++k) Receive(k);
        const std::vector<StoredFrame> read = StoredFrames();
        const std::string lost = EndWithoutClosing();
        std::string bytes;
        QVERIFY(ReadWholeFile(lost, bytes));
        std::size_t at = 0;  // the header, the count and three frame lines, then half a line
        for (int line = 0; line < 5; ++line) at = bytes.find('\n', at) + 1;
        WriteFileAtomically(lost, bytes.substr(0, at + 20));

        dialogs_->message_answers = {DialogResult::Yes};
        QVERIFY(Restart());
        QCOMPARE(dialogs_->shown.size(), std::size_t{1});
        const std::string& text = dialogs_->shown[0].text;
        QVERIFY2(text.find("целы 3 кадра, обрезано 2 кадра") != std::string::npos, text.c_str());
        QCOMPARE(StoredFrames(), std::vector<StoredFrame>(read.begin(), read.begin() + 3));
    }

    void AFullDiskIsShownOnceAndReadingGoesOn() {
        QVERIFY(Start());
        BeginReading();
        for (int k = 1; k <= 3; ++k) Receive(k);
        const RecordingSnapshot before = OnDisk();
        QCOMPARE(before.frames.size(), std::size_t{3});
        signal(SIGXFSZ, SIG_IGN);
        rlimit previous{};
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit full = previous;
        full.rlim_cur = fs::file_size(Own());  // no room for one more frame
        setrlimit(RLIMIT_FSIZE, &full);
        program_->main_window().SetInfo("");
        QStringList shown;  // the failure shows with the frame that finds it reported
        for (int k = 4; k <= 6; ++k) {
            Receive(k);
            program_->autosave()->Flush();
            if (!program_->main_window().info_field()->text().isEmpty())
                shown << program_->main_window().info_field()->text();
            program_->main_window().SetInfo("");  // a second report would show again
        }
        Receive(7);  // still full
        program_->autosave()->Flush();
        setrlimit(RLIMIT_FSIZE, &previous);
        QVERIFY2(shown.size() == 1, qPrintable(shown.join(QStringLiteral(" / "))));
        QVERIFY2(shown[0].startsWith(QStringLiteral("Автосохранение не записано: ")), qPrintable(shown[0]));
        QCOMPARE(program_->main_window().info_field()->text(), QString());
        QCOMPARE(program_->store().frame_count(), 7);
        QCOMPARE(OnDisk(), before);
        Receive(8);
        QCOMPARE(OnDisk().frames.size(), std::size_t{8});
    }
    // SIGTERM and SIGHUP, handled as main() sets them up, end the event loop
    // without a question or the close sequence; the unsaved frames stay in the
    // autosave and are offered at the next start.
    void AStopSignalKeepsTheUnsavedRecording_data() {
        QTest::addColumn<int>("stop");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    void AStopSignalKeepsTheUnsavedRecording() {
        QFETCH(int, stop);
        QVERIFY(Start());
        BeginReading();
        for (int k = 1; k <= 5; ++k) Receive(k);
        const std::vector<StoredFrame> read = StoredFrames();
        {
            QObject owner;
            StopOnSignals(&owner, *program_);
            QTimer::singleShot(0, &owner, [stop] { kill(getpid(), stop); });
            QTimer::singleShot(10000, &owner, [] { QCoreApplication::exit(1); });  // the signal never arrived
            QCOMPARE(QCoreApplication::exec(), 0);
        }
        QCOMPARE(dialogs_->shown.size(), std::size_t{0});
        QVERIFY(program_->main_window().isVisible());  // no close sequence
        QVERIFY(program_->store().unsaved);
        const std::string lost = EndWithoutClosing();  // main() returns
        QVERIFY(fs::exists(lost));

        dialogs_->message_answers = {DialogResult::Yes};
        QVERIFY(Restart());
        QCOMPARE(dialogs_->shown.size(), std::size_t{1});
        QVERIFY(dialogs_->shown[0].text.find(": 5 кадров. Восстановить её?") != std::string::npos);
        QCOMPARE(StoredFrames(), read);
    }

    // The description a save writes and the autosave keeps is the program's
    // own, not read back from the description window's fields: a field changed
    // without the window reporting it reaches neither.
    void SaveAndAutosaveTakeTheProgramsDescription() {
        QVERIFY(Start());
        Description description = DefaultDescription();
        description.additional = "дорога";
        description.reasons = "плавают обороты";
        program_->SetDescription(description);
        QCOMPARE(program_->description(), description);
        QCOMPARE(program_->description_window().Fields(), description);  // the window's copy
        {
            const QSignalBlocker unreported(program_->description_window().car_model());
            program_->description_window().car_model()->setText(QStringLiteral("не сообщено"));
        }
        BeginReading();
        for (int k = 1; k <= 3; ++k) Receive(k);
        QCOMPARE(OnDisk().extras.description, description);

        program_->SetIdle(true);
        fs::create_directories(folder_);
        const std::string saved = (folder_ / "drive.kvr").string();
        dialogs_->file_answers = {FileChoice{saved, 0}};
        program_->files().Save();
        std::string bytes;
        QVERIFY(ReadWholeFile(saved, bytes));
        const RecordLoad load = ReadRecordFile(bytes);
        QCOMPARE(load.status, RecordLoad::Status::Loaded);
        QCOMPARE(load.recording.description, description);
    }
};

}  // namespace kestrovin

QTEST_MAIN(kestrovin::RecoveryTest)
#include "recovery_test.moc"
