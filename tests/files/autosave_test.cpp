// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/autosave.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>

#include "platform/atomic_file.h"
#include "record/date_time.h"
#include "support/file_size_limit.h"
#include "support/temp_path.h"

namespace kestrovin {
namespace {

namespace fs = std::filesystem;

// Frame k of a made-up drive: every field differs from frame to frame.
StoredFrame MadeFrame(int k) {
    StoredFrame frame;
    // Byte i of frame k is k*7 + i*31 cut to eight bits, so it wraps past 255; for k = 1 and i = 1
    // it is 38, and neighbouring frames never share a value.
    for (std::size_t i = 0; i < frame.analogue.size(); ++i) frame.analogue[i] = static_cast<std::uint8_t>(k * 7 + i * 31);
    // Identifier bit i is bit (i % 5) of k: frame 5 (binary 101) sets bits 0, 2, 5, 7 and 10 and
    // clears the rest.
    for (std::size_t i = 0; i < 12; ++i) frame.identifier_bits[i] = static_cast<std::uint8_t>((k >> (i % 5)) & 1);
    for (std::size_t j = 0; j < 8; ++j) {
        // flags11[j] is set when k + j is a multiple of 3; flags12[j] is the parity of k*j, so
        // every flags12 entry is 0 for an even k.
        frame.flags11[j] = static_cast<std::uint8_t>((k + j) % 3 == 0);
        frame.flags12[j] = static_cast<std::uint8_t>((k * j) % 2);
    }
    frame.spare = static_cast<std::uint8_t>(k % 2);
    // 12 December 2026, 15:20:55.123 plus 1.34 s a frame: fractions of a second included.
    frame.time_stamp = ToDateTime({2026, 12, 12, 15, 20, 55, 123}) + (k - 1) * 1.34 / 86400.0;
    return frame;
}

// Frames 1 to `frames` come from MadeFrame and the extras are the same for every count, so
// MadeSnapshot(0) gives the extras alone and MadeSnapshot(n).frames equals the first n frames of
// any larger snapshot.
RecordingSnapshot MadeSnapshot(int frames) {
    RecordingSnapshot snapshot;
    for (int k = 1; k <= frames; ++k) snapshot.frames.push_back(MadeFrame(k));
    // An empty sample and a Windows path with a backslash check that empty texts and backslashes
    // come back as they were.
    snapshot.extras.samples[0] = {"1. Впрыск: 3,5 мс", "", "путь C:\\data\\x"};
    snapshot.extras.samples[2] = {"строка\nс переводом\r"};
    snapshot.extras.bookmarks[3] = "117";
    snapshot.extras.description.car_model = "Камри";
    // A real newline next to a literal backslash-n: reading back must not turn the two-character
    // text into a line break.
    snapshot.extras.description.additional = "первая строка\nвторая \\n не перевод\n";
    snapshot.extras.description.reasons = "плавают обороты";
    return snapshot;
}

class AutosaveTest : public ::testing::Test {
protected:
    // Only the folder is removed, not made again, so each test starts with the state folder
    // absent.
    void SetUp() override {
        folder_ = testing::ProcessTempPath(
            "autosave-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder_);
        path_ = (folder_ / "state" / "unsaved-recording").string();
    }
    void TearDown() override { fs::remove_all(folder_); }
    // An unreadable file fails the test and gives an empty string.
    std::string Contents(const std::string& path) {
        std::string bytes;
        EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
        return bytes;
    }
    fs::path folder_;
    std::string path_;
};

TEST(AutosaveFormat, KeepsWhatASaveWouldKeepWithFullTimeStamps) {
    const RecordingSnapshot snapshot = MadeSnapshot(2000);
    const AutosaveLoad load = ReadAutosave(WriteAutosave(snapshot));
    ASSERT_TRUE(load.ok) << load.error;
    // The written text is read back, so every field, including fractions of a second and the date,
    // must survive the round trip.
    EXPECT_EQ(load.snapshot, snapshot);  // time stamps compare exactly, date and fraction included
}

TEST(AutosaveFormat, ACutOrSpoiledFileIsDamaged) {
    const std::string good = WriteAutosave(MadeSnapshot(2));
    // A cut file keeps the frames whose lines it holds whole (lines 3 and 4), and nothing else.
    std::size_t line_end[4] = {};
    // line_end[i] is the offset just past the (i+1)-th newline; the header takes two lines, so
    // line_end[2] and line_end[3] end the lines of frames 1 and 2.
    for (std::size_t line = 0, at = 0; line < 4; ++line) line_end[line] = at = good.find('\n', at) + 1;
    // Every prefix shorter than the whole file is tried, from empty up to one byte short, and each
    // must be refused.
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        const AutosaveLoad load = ReadAutosave(good.substr(0, cut));
        ASSERT_FALSE(load.ok) << "cut after " << cut << " bytes";
        // Counts the frames whose lines the prefix holds whole: a cut exactly at line_end[2] keeps
        // frame 1, and any cut before it keeps none.
        const std::size_t whole = cut >= line_end[3] ? 2 : cut >= line_end[2] ? 1 : 0;
        // cut_short is set only when at least one frame is saved from the cut file.
        ASSERT_EQ(load.cut_short, whole > 0) << "cut after " << cut << " bytes";
        const std::vector<StoredFrame> frames = MadeSnapshot(static_cast<int>(whole)).frames;
        ASSERT_EQ(load.snapshot.frames, frames) << "cut after " << cut << " bytes";
        // load.cut is the number of frames lost, 2 - whole, and stays 0 when nothing could be
        // saved.
        ASSERT_EQ(load.cut, whole > 0 ? 2 - whole : 0) << "cut after " << cut << " bytes";
        ASSERT_EQ(load.snapshot.extras, RecordingExtras{}) << "cut after " << cut << " bytes";
    }
    // Replaces the first occurrence of `from` in the good file; a missing `from` fails the test.
    auto spoiled = [&](const std::string& from, const std::string& to) {
        std::string bytes = good;
        const std::size_t at = bytes.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return bytes.replace(at, from.size(), to);
    };
    for (const auto& [bytes, line] : std::vector<std::pair<std::string, std::string>>{
             {spoiled("recording 1", "recording 2"), "строка 1:"},
             {spoiled("frames 2", "frames 2001"), "строка 2:"},
             {spoiled("frames 2", "frames 3"), "строка 5:"},
             {"Kestrovin unsaved recording 1\nframes 1\nzz" + good.substr(good.find('\n', 40) + 3), "строка 3:"},
             {spoiled(" 0 ", " 2 "), "строка 4:"},
             {spoiled("\nsamples 3 0 1", "\nsamples 3 0"), "строка 5:"},
             {spoiled("C:\\\\data", "C:\\data"), "строка 8:"},
             {good + "x\n", "строка 31:"}}) {
        const AutosaveLoad load = ReadAutosave(bytes);
        EXPECT_FALSE(load.ok) << line;
        EXPECT_EQ(load.error.rfind(line, 0), 0u) << load.error;
    }
}

TEST_F(AutosaveTest, StartFindsNothingAnOfferOrADamagedFileSetAside) {
    EXPECT_EQ(FindAutosave(path_).kind, FoundAutosave::Kind::None);

    fs::create_directories(fs::path(path_).parent_path());
    // A readable autosave with no frames is nothing to offer, and FindAutosave deletes it.
    WriteFileAtomically(path_, WriteAutosave(RecordingSnapshot{}));
    EXPECT_EQ(FindAutosave(path_).kind, FoundAutosave::Kind::None);
    EXPECT_FALSE(fs::exists(path_)) << "an autosave without frames goes";

    // The offer names the time of frame 1 without its fraction (15:20:55, not 15:20:57 of frame 3)
    // and gives the count in the right Russian form: 3 кадра, 21 кадр, 12 кадров.
    for (const auto& [frames, text] : std::vector<std::pair<int, std::string>>{
             {3, "Найдена несохранённая запись, прочитанная 12.12.2026 в 15:20:55: 3 кадра. Восстановить её?"},
             {21, "21 кадр."},
             {12, "12 кадров."},
             {2000, "2000 кадров."}}) {
        WriteFileAtomically(path_, WriteAutosave(MadeSnapshot(frames)));
        const FoundAutosave found = FindAutosave(path_);
        ASSERT_EQ(found.kind, FoundAutosave::Kind::Offer);
        EXPECT_NE(found.text.find(text), std::string::npos) << found.text;
        EXPECT_EQ(found.snapshot, MadeSnapshot(frames));
        EXPECT_TRUE(fs::exists(path_)) << "kept until the user answers";
    }

    std::string damaged = WriteAutosave(MadeSnapshot(5));
    damaged.replace(damaged.find(" 0 "), 3, " 2 ");
    // The damaged file is moved to path_ + ".damaged-…", named in the text, which ends one
    // character after that name.
    for (int time = 0; time < 2; ++time) {  // a second damaged file finds another free name
        WriteFileAtomically(path_, damaged);
        const FoundAutosave found = FindAutosave(path_);
        ASSERT_EQ(found.kind, FoundAutosave::Kind::Damaged);
        EXPECT_FALSE(fs::exists(path_));
        const std::size_t at = found.text.find(path_ + ".damaged-");
        ASSERT_NE(at, std::string::npos) << found.text;
        const std::string aside = found.text.substr(at, found.text.size() - at - 1);
        EXPECT_EQ(Contents(aside), damaged) << "never deleted";
    }
    // After two damaged files the folder holds only the two set-aside copies: the autosave itself
    // is gone and no lock was made.
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(path_).parent_path()), fs::directory_iterator()), 2);

    // Cut inside its fourth frame: the three before are offered, the file set aside whole.
    const std::string whole = WriteAutosave(MadeSnapshot(5));
    std::size_t at = 0;
    for (int line = 0; line < 5; ++line) at = whole.find('\n', at) + 1;
    const std::string cut = whole.substr(0, at + 10);
    WriteFileAtomically(path_, cut);
    const FoundAutosave found = FindAutosave(path_);
    ASSERT_EQ(found.kind, FoundAutosave::Kind::Offer);
    EXPECT_NE(found.text.find("файл обрывается (строка 6: файл обрывается): целы 3 кадра, обрезано 2 кадра"),
              std::string::npos)
        << found.text;
    EXPECT_EQ(found.snapshot.frames, MadeSnapshot(3).frames);
    EXPECT_FALSE(fs::exists(path_));
    const std::size_t named = found.text.find(path_ + ".damaged-");
    ASSERT_NE(named, std::string::npos) << found.text;
    // In this text the set-aside name is followed by ". ", which marks where it ends.
    EXPECT_EQ(Contents(found.text.substr(named, found.text.find(". ", named) - named)), cut);
}

