// SPDX-License-Identifier: GPL-3.0-or-later
// The save and load commands without a window: scripted dialogs, a recorded host.
#include "files/file_commands.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/atomic_file.h"
#include "support/scripted_dialogs.h"

namespace kestrovin {
namespace {

// Fills all eleven fields with non-empty text, so a save with this description goes straight to
// the file dialog. The incomplete-description test blanks the year to force the prompt and the
// modal edit instead.
Description CompleteDescription() {
    return {"Camry", "1990", "200000", "3S-FE", "бензин", "4", "A140E", "автомат", "передний", "трасса", "холостой"};
}

// Stands for the program object: records what the commands ask to show, and
// is the recording's host, so loads can draw and move the frame scroll bar.
class RecordedHost final : public FileCommandsHost, public RecordingViews, public RunControl {
public:
    // Holds a reference to the fixture's store so MarkSaved can clear its unsaved flag. The
    // fixture declares store_ before host_, so the store is built first and destroyed last.
    explicit RecordedHost(FrameStore& store) : store_(store) {}

    // DescriptionFields hands this to the commands when they save, and SetDescription overwrites
    // it when they load. The load test blanks it first so that only the file can restore it.
    Description description = CompleteDescription();
    std::optional<Description> description_after_edit;  // nullopt: the user cancels the modal edit
    std::string file;                                   // the short name shown in the status bar
    // Each host call is logged as one string, such as "info <text>" or "saved <name>", in call
    // order. Called searches this log, and some tests read front() to check which call came first.
    std::vector<std::string> calls;
    // Frame numbers passed to DrawFrame, in order. After a ten-frame load the tests expect {10,
    // 5}: the last frame, then the middle one.
    std::vector<int> drawn;
    // Changed only through SetIdle; a finished record save is expected to leave it true.
    bool idle = false;

    // FileCommandsHost
    Description DescriptionFields() const override { return description; }
    void SetDescription(const Description& d) override { description = d; }
    // Stands in for the modal edit. When description_after_edit is empty it reports a cancel and
    // leaves description alone. Otherwise it copies that value in and reports acceptance, even if
    // the copy is still incomplete.
    bool EditDescription() override {
        calls.push_back("edit description");
        if (!description_after_edit) return false;
        description = *description_after_edit;
        return true;
    }
    void ShowDescription() override { calls.push_back("show description"); }
    void FinishStartUp() override { calls.push_back("finish start-up"); }
    void SetInfo(const std::string& text) override { calls.push_back("info " + text); }
    // Clears the store's unsaved flag and keeps only the short name, so ".../drive.kvr" becomes
    // "drive.kvr". The tests expect a table export never to reach this.
    void MarkSaved(const std::string& path) override {
        store_.unsaved = false;
        file = ShortFileName(path);
        calls.push_back("saved " + file);
    }
    // True once MarkSaved has stored a name; the export test sets file directly to act as an
    // already saved recording.
    bool HasFile() const override { return !file.empty(); }
    void MarksChanged() override { calls.push_back("marks"); }
    void ShowSamplesView() override { calls.push_back("samples view"); }
    void RebuildGraph() override { calls.push_back("rebuild graph"); }
    // The count lets tests require exactly one call per successful load and none when the
    // recording is kept.
    void ForgetReadingRun() override { ++forgotten_runs; }
    int forgotten_runs = 0;
    // RecordingViews
    void DrawFrame(int k) override { drawn.push_back(k); }
    // The position, follow and deletion hooks do nothing, because these tests check only drawing
    // and idleness.
    void ShowFramePosition(int, int) override {}
    void FollowNewest() override {}
    void KeepOnFrame(int) override {}
    void FramesDeleted(int, int) override {}
    // RunControl
    bool IsIdle() const override { return idle; }
    void StopInitialTimer() override {}
    void StoreFilled() override {}
    void SetIdle(bool value) override { idle = value; }
    void SaveRecording() override {}
    void RecordingCleared() override {}

