// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_path.h"

namespace kestrovin {
namespace {

namespace fs = std::filesystem;

// Each test gets its own folder, named after the test under the process's temporary path. Anything
// left there from an earlier run is removed first, and the folder is removed again afterwards.
class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = testing::ProcessTempPath("atomic-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Names directly inside the folder; subfolders are not entered.
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder_)) names.insert(entry.path().filename().string());
        return names;
    }

    fs::path folder_;
};

// A failed read is recorded as a test failure and still returns whatever bytes were read.
std::string Read(const fs::path& path) {
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(path.string(), bytes)) << path;
    return bytes;
}

// Field 22 of /proc/PID/stat: the process's start.
std::string StartOf(pid_t pid) {
    // The command name in parentheses may itself contain spaces, so parsing starts two characters
    // after the last ')', which is field 3. Reading fields 3 through 22 leaves the start field in
    // `field`.
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    for (int n = 3; n <= 22; ++n) fields >> field;
    return field;
}

// Links that lead nowhere are refused and stay links; a dangling link gets its
// target created, as writing through a link does.
TEST_F(AtomicFileTest, LinkThatLeadsNowhereIsRefusedAndStays) {
    // a.csv and b.csv point at each other and self.csv at itself, so no path through them ever
    // reaches a file.
    fs::create_symlink("b.csv", folder_ / "a.csv");
    fs::create_symlink("a.csv", folder_ / "b.csv");
    fs::create_symlink("self.csv", folder_ / "self.csv");
    for (const char* name : {"a.csv", "self.csv"}) {
        const std::string path = (folder_ / name).string();
        try {
            WriteFileAtomically(path, "export");
            ADD_FAILURE() << name << " was written";
        } catch (const FileWriteError& error) {
            EXPECT_EQ(error.stage(), FileWriteError::Stage::Create) << name;
            EXPECT_NE(std::string(error.what()).find(path + ": символическая ссылка"), std::string::npos) << error.what();
        }
    }
    EXPECT_TRUE(fs::is_symlink(folder_ / "a.csv"));
    EXPECT_TRUE(fs::is_symlink(folder_ / "b.csv"));
    EXPECT_TRUE(fs::is_symlink(folder_ / "self.csv"));
    EXPECT_EQ(Names(), (std::set<std::string>{"a.csv", "b.csv", "self.csv"})) << "no temporary file is left";

    // The link is made before its target's folder exists. Writing through it creates sub/new.csv
    // and leaves the link itself in place.
    fs::create_symlink("sub/new.csv", folder_ / "dangling.csv");
    fs::create_directory(folder_ / "sub");
    WriteFileAtomically((folder_ / "dangling.csv").string(), "export");
    EXPECT_TRUE(fs::is_symlink(folder_ / "dangling.csv"));
    EXPECT_EQ(Read(folder_ / "sub" / "new.csv"), "export");
}

// A writer names its temporary file after its process; a write removes the
// ones whose process no longer runs (a pid gone, or used again by a process
// with another start) and nothing else.
TEST_F(AtomicFileTest, TemporaryFilesOfEndedWritersAreRemovedByTheNextWrite) {
    // The name a writer in another process uses, seen as the file appears.
    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // The watch is set before the fork, so the child's first file creation is seen. A rename
    // raises no IN_CREATE, so that first name is the temporary file.
    ASSERT_GE(inotify_add_watch(watch, folder_.c_str(), IN_CREATE), 0);
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        WriteFileAtomically((folder_ / "drive.kvr").string(), "frames");
        // _exit skips the atexit handlers and static destructors the child inherited from the test
        // process.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    alignas(inotify_event) char events[4096];
    pollfd ready{watch, POLLIN, 0};
    // Waits up to five seconds for the create event.
    ASSERT_EQ(poll(&ready, 1, 5000), 1);
    const ssize_t got = read(watch, events, sizeof events);
    close(watch);
    ASSERT_GT(got, 0);
    const std::string left = reinterpret_cast<const inotify_event*>(events)->name;  // the first file created
    // .kv-PID-START-XXXXXX.tmp
    std::vector<std::string> parts;
    // Splits on every '-', keeping empty pieces, so extra or missing dashes change the part count.
    for (std::size_t at = 0, dash; at <= left.size(); at = dash + 1) {
        dash = std::min(left.find('-', at), left.size());
        parts.push_back(left.substr(at, dash - at));
    }
    const auto digits = [](const std::string& s) {
        return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const auto lower_alnum = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); };
    ASSERT_EQ(parts.size(), 4u) << left;
    EXPECT_EQ(parts[0], ".kv") << left;
    EXPECT_TRUE(digits(parts[2])) << left;
    ASSERT_EQ(parts[3].size(), 10u) << left;
    // The last part must be six lowercase letters or digits followed by ".tmp".
    EXPECT_TRUE(std::all_of(parts[3].begin(), parts[3].begin() + 6, lower_alnum)) << left;
    EXPECT_EQ(parts[3].substr(6), ".tmp") << left;
    EXPECT_EQ(parts[1], std::to_string(writer));

    // A writer that still runs, in another process and in this one.
    const pid_t running = fork();
    ASSERT_GE(running, 0);
    if (running == 0) {
        // The child sleeps until it is killed, so its pid stays in use during the write.
        pause();
        _exit(0);
    }
    const std::string self = std::to_string(getpid());
    // Each kept name fails one condition for removal: a writer still running (the child or this
    // process, each with its real start), no pid at all, a wrong suffix, text before ".kv",
    // uppercase random letters, a pid with a leading zero, a folder, or the target itself.
    const std::set<std::string> kept{".kv-" + std::to_string(running) + "-" + StartOf(running) + "-aaaaaa.tmp",
                                     ".kv-" + self + "-" + StartOf(getpid()) + "-bbbbbb.tmp",
                                     ".kvcccccc.tmp",  // whose writer cannot be told
                                     ".kv-" + std::to_string(writer) + "-1-dddddd.tmp.keep",
                                     "copy.kv-" + std::to_string(writer) + "-1-eeeeee.tmp",
                                     ".kv-" + std::to_string(writer) + "-1-FFFFFF.tmp",
                                     ".kv-0" + std::to_string(writer) + "-1-hhhhhh.tmp",
                                     ".kv-" + std::to_string(writer) + "-1-folder.tmp",
                                     "drive.kvr"};
    // Both of these are removed: the ended child's real leftover, and this process's pid with a
    // start that is not its own, which stands for a pid reused by another process.
    const std::set<std::string> removed{left,  // as a writer killed in the middle leaves it
                                        ".kv-" + self + "-" + StartOf(getpid()) + "0-gggggg.tmp"};
    for (const std::string& name : kept) {
        if (name.find("folder") != std::string::npos) {
            fs::create_directory(folder_ / name);
        } else if (name != "drive.kvr") {
            std::ofstream(folder_ / name) << "kept";
        }
    }
    for (const std::string& name : removed) {
        std::ofstream(folder_ / name) << "left behind";
        ASSERT_TRUE(fs::exists(folder_ / name)) << name;
    }

    // The write itself does the cleanup. The sleeping child is killed only afterwards, so it was
    // running while the write ran.
    WriteFileAtomically((folder_ / "drive.kvr").string(), "frames again");
    kill(running, SIGKILL);
    waitpid(running, nullptr, 0);
    EXPECT_EQ(Names(), kept);
    EXPECT_EQ(Read(folder_ / "drive.kvr"), "frames again");
}

}  // namespace
}  // namespace kestrovin