// Every copy's autosave has a name of its own; the start finds them all, newest
// first, and passes over every other file of the folder.
TEST_F(AutosaveTest, EachCopyHasItsOwnNameAndTheStartFindsThemAll) {
    const std::string folder = fs::path(path_).parent_path().string();
    // While no name is claimed, NewAutosavePath gives a new name; claiming it with a keeper makes
    // the next call give another.
    const std::string first = NewAutosavePath(folder);
    AutosaveKeeper keeper(first);  // claims it: the next name differs even within the second
    const std::string second = NewAutosavePath(folder);
    EXPECT_NE(first, second);
    // Take returns null for a name another keeper holds.
    EXPECT_EQ(AutosaveClaim::Take(first), nullptr);
    for (const std::string& name : {first, second, folder + "/unsaved-recording"})
        WriteFileAtomically(name, WriteAutosave(MadeSnapshot(1)));
    // Write times are set so that first is newest, second a minute older and the plain name two
    // minutes older, the order AutosavesIn must list them in.
    const auto now = fs::last_write_time(first);
    fs::last_write_time(second, now - std::chrono::minutes(1));
    fs::last_write_time(folder + "/unsaved-recording", now - std::chrono::minutes(2));
    // Set-aside copies, temporary files, names with another suffix and a doubled lock suffix are
    // not autosaves and must be passed over.
    for (const char* other : {"unsaved-recording.damaged-20261213-101010", ".kv1234.tmp", "unsaved-recording-x1",
                              "notes", "unsaved-recording-1.lock.lock"})
        WriteFileAtomically(folder + "/" + other, "x");
    // A lock without its autosave is still listed, under the name without ".lock", and last.
    WriteFileAtomically(folder + "/unsaved-recording-20261213-101010-7.lock", "");  // a lock left alone
    EXPECT_EQ(AutosavesIn(folder), (std::vector<std::string>{first, second, folder + "/unsaved-recording",
                                                             folder + "/unsaved-recording-20261213-101010-7"}));

    keeper.Remove();
}

