// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_association.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/atomic_file.h"

namespace kestrovin {
namespace {

TEST(FileAssociationTest, TheFiveKeysInTheirOrder) {
    const auto keys = AssociationKeys("/opt/kestrovin/bin/kestrovin");
    ASSERT_EQ(keys.size(), 5u);
    // The keys are compared by index, so both their order and their backslash-separated paths are
    // part of the contract.
    const std::pair<const char*, const char*> expected[] = {
        {".kvr", "kestrovin_file"},
        {"kestrovin_file\\DefaultIcon", "/opt/kestrovin/bin/kestrovin,0"},
        {"kestrovin_file", "Файл диагностики"},
        {"kestrovin_file\\shell", "open"},
        {"kestrovin_file\\shell\\open\\command", "/opt/kestrovin/bin/kestrovin \"%1\""},
    };
    // Comparing up to keys.size() is safe only because the ASSERT above stopped the test unless
    // there were exactly five keys.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i].key, expected[i].first);
        EXPECT_EQ(keys[i].value, expected[i].second);
    }
    // The command always quotes %1, but it quotes the program path only when the path needs it:
    // the /opt path above stays bare, while "/home/a b" gets quotes.
    EXPECT_EQ(AssociationKeys("/home/a b/kestrovin")[4].value, "\"/home/a b/kestrovin\" \"%1\"");
}

TEST(FileAssociationTest, DesktopEntryQuotesThePathAsTheDesktopReadsIt) {
    const struct {
        const char* path;
        const char* exec;
    } cases[] = {
        {"/usr/bin/kestrovin", "Exec=/usr/bin/kestrovin %f\n"},
        {"/home/a b/kestrovin", "Exec=\"/home/a b/kestrovin\" %f\n"},
        {"/home/$x\"y/kestrovin", "Exec=\"/home/\\\\$x\\\\\"y/kestrovin\" %f\n"},
    };
    for (const auto& c : cases) {
        const std::string entry = DesktopEntryText(c.path, AssociationKeys(c.path));
        EXPECT_NE(entry.find(c.exec), std::string::npos) << entry;
        EXPECT_NE(entry.find("MimeType=application/x-kestrovin-record;\n"), std::string::npos);
        // Reading the Exec line back must undo both levels of escaping and return the original
        // path.
        EXPECT_EQ(DesktopEntryProgram(entry), c.path) << "read back as the desktop starts it";
    }
    // The MIME package carries the same description as the registry's class key, and a glob for
    // the .kvr extension.
    EXPECT_NE(MimePackageText(AssociationKeys("/p")).find("<comment>Файл диагностики</comment>"), std::string::npos);
    EXPECT_NE(MimePackageText(AssociationKeys("/p")).find("<glob pattern=\"*.kvr\"/>"), std::string::npos);
}

class WriteAssociationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is named by process id so that parallel runs do not share it. It is wiped
        // first in case an earlier run left it behind.
        home_ = std::filesystem::temp_directory_path() / ("assoc-test-" + std::to_string(getpid()));
        std::filesystem::remove_all(home_);
    }
    void TearDown() override {
        // Owner permissions are restored first, because one test leaves home_ read-only and
        // remove_all could not delete inside it.
        std::filesystem::permissions(home_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
        std::filesystem::remove_all(home_);
    }
    std::vector<std::vector<std::string>> tools_;
    // The runner only records each command and reports success, so no real desktop tool runs.
    ToolRunner Recorder() {
        return [this](const std::vector<std::string>& command) {
            tools_.push_back(command);
            return true;
        };
    }
    std::filesystem::path home_;
};

