// The autosave seen from the program: written while reading, offered at the
// next start after the program was ended without saving, removed once the
// recording is safe or dropped, and a full disk reported once.
#include <QLineEdit>
#include <QTest>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

#include "capture/edge_list.h"
#include "capture/frame_encoder.h"
#include "files/autosave.h"
#include "files/description_window.h"
#include "platform/atomic_file.h"
#include "shell/program.h"
#include "support/scripted_dialogs.h"
#include "views/main_window.h"

namespace kestrovin {

namespace fs = std::filesystem;

class RecoveryTest : public QObject {
    Q_OBJECT

private:
    fs::path folder_;
    std::string path_;
    std::unique_ptr<testing::ScriptedDialogs> dialogs_;
    std::unique_ptr<Program> program_;

    // Starts as main() does and waits for the start-up frame (or a restored recording).
    bool Start() {
        dialogs_ = std::make_unique<testing::ScriptedDialogs>();
        return Restart();
    }
    bool Restart() {
        ShellOptions shell;
        shell.autosave_path = path_;
        shell.closing_wait_ms = 20;
        program_ = std::make_unique<Program>(*dialogs_, LocaleFormat{",", "H:mm:ss"}, "", std::move(shell));
        program_->Start();
        if (!QTest::qWaitForWindowExposed(&program_->main_window())) return false;
        // The question about a lost run comes with the deferred start, after the start-up frame.
        return QTest::qWaitFor(
            [&] { return program_->store().next_frame_number.load() >= 2 && program_->recovery_settled(); }, 5000);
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
        if (!ReadWholeFile(path_, bytes)) return {};
        const AutosaveLoad load = ReadAutosave(bytes);
        if (!load.ok) qWarning("%s", load.error.c_str());
        return load.snapshot;
    }
    std::vector<StoredFrame> StoredFrames() {
        return TakeSnapshot(program_->store(), {}).frames;
    }

private slots:
    void init() {
        folder_ = fs::temp_directory_path() / "kestrovin-recovery-test";
        fs::remove_all(folder_);
        path_ = (folder_ / "kestrovin" / "unsaved-recording").string();
    }
    void cleanup() {
        if (program_) program_->store().unsaved = false;
        program_.reset();
        fs::remove_all(folder_);
    }

    void AnUnsavedRunIsOfferedAndRestoredWithItsTimeStamps() {
        QVERIFY(Start());
        QVERIFY(!fs::exists(path_));  // the start-up frame is no recording
        Description description = DefaultDescription();
        description.reasons = "плавают обороты";
        program_->description_window().SetFields(description);
        BeginReading();
        for (int k = 1; k <= 5; ++k) Receive(k);
        const std::vector<StoredFrame> read = StoredFrames();
        QCOMPARE(OnDisk().frames, read);

        program_.reset();  // ended by a signal: no questions, the autosave stays
        QVERIFY(fs::exists(path_));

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
        QVERIFY(fs::exists(path_));  // still the only copy
        program_->main_window().Button5Click();  // "Удал.кадр": the autosave follows
        QCOMPARE(OnDisk().frames.size(), std::size_t{4});

        // "Новый", "Нет" to the unsaved question: dropped on purpose.
        dialogs_->message_answers = {DialogResult::No};
        program_->recording().ConfirmDiscard();
        program_->autosave()->Flush();
        QVERIFY(!fs::exists(path_));
    }

    void NoDeletesItASaveRemovesItADamagedOneIsSetAside() {
        QVERIFY(Start());
        BeginReading();
        for (int k = 1; k <= 3; ++k) Receive(k);
        program_.reset();
        dialogs_->message_answers = {DialogResult::No};
        QVERIFY(Restart());
        program_->autosave()->Flush();
        QVERIFY(!fs::exists(path_));
        QCOMPARE(program_->store().frame_count(), 1);

        BeginReading();
        for (int k = 1; k <= 3; ++k) Receive(k);
        QCOMPARE(OnDisk().frames.size(), std::size_t{3});
        program_->SetIdle(true);
        Description description = DefaultDescription();
        description.additional = "дорога";
        description.reasons = "проверка";
        program_->description_window().SetFields(description);
        const std::string saved = (folder_ / "drive.kvr").string();
        dialogs_->file_answers = {FileChoice{saved, 0}};
        program_->files().Save();
        QVERIFY(fs::exists(saved));
        program_->autosave()->Flush();
        QVERIFY(!fs::exists(path_));

        program_.reset();
        WriteFileAtomically(path_, "Kestrovin unsaved recording 1\nframes 4\n");
        QVERIFY(Restart());
        QCOMPARE(dialogs_->shown.back().kind, std::string("error"));
        QVERIFY(dialogs_->shown.back().text.find(path_ + ".damaged-") != std::string::npos);
        QCOMPARE(std::distance(fs::directory_iterator(fs::path(path_).parent_path()), fs::directory_iterator()), 1);
    }

    // The frames are safe in a file once it is loaded or saved; a clean close
    // (only ever with nothing unsaved) leaves no autosave either.
    void ALoadAndACleanCloseRemoveIt() {
        QVERIFY(Start());
        BeginReading();
        for (int k = 1; k <= 3; ++k) Receive(k);
        program_->SetIdle(true);
        Description description = DefaultDescription();
        description.additional = "дорога";
        description.reasons = "проверка";
        program_->description_window().SetFields(description);
        fs::create_directories(folder_);
        const std::string saved = (folder_ / "drive.kvr").string();
        dialogs_->file_answers = {FileChoice{saved, 0}};
        program_->files().Save();
        QVERIFY(fs::exists(saved));

        program_->SetIdle(false);  // the run goes on after the save
        Receive(4);
        QCOMPARE(OnDisk().frames.size(), std::size_t{4});
        program_->files().Load(saved);
        program_->autosave()->Flush();
        QVERIFY(!fs::exists(path_));
        QCOMPARE(program_->store().frame_count(), 3);

        program_->main_window().Button5Click();  // unsaved again
        QCOMPARE(OnDisk().frames.size(), std::size_t{2});
        dialogs_->message_answers = {DialogResult::No};  // "Данные не сохранены..." -> dropped
        QVERIFY(program_->main_window().close());
        program_->autosave()->Flush();
        QVERIFY(!fs::exists(path_));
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
        full.rlim_cur = fs::file_size(path_);  // no room for one more frame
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
};

}  // namespace kestrovin

QTEST_MAIN(kestrovin::RecoveryTest)
#include "recovery_test.moc"