// A keeper that ends with its file removed takes its lock file along; one that
// ends with the file there (the recording unsaved) leaves both for the next start.
TEST_F(AutosaveTest, TheLockFileGoesOnlyWithTheAutosave) {
    const std::string folder = fs::path(path_).parent_path().string();
    {
        // A keeper that ends without Remove leaves both its file and path_ + ".lock"; the second
        // keeper on the same name shows the claim ends with the first.
        AutosaveKeeper keeper(path_);
        keeper.Store(MadeSnapshot(2));
    }
    EXPECT_TRUE(fs::exists(path_));
    EXPECT_TRUE(fs::exists(path_ + ".lock"));
    {
        AutosaveKeeper keeper(path_);
        // Remove, followed by the keeper's end, must leave the folder empty.
        keeper.Remove();
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 0);
}

TEST_F(AutosaveTest, AKilledProgramLeavesEveryFrameStoredBeforeTheKill) {
    // Frames that the child has flushed and reported; the kill comes after this point.
    constexpr int kConfirmed = 60;
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The reading program: a frame after another, the autosave handed each new state.
        AutosaveKeeper keeper(path_);
        // k counts from 1 to kStoreCapacity and then starts again at 1 (with 2000 that is 2000 →
        // 1), so the child never ends on its own and only the kill stops it.
        for (int k = 1;; k = k % kStoreCapacity + 1) {
            RecordingSnapshot snapshot = MadeSnapshot(0);
            for (int i = 1; i <= k; ++i) snapshot.frames.push_back(MadeFrame(i));
            keeper.Store(std::move(snapshot));
            // Flush makes the 60-frame state reach the disk before the one-byte report, so the
            // parent knows that many frames are stored.
            if (k == kConfirmed) {
                keeper.Flush();
                [[maybe_unused]] const ssize_t n = write(report[1], "!", 1);
            }
        }
    }
    // The parent keeps only the read end, which it blocks on until the child reports.
    close(report[1]);
    char sign = 0;
    ASSERT_EQ(read(report[0], &sign, 1), 1);
    close(report[0]);
    // Taken while the child is still alive, so a running copy's claim is what is tested.
    const bool held_while_running = AutosaveClaim::Take(path_) == nullptr;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(held_while_running) << "another copy must not take a running copy's autosave";
    EXPECT_NE(AutosaveClaim::Take(path_), nullptr) << "the kill released it";

    const FoundAutosave found = FindAutosave(path_);
    ASSERT_EQ(found.kind, FoundAutosave::Kind::Offer) << found.text;
    // The kill may come after a later state was stored, so any count of at least kConfirmed
    // passes, but the frames must run 1, 2, 3 … with no mixing of two states.
    ASSERT_GE(found.snapshot.frames.size(), static_cast<std::size_t>(kConfirmed));
    for (std::size_t i = 0; i < found.snapshot.frames.size(); ++i)
        ASSERT_EQ(found.snapshot.frames[i], MadeFrame(static_cast<int>(i) + 1)) << "frame " << i + 1;
    EXPECT_EQ(found.snapshot.extras, MadeSnapshot(0).extras);
}