TEST_F(WriteAssociationTest, WritesOnceThenNothingUntilSomethingChanges) {
    const auto first = WriteFileAssociation("/usr/bin/kestrovin", home_.string(), Recorder());
    // A first run into an empty home reports four items and creates the four files checked below.
    EXPECT_EQ(first.size(), 4u);
    EXPECT_TRUE(std::filesystem::exists(home_ / "mime/packages/kestrovin.xml"));
    EXPECT_TRUE(std::filesystem::exists(home_ / "applications/kestrovin.desktop"));
    EXPECT_TRUE(std::filesystem::exists(home_ / "icons/hicolor/scalable/apps/kestrovin.svg"));
    std::string registry;
    ASSERT_TRUE(ReadWholeFile((home_ / "kestrovin/classes.reg").string(), registry));
    // The registry file uses bracketed keys with @= default values; the value is unquoted here
    // because the path has no space.
    EXPECT_NE(registry.find("[kestrovin_file\\shell\\open\\command]\n@=/usr/bin/kestrovin \"%1\"\n"), std::string::npos);
    // The MIME database tool runs before the desktop database tool.
    ASSERT_EQ(tools_.size(), 2u);
    EXPECT_EQ(tools_[0][0], "update-mime-database");
    EXPECT_EQ(tools_[1][0], "update-desktop-database");

    tools_.clear();
    const auto modified = std::filesystem::last_write_time(home_ / "applications/kestrovin.desktop");
    // A second run with the same path changes nothing: the result is empty, no tool runs, and the
    // entry's modification time shows the file was not rewritten.
    EXPECT_TRUE(WriteFileAssociation("/usr/bin/kestrovin", home_.string(), Recorder()).empty());
    EXPECT_TRUE(tools_.empty());
    EXPECT_EQ(std::filesystem::last_write_time(home_ / "applications/kestrovin.desktop"), modified);

    // The program moved: the registry and the entry follow, the MIME package stays.
    const auto moved = WriteFileAssociation("/opt/k/kestrovin", home_.string(), Recorder());
    // Only the registry and the desktop entry mention the path, so only they are rewritten, and
    // only the desktop database is refreshed.
    EXPECT_EQ(moved.size(), 2u);
    ASSERT_EQ(tools_.size(), 1u);
    EXPECT_EQ(tools_[0][0], "update-desktop-database");
}

// Whose per-user entry is there decides: this copy's own and one of a program
// that is gone are replaced (no system entry) or removed (an installed
// program); another copy's that still exists is never touched.
TEST_F(WriteAssociationTest, ThePerUserEntryFollowsTheSystemAndSparesOtherCopies) {
    const std::filesystem::path system = home_ / "system";
    const std::filesystem::path programs = home_ / "programs";
    const std::filesystem::path data = home_ / "data";
    // self and other are created below as executable scripts, while gone never exists; this is
    // what makes gone's entry belong to a removed program.
    const std::string self = (programs / "kestrovin").string();
    const std::string other = (programs / "stick copy").string();
    const std::string gone = (programs / "removed").string();
    struct Case {
        const char* name;
        const std::string* earlier;  // who wrote the per-user files first; null: nobody
        bool installed;              // the system has the entry and the MIME package
        const std::string* entry_after;  // whose entry is there afterwards; null: none
        bool others_kept;                // MIME package, icon and registry file still there
    };
    const Case cases[] = {
        {"installed, own entry", &self, true, nullptr, false},
        {"installed, removed program's entry", &gone, true, nullptr, false},
        {"installed, another copy's entry", &other, true, &other, true},
        {"installed, nothing before", nullptr, true, nullptr, false},
        {"not installed, another copy's entry", &other, false, &other, true},
        {"not installed, removed program's entry", &gone, false, &self, true},
        {"not installed, nothing before", nullptr, false, &self, true},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(home_);
        for (const char* folder : {"programs", "system/applications", "system/mime/packages"})
            std::filesystem::create_directories(home_ / folder);
        // The programs exist and are executable so that an entry pointing at them counts as a live
        // copy.
        for (const std::string& program : {self, other}) {
            ASSERT_NO_THROW(WriteFileAtomically(program, "#!/bin/sh\n"));
            std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        }
        if (c.earlier != nullptr) WriteFileAssociation(*c.earlier, data.string(), Recorder());
        // A default time stands for no entry, so the comparison further down is meaningful only
        // for cases with an entry.
        const auto entry_before = std::filesystem::exists(data / "applications/kestrovin.desktop")
                                      ? std::filesystem::last_write_time(data / "applications/kestrovin.desktop")
                                      : std::filesystem::file_time_type{};
        // The system copies are written after the earlier per-user run, so that run sees no system
        // entry.
        if (c.installed) {
            WriteFileAtomically((system / "applications/kestrovin.desktop").string(), "[Desktop Entry]\nExec=kestrovin %f\n");
            WriteFileAtomically((system / "mime/packages/kestrovin.xml").string(), MimePackageText(AssociationKeys("kestrovin")));
        }
        tools_.clear();
        // The folder list starts with home_/none, which never exists. The installed cases still
        // expect removal, so a missing folder does not stop the search from reaching system.
        WriteFileAssociation(self, data.string(), Recorder(), {(home_ / "none").string(), system.string()});

        std::string entry;
        const bool has_entry = ReadWholeFile((data / "applications/kestrovin.desktop").string(), entry);
        EXPECT_EQ(has_entry, c.entry_after != nullptr) << c.name;
        if (c.entry_after != nullptr) {
            EXPECT_EQ(DesktopEntryProgram(entry), *c.entry_after) << c.name;
        }
        // Another live copy's entry must not be rewritten, so even its modification time must be
        // unchanged.
        if (c.entry_after == &other) {
            EXPECT_EQ(std::filesystem::last_write_time(data / "applications/kestrovin.desktop"), entry_before) << c.name;
        }
        // These files must exist only when others_kept is set and either someone wrote earlier or
        // the system lacks the package. For example, "installed, nothing before" writes none of
        // them, while "not installed, nothing before" writes all of them.
        for (const char* file : {"mime/packages/kestrovin.xml", "icons/hicolor/scalable/apps/kestrovin.svg", "kestrovin/classes.reg"})
            EXPECT_EQ(std::filesystem::exists(data / file), c.others_kept && (c.earlier != nullptr || !c.installed))
                << c.name << ": " << file;
        // The desktop's caches hear of an entry that came or went.
        const bool entry_changed = c.installed ? c.earlier != nullptr && c.earlier != &other : c.entry_after == &self;
        bool refreshed = false;
        // Any update-desktop-database call counts, wherever it falls in the recorded order.
        for (const auto& command : tools_) refreshed = refreshed || command[0] == "update-desktop-database";
        EXPECT_EQ(refreshed, entry_changed) << c.name;
    }
}

