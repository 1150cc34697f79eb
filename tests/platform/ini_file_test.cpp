// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/atomic_file.h"
#include "support/temp_path.h"

namespace kestrovin {
namespace {

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets its own folder named after the test, so that no files are shared between
        // tests.
        folder_ = testing::ProcessTempPath(std::string("ini-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
        path_ = (folder_ / "kestrovin.ini").string();
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
    std::string path_;
};

TEST_F(IniFileTest, MissingFileReadsDefaults) {
    // Opening a file that does not exist succeeds, and every read then returns its default.
    auto ini = OpenIniFile(path_);
    EXPECT_EQ(ini->ReadString("Param", "Vozduh", "x"), "x");
    EXPECT_EQ(ReadInteger(*ini, "Param", "Vozduh", 1), 1);
    EXPECT_TRUE(ReadBool(*ini, "Start", "ManyInstances", true));
}

TEST_F(IniFileTest, WrittenValuesReadBackAsWindows1251) {
    {
        auto ini = OpenIniFile(path_);
        ini->WriteString("Koment", "Model", "Королла Ё");
        WriteInteger(*ini, "Param", "PrFors", 55);
        WriteBool(*ini, "Start", "ManyInstances", true);
        // Flush is what puts the values into the file that is read below.
        ini->Flush();
    }
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path_, bytes));
    // The model value is looked for as its Windows-1251 bytes, not as UTF-8.
    EXPECT_NE(bytes.find("\xCA\xEE\xF0\xEE\xEB\xEB\xE0 \xA8"), std::string::npos) << "stored in Windows-1251";
    auto ini = OpenIniFile(path_);
    // The section and key are written in a different case than when stored, yet they still match.
    EXPECT_EQ(ini->ReadString("koment", "MODEL", ""), "Королла Ё") << "keys are case-insensitive";
    EXPECT_EQ(ReadInteger(*ini, "Param", "PrFors", 0), 55);
    EXPECT_TRUE(ReadBool(*ini, "Start", "ManyInstances", false));
}

TEST_F(IniFileTest, IntegersAcceptHexadecimalAndRejectGarbage) {
    // a is C-style hex (16) and b is $ hex (255); c is not a number, so its default is used; d has
    // spaces trimmed (12); e is negative. f does not fit in 32 bits, so it falls back to the
    // default 3. g is $FFFFFFFF, taken as a 32-bit pattern, which gives -1. h is empty, so its
    // default is used.
    ASSERT_NO_THROW(WriteFileAtomically(path_, "[P]\na=0x10\nb=$FF\nc=abc\nd= 12 \ne=-7\nf=99999999999\ng=$FFFFFFFF\nh=\n"));
    auto ini = OpenIniFile(path_);
    EXPECT_EQ(ReadInteger(*ini, "P", "a", 0), 16);
    EXPECT_EQ(ReadInteger(*ini, "P", "b", 0), 255);
    EXPECT_EQ(ReadInteger(*ini, "P", "c", 5), 5);
    EXPECT_EQ(ReadInteger(*ini, "P", "d", 0), 12);
    EXPECT_EQ(ReadInteger(*ini, "P", "e", 0), -7);
    EXPECT_EQ(ReadInteger(*ini, "P", "f", 3), 3);
    EXPECT_EQ(ReadInteger(*ini, "P", "g", 0), -1);
    EXPECT_EQ(ReadInteger(*ini, "P", "h", 4), 4);
}

TEST_F(IniFileTest, ErasedSectionIsGoneAfterFlush) {
    auto ini = OpenIniFile(path_);
    ini->WriteString("FormPos", "1X", "10");
    ini->WriteString("Koment", "Year", "1995");
    // The section is erased by its lower-case name, and only FormPos goes; Koment survives the
    // flush.
    ini->EraseSection("formpos");
    ini->Flush();
    auto again = OpenIniFile(path_);
    EXPECT_EQ(again->ReadString("FormPos", "1X", "none"), "none");
    EXPECT_EQ(again->ReadString("Koment", "Year", ""), "1995");
}

TEST_F(IniFileTest, FailedFlushReportsTheFileAndLeavesNoTemporary) {
    // The folder "missing" is never created, so the flush has nowhere to write.
    auto ini = OpenIniFile((folder_ / "missing" / "kestrovin.ini").string());
    ini->WriteString("Param", "KHH", "1");
    try {
        ini->Flush();
        FAIL() << "flush into a missing folder succeeded";
    } catch (const FileWriteError& error) {
        EXPECT_NE(std::string(error.what()).find("kestrovin.ini"), std::string::npos);
    }
    // folder_ must still be empty, so nothing (not even a temporary file) landed beside the
    // missing folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 0);
}

TEST_F(IniFileTest, AtomicWriteReplacesWholeFile) {
    // A shorter content must replace the longer one whole, with no tail of the old bytes left.
    WriteFileAtomically(path_, "old content that is longer");
    WriteFileAtomically(path_, "new");
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path_, bytes));
    EXPECT_EQ(bytes, "new");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1) << "no temporary left";
}

}  // namespace
}  // namespace kestrovin

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