TEST_F(AutosaveTest, AFullDiskIsReportedOnceAndKeepsThePreviousAutosave) {
    AutosaveKeeper keeper(path_);
    keeper.Store(MadeSnapshot(10));
    keeper.Flush();
    const std::string before = Contents(path_);
    // The earlier autosave is under the 4096-byte limit, so only the larger states fail to be
    // written.
    ASSERT_LT(before.size(), 4096u);
    {
        const testing::FileSizeLimit full(4096);
        for (int frames = 100; frames < 104; ++frames) {
            keeper.Store(MadeSnapshot(frames));
            keeper.Flush();
            const std::optional<std::string> failure = keeper.TakeFailure();
            // Only the first failed write gives a failure; later failures while the limit holds
            // stay silent, and the earlier file stays as it was.
            EXPECT_EQ(failure.has_value(), frames == 100) << frames;
            if (failure) {
                EXPECT_NE(failure->find("Автосохранение не записано: "), std::string::npos) << *failure;
            }
            EXPECT_EQ(Contents(path_), before);
        }
    }
    // Once the limit is gone, the next store is written and nothing is reported.
    keeper.Store(MadeSnapshot(104));
    keeper.Flush();
    EXPECT_FALSE(keeper.TakeFailure());
    EXPECT_EQ(ReadAutosave(Contents(path_)).snapshot, MadeSnapshot(104));
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(path_).parent_path()), fs::directory_iterator()), 2)
        << "the autosave and its lock, no temporary file is left behind";
    keeper.Remove();
    // Remove goes through the writer too, so Flush is needed before the file is checked.
    keeper.Flush();
    EXPECT_FALSE(fs::exists(path_));
}