TEST_F(WriteAssociationTest, AFolderThatCannotBeWrittenIsReported) {
    // Permission bits do not stop root, so a regular file named applications blocks the folder
    // instead.
    if (geteuid() == 0) {
        // root writes anywhere; a file in the way of a folder fails for everyone.
        std::filesystem::create_directories(home_);
        WriteFileAtomically((home_ / "applications").string(), "in the way");
    } else {
        std::filesystem::create_directories(home_);
        // The folder can be listed and entered but not written to.
        std::filesystem::permissions(home_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    }
    // Both ways the failure is thrown as FileWriteError rather than returned in the result.
    EXPECT_THROW(WriteFileAssociation("/usr/bin/kestrovin", home_.string(), Recorder()), FileWriteError);
}

}  // namespace
}  // namespace kestrovin

namespace kestrovin {
namespace {

TEST(FileAssociationTest, InstalledFilesSayWhatTheProgramWrites) {
    // The packaging files are read from the source tree so that the shipped copies are checked
    // against what the code generates.
    const std::string folder = std::string(KESTROVIN_SOURCE_DIR) + "/packaging/";
    std::string entry, mime, icon;
    ASSERT_TRUE(ReadWholeFile(folder + "kestrovin.desktop", entry));
    ASSERT_TRUE(ReadWholeFile(folder + "kestrovin-mime.xml", mime));
    ASSERT_TRUE(ReadWholeFile(folder + "kestrovin.svg", icon));
    // Installed, the program is found on the PATH.
    EXPECT_EQ(entry, DesktopEntryText("kestrovin", AssociationKeys("kestrovin")));
    EXPECT_EQ(mime, MimePackageText(AssociationKeys("kestrovin")));
    // Any change to the generated texts or the icon must be copied into these three files, or this
    // test fails.
    EXPECT_EQ(icon, ProgramIconSvg());
}

}  // namespace
}  // namespace kestrovin