namespace kestrovin {
namespace {

// A write that fails after the temporary file was created (the file-size limit
// stands in for a full disk) leaves the previous file exactly as it was.
TEST_F(IniFileTest, WriteFailingMidwayKeepsThePreviousFile) {
    const std::string previous(10000, 'p');
    WriteFileAtomically(path_, previous);
    rlimit old_limit{};
    getrlimit(RLIMIT_FSIZE, &old_limit);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the test
    // process.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old_limit;
    // The 4096-byte limit lies below both the 10000-byte previous file and the 100000-byte new
    // content, so the new write must cross it.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    try {
        WriteFileAtomically(path_, std::string(100000, 'n'));
        ADD_FAILURE() << "the oversized write succeeded";
    } catch (const FileWriteError& error) {
        // The stage names the step that failed: the data write, not opening or renaming.
        EXPECT_EQ(error.stage(), FileWriteError::Stage::Write);
    }
    // The limit and handler are restored before the ASSERTs below, so a failing check cannot leave
    // them changed for later tests.
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path_, bytes));
    EXPECT_EQ(bytes, previous);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1) << "no temporary left";
}

}  // namespace
}  // namespace kestrovin

#include <sys/wait.h>
#include <unistd.h>

namespace kestrovin {
namespace {

// Counts only the folder's direct entries, not those of its subfolders.
std::size_t Entries(const std::filesystem::path& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// With the signal's default action, which ends the program, a write past the
// file-size limit still fails with a message and takes its temporary file away.
TEST_F(IniFileTest, FileSizeLimitFailsTheWriteInsteadOfEndingTheProgram) {
    WriteFileAtomically(path_, "previous");
    // The write runs in a child process, so that if the signal does end a process, only the child
    // dies and the parent can report it.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        // Soft and hard limits are both lowered; the child never needs them back, because it ends
        // with _exit.
        rlimit small{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &small);
        try {
            WriteFileAtomically(path_, std::string(100000, 'n'));
        } catch (const FileWriteError& error) {
            // _exit skips gtest's and the C library's exit handling in the forked copy. Code 0
            // means the message names the path, 3 means it does not, and 4 means nothing was
            // thrown.
            _exit(std::string(error.what()).find(path_) != std::string::npos ? 0 : 3);
        }
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // If the child did not exit normally, it was ended by a signal, and the signal's number is
    // printed.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path_, bytes));
    EXPECT_EQ(bytes, "previous");
    EXPECT_EQ(Entries(folder_), 1u) << "no temporary left";
}

// A replaced file keeps its permissions; a link stays a link and its target
// gets the bytes; a new file gets the usual permissions.
TEST_F(IniFileTest, ReplacingKeepsPermissionsAndLinks) {
    // The modes include a read-only 0444 file, which must still be replaced and keep its mode
    // afterwards.
    for (const mode_t mode : {0600, 0444, 0640}) {
        WriteFileAtomically(path_, "old");
        ASSERT_EQ(chmod(path_.c_str(), mode), 0);
        WriteFileAtomically(path_, "new");
        struct stat info {};
        ASSERT_EQ(stat(path_.c_str(), &info), 0);
        // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
        // file-type bits.
        EXPECT_EQ(info.st_mode & 07777, mode);
        std::filesystem::remove(path_);
    }
    // With umask 022 a new file comes out as 0644, as 0666 would with those bits cleared; the old
    // mask is put back afterwards.
    const mode_t mask = umask(022);
    WriteFileAtomically(path_, "fresh");
    struct stat fresh {};
    ASSERT_EQ(stat(path_.c_str(), &fresh), 0);
    EXPECT_EQ(fresh.st_mode & 07777, 0644u);
    umask(mask);

    const std::filesystem::path target = folder_ / "real" / "target.kvr";
    std::filesystem::create_directories(target.parent_path());
    WriteFileAtomically(target.string(), "old");
    const std::filesystem::path relative_link = folder_ / "relative.kvr";
    const std::filesystem::path chained_link = folder_ / "chained.kvr";
    // The relative target resolves against the link's own folder, to folder_/real/target.kvr. The
    // chained link points at that link, so writing through it takes two hops.
    std::filesystem::create_symlink("real/target.kvr", relative_link);
    std::filesystem::create_symlink(relative_link, chained_link);
    for (const auto& link : {relative_link, chained_link}) {
        const std::string bytes = "через " + link.filename().string();
        WriteFileAtomically(link.string(), bytes);
        // The write must go to the target while the path given stays a symlink.
        EXPECT_TRUE(std::filesystem::is_symlink(link)) << link;
        std::string read;
        ASSERT_TRUE(ReadWholeFile(target.string(), read));
        EXPECT_EQ(read, bytes);
    }
    // A link to a file not yet there creates it.
    const std::filesystem::path dangling = folder_ / "dangling.kvr";
    std::filesystem::create_symlink("real/later.kvr", dangling);
    WriteFileAtomically(dangling.string(), "later");
    EXPECT_TRUE(std::filesystem::is_symlink(dangling));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder_ / "real" / "later.kvr"));
    // real holds target.kvr and the newly created later.kvr, so any third entry would be a
    // leftover.
    EXPECT_EQ(Entries(folder_ / "real"), 2u) << "no temporary left";
}

TEST_F(IniFileTest, NamesUpToTheFileSystemsLimitCanBeWritten) {
    const long limit = pathconf(folder_.c_str(), _PC_NAME_MAX);
    ASSERT_GT(limit, 0);
    // The name is length-4 x's plus ".kvr", so the whole name is exactly length characters, up to
    // the file system's NAME_MAX.
    for (const long length : {limit - 10, limit - 4, limit}) {
        const std::string path = (folder_ / std::string(static_cast<std::size_t>(length - 4), 'x')).string() + ".kvr";
        ASSERT_NO_THROW(WriteFileAtomically(path, "data")) << length;
        // The second write replaces an existing file of that name, not just creating a new one.
        ASSERT_NO_THROW(WriteFileAtomically(path, "again")) << length;
        std::string read;
        ASSERT_TRUE(ReadWholeFile(path, read));
        EXPECT_EQ(read, "again");
        std::filesystem::remove(path);
    }
}

// Only regular files of a bounded size are read; nothing else blocks or grows.
TEST_F(IniFileTest, OnlyRegularFilesOfBoundedSizeAreRead) {
    const std::filesystem::path fifo = folder_ / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // This file is exactly 1000 bytes, which the limits below are measured against.
    WriteFileAtomically(path_, std::string(1000, 'a'));
    struct Case {
        std::string path;
        std::size_t limit;
        const char* why;
    };
    for (const Case& c : {Case{"/dev/zero", kMaxReadBytes, "не обычный файл"}, Case{fifo.string(), kMaxReadBytes, "не обычный файл"},
                          Case{folder_.string(), kMaxReadBytes, "папка"}, Case{path_, 999, "больше 999 байт"},
                          Case{(folder_ / "missing").string(), kMaxReadBytes, "не открывается"}}) {
        // On every failure the output string must keep its earlier contents, and the reason must
        // contain the listed phrase.
        std::string bytes = "untouched";
        std::string why;
        EXPECT_FALSE(ReadWholeFile(c.path, bytes, &why, c.limit)) << c.path;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.path << ": " << why;
        EXPECT_EQ(bytes, "untouched");
    }
    std::string bytes;
    // A limit equal to the file's size is accepted, so the limit is inclusive; a null reason
    // pointer is allowed.
    EXPECT_TRUE(ReadWholeFile(path_, bytes, nullptr, 1000));
    EXPECT_EQ(bytes.size(), 1000u);
}

}  // namespace
}  // namespace kestrovin