TEST(BackgroundWriter, ANewerJobReplacesAWaitingOneAndOrderIsKept) {
    std::promise<void> started, release;
    std::shared_future<void> released = release.get_future().share();
    std::future<void> running = started.get_future();
    std::vector<std::pair<std::string, std::string>> calls;  // only the writer thread touches it until Flush
    {
        // The first call waits until released, so the jobs handed over meanwhile must wait in the
        // writer.
        BackgroundWriter writer([&](const std::string& path, std::string_view bytes) {
            if (calls.empty()) released.wait();
            calls.emplace_back(path, bytes);
        });
        // Write takes a path and a function that makes the bytes; `started` is set from inside
        // that function, so the wait below returns only once a1 is being written.
        writer.Write("a", [&] {
            started.set_value();
            return std::string("a1");
        });
        running.wait();  // a1 is being written; what follows waits
        writer.Write("b", [] { return std::string("b1"); });
        // While a1 blocks, a2 and then a3 replace the waiting job for "a", and "b", handed over
        // first, keeps its place ahead of it: the calls are a1, b1, a3.
        writer.Write("a", [] { return std::string("a2"); });
        writer.Write("a", [] { return std::string("a3"); });
        release.set_value();
        writer.Flush();
        ASSERT_EQ(calls.size(), 3u);
        EXPECT_EQ(calls[0].second + calls[1].second + calls[2].second, "a1b1a3");
        // Handed over after Flush and never flushed; the writer's destructor must still write it.
        writer.Write("c", [] { return std::string("c1"); });
    }  // the destructor finishes what was handed over
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[3].second, "c1");
}

}  // namespace
}  // namespace kestrovin