    // Compares whole strings, so an "info" check must spell out the complete message.
    bool Called(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }

private:
    FrameStore& store_;
};

class FileCommandsTest : public ::testing::Test {
protected:
    // Each test gets its own folder under the temp directory, named from the run's random seed and
    // the test's name. Any leftover from an earlier run is deleted before the folder is created,
    // so every test starts with an empty folder.
    FileCommandsTest()
        : folder_(std::filesystem::temp_directory_path() /
                  ("kestrovin-file-commands-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        // host_ fills both callback roles the recording takes, matching the RecordingViews and
        // RunControl bases of RecordedHost.
        recording_.Attach(host_, host_);
    }
    ~FileCommandsTest() override { std::filesystem::remove_all(folder_); }

    std::string Path(const std::string& name) const { return (folder_ / name).string(); }

    // Frames 1..n whose first byte is their number, unsaved.
    void Record(int n) {
        for (int k = 1; k <= n; ++k) {
            // The first byte is the frame's number, which is how later checks such as
            // frame(3).analogue[0] == 3 tell frames apart. k is cast to uint8_t, so it must stay
            // below 256.
            current_ = MakeFrame({static_cast<std::uint8_t>(k), 0, 0, 0, 0, 228, 0, 0, 0, 0, 0, 0});
            recording_.AppendFrame();
        }
        // Set explicitly, so every test starts from an unsaved recording whatever AppendFrame does
        // with the flag.
        store_.unsaved = true;
    }

    // Members are built in declaration order, and later ones bind references to earlier ones.
    // host_ needs store_; recording_ needs store_, current_ and dialogs_; files_ needs all of
    // them. Moving a member up would hand out a reference to an object not yet constructed.
    std::filesystem::path folder_;
    FrameStore store_;
    Frame current_;
    RecordingMarks marks_;
    testing::ScriptedDialogs dialogs_;
    RecordedHost host_{store_};
    // The clock returns one fixed DateTime, so recorded stamps do not depend on when the test
    // runs.
    Recording recording_{store_, current_, dialogs_, [] { return DateTime{45000.5}; }};
    // A comma as decimal separator and hour-without-leading-zero times, as in the Russian locale.
    LocaleFormat locale_{",", "H:mm:ss"};
    FileCommands files_{store_, recording_, host_, host_, marks_, dialogs_, locale_, host_};
};

TEST_F(FileCommandsTest, SavedRecordingLoadsBackWithMarksDescriptionAndNumbering) {
    Record(10);
    marks_.samples[0] = std::vector<std::string>(28, "7");
    marks_.bookmarks[3] = "6";
    // The typed ".txt" name with filter 0 must come out as drive.kvr; the filter decides the
    // extension, not what was typed.
    dialogs_.file_answers.push_back(FileChoice{Path("drive.txt"), 0});
    files_.Save();
    EXPECT_TRUE(std::filesystem::is_regular_file(Path("drive.kvr"))) << "the record filter's extension";
    EXPECT_FALSE(store_.unsaved.load());
    EXPECT_EQ(host_.file, "drive.kvr");
    EXPECT_TRUE(host_.Called("info Данные в: drive.kvr"));
    EXPECT_TRUE(host_.idle);

    std::vector<FrameBytes> saved_frames;  // the file keeps times of day only
    // The frames are copied now, because ClearRecording below discards them. Comparing bytes
    // leaves the time stamps aside, since the file keeps only the time of day.
    for (int k = 1; k <= 10; ++k) saved_frames.push_back(BytesOf(store_.frame(k)));
    // Every piece of state the file holds is reset, so each check after the load proves the file
    // restored it.
    recording_.ClearRecording();
    marks_ = RecordingMarks{};
    host_.description = {};
    host_.file.clear();
    host_.drawn.clear();
    dialogs_.file_answers.push_back(FileChoice{Path("drive.kvr"), 0});
    // With an empty path Load asks the file dialog, and the scripted answer queued just above
    // opens the saved file.
    files_.Load("");

    EXPECT_EQ(store_.frame_count(), 10);
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(BytesOf(store_.frame(k)), saved_frames[static_cast<std::size_t>(k - 1)]) << k;
    EXPECT_EQ(store_.next_frame_number.load(), 11) << "reading on appends after the loaded frames";
    // With ten frames the middle one is 10 / 2 = 5. That is also the second entry in drawn, after
    // the last frame.
    EXPECT_EQ(store_.current_frame(), 5) << "a load shows its middle frame";
    EXPECT_EQ(host_.drawn, (std::vector<int>{10, 5}));
    EXPECT_EQ(marks_.samples[0].front(), "7");
    EXPECT_EQ(marks_.bookmarks[3], "6");
    EXPECT_EQ(host_.description, CompleteDescription());
    EXPECT_EQ(host_.file, "drive.kvr");
    EXPECT_FALSE(store_.unsaved.load());
    EXPECT_TRUE(host_.Called("info Данные из: drive.kvr"));
    EXPECT_TRUE(host_.Called("show description")) << "the additional text is not empty";
    EXPECT_TRUE(host_.Called("samples view")) << "the first sample column has values";
    EXPECT_TRUE(host_.Called("rebuild graph"));
    EXPECT_EQ(host_.forgotten_runs, 1) << "the last reading run's counts are not the file's";

    // With a file, the save dialog suggests the file last opened.
    dialogs_.file_answers.push_back(std::nullopt);
    files_.Save();
    EXPECT_EQ(dialogs_.shown.back().text, Path("drive.kvr"));
}

TEST_F(FileCommandsTest, TableFilterWritesTheExportAndFinishesTheStartUpFirst) {
    Record(2);
    // drive.kvr is typed with filter 1, so the table filter turns the name into drive.csv, and no
    // .kvr file may appear.
    dialogs_.file_answers.push_back(FileChoice{Path("drive.kvr"), 1});
    files_.Save();
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(Path("drive.csv"), bytes));
    EXPECT_FALSE(std::filesystem::exists(Path("drive.kvr")));
    EXPECT_EQ(host_.calls.front(), "finish start-up");
    EXPECT_EQ(dialogs_.shown.front().text, "") << "no file yet: nothing suggested";
}

// A table export cannot be opened again: it leaves the recording as unsaved (or
// saved) as it was, with its own file, and says it exported.
TEST_F(FileCommandsTest, TableExportLeavesTheUnsavedFlagAndTheFileAsTheyWere) {
    // Both starting states are tried. Record appends two frames each pass without clearing, which
    // does not matter for these checks.
    for (const bool unsaved : {true, false}) {
        Record(2);
        store_.unsaved = unsaved;
        host_.file = unsaved ? "" : "trip.kvr";
        host_.calls.clear();
        // Deleting the export from the previous pass keeps the replace question from appearing,
        // since no message answer is queued for it.
        std::filesystem::remove(Path("drive.csv"));
        // A typed name without an extension gets the table filter's ".csv".
        dialogs_.file_answers.push_back(FileChoice{Path("drive"), 1});
        files_.Save();
        EXPECT_TRUE(std::filesystem::is_regular_file(Path("drive.csv")));
        EXPECT_EQ(store_.unsaved.load(), unsaved);
        EXPECT_EQ(host_.file, unsaved ? "" : "trip.kvr");
        EXPECT_TRUE(host_.Called("info Экспорт в таблицу: drive.csv"));
        EXPECT_FALSE(host_.Called("info Данные в: drive.csv"));
    }
}

// The name typed gets the filter's extension; a file of that final name is
// replaced only when the user says so, every time.
TEST_F(FileCommandsTest, ExistingFileOfTheFinalNameIsReplacedOnlyAfterYes) {
    struct Case {
        const char* typed;
        int filter;
        const char* written;
    };
    // Cases 1 and 3 append the filter's extension; cases 2 and 4 keep or swap ".kvr". The question
    // and the write always use the final name.
    for (const Case& c : {Case{"поездка1", 0, "поездка1.kvr"}, Case{"поездка1.kvr", 0, "поездка1.kvr"},
                          Case{"поездка1", 1, "поездка1.csv"}, Case{"поездка1.kvr", 1, "поездка1.csv"}}) {
        SCOPED_TRACE(std::string(c.typed) + " -> " + c.written);
        // The final name must already hold a file, so that every save below meets the replace
        // question.
        WriteFileAtomically(Path(c.written), "older recording");
        Record(2);
        // No is answered before Yes, so the old text is still there for the No pass to find. One
        // message answer is queued each time, for the single question.
        for (const DialogResult answer : {DialogResult::No, DialogResult::Yes}) {
            dialogs_.shown.clear();
            dialogs_.message_answers = {answer};
            dialogs_.file_answers.push_back(FileChoice{Path(c.typed), c.filter});
            files_.Save();
            // Two dialogs are expected: the file dialog first and then the replace question.
            ASSERT_EQ(dialogs_.shown.size(), std::size_t{2});
            EXPECT_EQ(dialogs_.shown[1].text, std::string("Файл ") + c.written + " уже существует. Заменить его?");
            EXPECT_EQ(dialogs_.shown[1].buttons, DialogButtons::YesNo);
            std::string bytes;
            ASSERT_TRUE(ReadWholeFile(Path(c.written), bytes));
            // The old content survives exactly when the answer was No.
            EXPECT_EQ(bytes == "older recording", answer == DialogResult::No);
        }
        // Each case starts from Record(2), which sets unsaved. After the Yes pass only a record
        // file (filter 0) clears the flag; a table export leaves it set.
        EXPECT_EQ(store_.unsaved.load(), c.filter == 1) << "a replaced record file saves the recording";
        std::filesystem::remove(Path(c.written));
    }
}

TEST_F(FileCommandsTest, IncompleteDescriptionIsAskedForAndNothingIsWrittenWithoutIt) {
    Record(2);
    // An empty year makes the description incomplete, so every save below first asks for the
    // description to be filled in.
    host_.description.year = "";
    // In the first pass the edit is cancelled, so the first prompt is the only message. In the
    // second pass the edit returns a copy that still has no year, and the second message follows.
    for (const bool edited : {false, true}) {
        dialogs_.shown.clear();
        // Two OK answers cover the case that shows two messages; the cancelled case uses only one.
        dialogs_.message_answers = {DialogResult::Ok, DialogResult::Ok};
        host_.description_after_edit = edited ? std::optional<Description>(host_.description) : std::nullopt;
        files_.Save();
        ASSERT_FALSE(dialogs_.shown.empty());
        EXPECT_EQ(dialogs_.shown.front().text, "Заполните коментарии к данным!");
        EXPECT_EQ(dialogs_.shown.back().text, edited ? "Коментарии не были заполнены!" : "Заполните коментарии к данным!");
        EXPECT_TRUE(store_.unsaved.load());
    }
    // The folder is still empty: neither the cancel nor the incomplete edit reached the file
    // dialog.
    EXPECT_TRUE(std::filesystem::is_empty(folder_));

    // This time the edit fills every field, so after the one prompt the save carries on to the
    // file dialog and writes the file.
    host_.description_after_edit = CompleteDescription();  // filled in the modal edit: the save goes on
    dialogs_.message_answers = {DialogResult::Ok};
    dialogs_.file_answers.push_back(FileChoice{Path("drive.kvr"), 0});
    files_.Save();
    EXPECT_FALSE(store_.unsaved.load());
}

TEST_F(FileCommandsTest, FailedWriteKeepsTheRecordingUnsavedAndSaysWhy) {
    Record(2);
    // The parent folder does not exist, so writing fails, and the error message that follows needs
    // the OK answer queued below.
    dialogs_.file_answers.push_back(FileChoice{Path("missing-folder/drive.kvr"), 0});
    dialogs_.message_answers.push_back(DialogResult::Ok);
    files_.Save();
    EXPECT_TRUE(store_.unsaved.load());
    EXPECT_TRUE(host_.file.empty());
    ASSERT_FALSE(dialogs_.shown.empty());
    EXPECT_EQ(dialogs_.shown.back().text, "Ошибка записи в файл.");
}

// A description typed with a character the file's code page lacks: the save
// says which and where, and writes nothing.
TEST_F(FileCommandsTest, TextTheFileCannotHoldIsNamedAndNothingIsWritten) {
    Record(2);
    struct Case {
        std::string Description::*field;
        int filter;
        const char* said;
    };
    // The record filter is checked with a vehicle field and the table filter with the additional
    // text; each message starts with the file's final name and the field's caption.
    for (const Case& c : {Case{&Description::engine_model, 0, "Файл drive.kvr не сохранён: поле «Двигатель: Модель»: "},
                          Case{&Description::additional, 1, "Файл drive.csv не сохранён: поле «Дополнительное описание»: "}}) {
        host_.description = CompleteDescription();
        // Ω is a character outside Windows-1251 in both the record and the export writers.
        host_.description.*c.field = "3S-FE Ω";
        dialogs_.file_answers.push_back(FileChoice{Path("drive"), c.filter});
        files_.Save();
        ASSERT_FALSE(dialogs_.shown.empty());
        const std::string said = dialogs_.shown.back().text;
        // rfind(prefix, 0) == 0 checks that the message starts with the expected text.
        EXPECT_EQ(said.rfind(c.said, 0), 0u) << said;
        // The message must quote the character and give its Unicode code point.
        EXPECT_NE(said.find("«Ω» (U+03A9)"), std::string::npos) << said;
    }
    EXPECT_TRUE(store_.unsaved.load());
    EXPECT_TRUE(host_.file.empty());
    EXPECT_FALSE(std::filesystem::exists(Path("drive.kvr")));
    EXPECT_FALSE(std::filesystem::exists(Path("drive.csv")));
}

TEST_F(FileCommandsTest, DamagedForeignAndMissingFilesLeaveTheRecordingAsItWas) {
    Record(3);
    // The header line is right, but the count line is not a number: this is the damaged case, as
    // opposed to a foreign file.
    WriteFileAtomically(Path("broken.kvr"), std::string(kRecordHeader) + "\r\nnot a frame count\r\n");
    WriteFileAtomically(Path("other.kvr"), "something else\r\n");
    // A non-empty path skips the file dialog, so no file answer is queued for these loads.
    files_.Load(Path("broken.kvr"));
    ASSERT_FALSE(dialogs_.shown.empty());
    EXPECT_EQ(dialogs_.shown.back().kind, "error");
    EXPECT_EQ(dialogs_.shown.back().text.rfind("Файл broken.kvr повреждён и не загружен: ", 0), 0u);
    EXPECT_FALSE(host_.Called("rebuild graph")) << "a damaged file changes no view";
    files_.Load(Path("other.kvr"));
    // A file without the header gets only a line in the info field and no dialog.
    EXPECT_TRUE(host_.Called("info Файл не этой программы"));
    EXPECT_TRUE(host_.Called("rebuild graph")) << "the closing steps run after a foreign file too";
    files_.Load(Path("missing.kvr"));
    // Only the damaged file showed a dialog; the foreign file and the path with no file added
    // none.
    EXPECT_EQ(dialogs_.shown.size(), std::size_t{1}) << "a missing file: no message";
    // The three recorded frames, their content, the unsaved flag and the missing file name must
    // all be as before the three loads.
    EXPECT_EQ(store_.frame_count(), 3);
    EXPECT_EQ(store_.frame(3).analogue[0], std::uint8_t{3});
    EXPECT_TRUE(store_.unsaved.load());
    EXPECT_TRUE(host_.file.empty());
    EXPECT_EQ(host_.forgotten_runs, 0) << "the recording shown is still the run's";
}

}  // namespace
}  // namespace kestrovin
