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
    const std::pair<const char*, const char*> expected[] = {
        {".kvr", "kestrovin_file"},
        {"kestrovin_file\\DefaultIcon", "/opt/kestrovin/bin/kestrovin,0"},
        {"kestrovin_file", "Файл диагностики"},
        {"kestrovin_file\\shell", "open"},
        {"kestrovin_file\\shell\\open\\command", "/opt/kestrovin/bin/kestrovin \"%1\""},
    };
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i].key, expected[i].first);
        EXPECT_EQ(keys[i].value, expected[i].second);
    }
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
    }
    EXPECT_NE(MimePackageText(AssociationKeys("/p")).find("<comment>Файл диагностики</comment>"), std::string::npos);
    EXPECT_NE(MimePackageText(AssociationKeys("/p")).find("<glob pattern=\"*.kvr\"/>"), std::string::npos);
}

class WriteAssociationTest : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = std::filesystem::temp_directory_path() / ("assoc-test-" + std::to_string(getpid()));
        std::filesystem::remove_all(home_);
    }
    void TearDown() override {
        std::filesystem::permissions(home_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
        std::filesystem::remove_all(home_);
    }
    std::vector<std::vector<std::string>> tools_;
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
    EXPECT_EQ(first.size(), 4u);
    EXPECT_TRUE(std::filesystem::exists(home_ / "mime/packages/kestrovin.xml"));
    EXPECT_TRUE(std::filesystem::exists(home_ / "applications/kestrovin.desktop"));
    EXPECT_TRUE(std::filesystem::exists(home_ / "icons/hicolor/scalable/apps/kestrovin.svg"));
    std::string registry;
    ASSERT_TRUE(ReadWholeFile((home_ / "kestrovin/classes.reg").string(), registry));
    EXPECT_NE(registry.find("[kestrovin_file\\shell\\open\\command]\n@=/usr/bin/kestrovin \"%1\"\n"), std::string::npos);
    ASSERT_EQ(tools_.size(), 2u);
    EXPECT_EQ(tools_[0][0], "update-mime-database");
    EXPECT_EQ(tools_[1][0], "update-desktop-database");

    tools_.clear();
    const auto modified = std::filesystem::last_write_time(home_ / "applications/kestrovin.desktop");
    EXPECT_TRUE(WriteFileAssociation("/usr/bin/kestrovin", home_.string(), Recorder()).empty());
    EXPECT_TRUE(tools_.empty());
    EXPECT_EQ(std::filesystem::last_write_time(home_ / "applications/kestrovin.desktop"), modified);

    // The program moved: the registry and the entry follow, the MIME package stays.
    const auto moved = WriteFileAssociation("/opt/k/kestrovin", home_.string(), Recorder());
    EXPECT_EQ(moved.size(), 2u);
    ASSERT_EQ(tools_.size(), 1u);
    EXPECT_EQ(tools_[0][0], "update-desktop-database");
}

TEST_F(WriteAssociationTest, AFolderThatCannotBeWrittenIsReported) {
    if (geteuid() == 0) {
        // root writes anywhere; a file in the way of a folder fails for everyone.
        std::filesystem::create_directories(home_);
        WriteFileAtomically((home_ / "applications").string(), "in the way");
    } else {
        std::filesystem::create_directories(home_);
        std::filesystem::permissions(home_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    }
    EXPECT_THROW(WriteFileAssociation("/usr/bin/kestrovin", home_.string(), Recorder()), FileWriteError);
}

}  // namespace
}  // namespace kestrovin

namespace kestrovin {
namespace {

TEST(FileAssociationTest, InstalledFilesSayWhatTheProgramWrites) {
    const std::string folder = std::string(KESTROVIN_SOURCE_DIR) + "/packaging/";
    std::string entry, mime, icon;
    ASSERT_TRUE(ReadWholeFile(folder + "kestrovin.desktop", entry));
    ASSERT_TRUE(ReadWholeFile(folder + "kestrovin-mime.xml", mime));
    ASSERT_TRUE(ReadWholeFile(folder + "kestrovin.svg", icon));
    // Installed, the program is found on the PATH.
    EXPECT_EQ(entry, DesktopEntryText("kestrovin", AssociationKeys("kestrovin")));
    EXPECT_EQ(mime, MimePackageText(AssociationKeys("kestrovin")));
    EXPECT_EQ(icon, ProgramIconSvg());
}

}  // namespace
}  // namespace kestrovin
