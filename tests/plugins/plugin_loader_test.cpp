// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugins/plugin_loader.h"

#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <stdexcept>

#include "support/plugin_folder.h"

namespace kestrovin {
namespace {

using testing::PluginFolder;
using Outcome = PluginFileReport::Outcome;

// Stands in for the application. It records each menu caption in order, and it throws for
// refused_caption so that it acts as a host operation that fails.
class RecordingServices final : public PluginServices {
public:
    std::vector<std::string> captions;
    std::string refused_caption;  // AddMenuItem fails for this caption
    // Only its address matters: Application returns it, so tests can compare the pointers seen by
    // the host and by the plug-in.
    int application_marker = 0;

    void* Application() override { return &application_marker; }
    void AddMenuItem(const std::string& caption, KestrovinClickCode, void*) override {
        // An empty refused_caption refuses nothing, so a null caption, which arrives as "", is
        // still recorded.
        if (!refused_caption.empty() && caption == refused_caption) throw std::runtime_error("меню недоступно");
        captions.push_back(caption);
    }
};

// With RTLD_NOLOAD, dlopen returns a handle only if the library is already in the process, and it
// loads nothing. That handle adds a reference, so it is closed at once.
bool StillLoaded(const std::string& path) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr) dlclose(handle);
    return handle != nullptr;
}

// What the scan must report for one file of the folder.
struct Expected {
    Outcome outcome;
    std::vector<std::string> captions;
};

struct FolderCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // file name, test library ("" for a text file)
    std::vector<std::string> folders_to_make;                  // sub-folders named like plug-ins
    std::string refused_caption;
};

// The outcome for a test library under a file name.
Expected Expect(const std::string& library, const std::string& file, const std::string& refused) {
    // This mirrors entry_plugin's caption, "Пункт " plus the stem of the file name: "beta.so"
    // gives "Пункт beta" and ".hidden.so" gives "Пункт .hidden". When that caption is the refused
    // one, AddMenuItem throws inside InitPlugin and the file fails.
    const std::string stem = std::filesystem::path(file).stem().string();
    if (library == "entry_plugin") {
        if ("Пункт " + stem == refused) return {Outcome::Failed, {}};
        return {Outcome::Loaded, {"Пункт " + stem}};
    }
    if (library == "reserved_plugin") return {Outcome::Loaded, {}};
    if (library == "throwing_plugin") return {Outcome::Failed, {}};
    return {Outcome::Skipped, {}};  // no InitPlugin, missing symbol, not a library
}

class FolderScanTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(FolderScanTest, LoadsInFileSystemOrderAndStopsAtTheFirstError) {
    const FolderCase& c = GetParam();
    PluginFolder folder;
    for (const auto& [file, library] : c.files) folder.Add(file, library);
    for (const std::string& sub : c.folders_to_make) folder.AddFolder(sub);
    RecordingServices services;
    services.refused_caption = c.refused_caption;
    PluginLoader loader(services);

    const PluginScan scan = loader.ScanFolders({folder.path()});

    // Walk the folder in the order the file system lists it, as the program must.
    std::map<std::string, std::string> library_of(c.files.begin(), c.files.end());
    std::vector<std::string> expected_captions;
    std::size_t at = 0;
    bool stopped = false;
    // The scan's reports must follow ListedNames one for one. Names that are not .so files of the
    // case, such as "entry.so.txt" or the "folder.so" directory, are passed over and consume no
    // report.
    for (const std::string& name : folder.ListedNames()) {
        // The size check also drops a bare ".so" of three characters.
        if (name.size() < 4 || name.substr(name.size() - 3) != ".so" || !library_of.count(name)) continue;
        SCOPED_TRACE(name);
        // The ASSERT ends the test before scan.files is read past its end.
        ASSERT_LT(at, scan.files.size());
        const PluginFileReport& report = scan.files[at++];
        const Expected expected = Expect(library_of[name], name, c.refused_caption);
        EXPECT_EQ(report.file_name, name);
        EXPECT_EQ(report.outcome, expected.outcome);
        EXPECT_EQ(report.captions, expected.captions);
        expected_captions.insert(expected_captions.end(), expected.captions.begin(), expected.captions.end());
        // The first failure must be the last report. Its detail and scan.error both read "Ошибка
        // <name>", and its cause carries kPluginLoadError.
        if (expected.outcome == Outcome::Failed) {
            EXPECT_EQ(report.detail, "Ошибка " + name);
            EXPECT_EQ(scan.error, "Ошибка " + name);
            EXPECT_NE(report.cause.find(kPluginLoadError), std::string::npos) << report.cause;
            stopped = true;
            break;
        }
        // A skipped library must not be left in the process, whether or not it was ever opened.
        if (expected.outcome == Outcome::Skipped) {
            EXPECT_FALSE(StillLoaded(folder.path() + "/" + name)) << "released";
        }
    }
    EXPECT_EQ(at, scan.files.size()) << "files after an error are not tried, others not invented";
    if (!stopped) {
        EXPECT_FALSE(scan.error);
    }
    // Captions must reach the services in the same file order, including those added before a
    // failure.
    EXPECT_EQ(services.captions, expected_captions);
}

// The cases cover an empty folder and a folder where nothing loads: no InitPlugin, an unresolved
// symbol, a text file, a wrong suffix and a directory. They also cover hidden files, a plug-in
// that only calls Reserved, and both ways a scan can fail part way through the folder.
INSTANTIATE_TEST_SUITE_P(
    Folders, FolderScanTest,
    ::testing::Values(
        FolderCase{"Empty", {}, {}, ""},
        FolderCase{"NothingToLoad",
                   {{"no_init.so", "no_init_plugin"},
                    {"missing.so", "missing_symbol_plugin"},
                    {"notes.so", ""},
                    {"entry.so.txt", "entry_plugin"}},
                   {"folder.so"},
                   ""},
        FolderCase{"PlugInsAddOneEntryEach",
                   {{"alpha.so", "entry_plugin"}, {"beta.so", "entry_plugin"}, {".hidden.so", "entry_plugin"}},
                   {},
                   ""},
        FolderCase{"ReservedChangesNothing", {{"reserved.so", "reserved_plugin"}}, {}, ""},
        FolderCase{"ThrowingInitPluginEndsTheScan",
                   {{"one.so", "entry_plugin"}, {"boom.so", "throwing_plugin"}, {"two.so", "entry_plugin"},
                    {"three.so", "entry_plugin"}},
                   {},
                   ""},
        FolderCase{"FailingHostOperationEndsTheScan",
                   {{"refused.so", "entry_plugin"}, {"fine.so", "entry_plugin"}},
                   {},
                   "Пункт refused"}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

TEST(PluginLoaderTest, ErrorKeepsThePlugInsBeforeItAndTriesNoneAfter) {
    PluginFolder folder;
    const std::string before = folder.Add("before.so", "entry_plugin");
    const std::string boom = folder.Add("boom.so", "throwing_plugin");
    const std::string after = folder.Add("after.so", "entry_plugin");
    RecordingServices services;
    PluginLoader loader(services);

    // ScanFiles keeps the given order, so the failing file is known to come second here.
    const PluginScan scan = loader.ScanFiles({before, boom, after});

    // after.so gets no report at all.
    ASSERT_EQ(scan.files.size(), 2u);
    EXPECT_EQ(scan.files[0].outcome, Outcome::Loaded);
    EXPECT_EQ(scan.error, "Ошибка boom.so");
    EXPECT_EQ(services.captions, std::vector<std::string>{"Пункт before"});
    // before.so stays open after the scan because its plug-in loaded.
    EXPECT_TRUE(StillLoaded(before));
    EXPECT_TRUE(StillLoaded(boom)) << "a library whose InitPlugin ran is never released";
    EXPECT_FALSE(StillLoaded(after));
    // hosts() keeps only the host of the plug-in that loaded.
    ASSERT_EQ(loader.hosts().size(), 1u);
    EXPECT_NE(loader.latest(), loader.hosts().back()) << "the failed plug-in's host is the latest one";
}

TEST(PluginLoaderTest, HostObjectsOfferTheTableAndTheApplication) {
    PluginFolder folder;
    const std::string path = folder.Add("host.so", "entry_plugin");
    RecordingServices services;
    PluginLoader loader(services);
    // One host object is made for each loaded plug-in and handed to its InitPlugin.
    ASSERT_FALSE(loader.ScanFiles({path}).error);

    ASSERT_EQ(loader.hosts().size(), 1u);
    const KestrovinHost* host = loader.hosts()[0];
    EXPECT_EQ(host->version, KESTROVIN_PLUGIN_VERSION);
    // The host functions take a non-const host, as a plug-in would call them.
    auto* const mutable_host = const_cast<KestrovinHost*>(host);
    EXPECT_EQ(host->operations->GetApplication(mutable_host), &services.application_marker);
    // Texts are Windows-1251: "Ещё" arrives as UTF-8.
    host->operations->AddMenuItem(mutable_host, "\xC5\xF9\xB8", nullptr, nullptr);
    EXPECT_EQ(services.captions.back(), "Ещё");
    // A null caption arrives as an empty string.
    host->operations->AddMenuItem(mutable_host, nullptr, nullptr, nullptr);
    EXPECT_EQ(services.captions.back(), "");
    // A failure after InitPlugin (from a click) stays inside the host.
    services.refused_caption = "Ещё";
    // This call must return normally although RecordingServices throws; an exception escaping the
    // C call would end the test.
    host->operations->AddMenuItem(mutable_host, "\xC5\xF9\xB8", nullptr, nullptr);

    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    // TestPluginApplication returns what GetApplication gave the plug-in during InitPlugin, so
    // both sides must see the same pointer.
    const auto application = reinterpret_cast<void* (*)()>(dlsym(handle, "TestPluginApplication"));
    EXPECT_EQ(application(), &services.application_marker);
    dlclose(handle);
}

TEST(PluginLoaderTest, FoldersInOrderEachOnce) {
    struct Case {
        std::string program, extra, data_home;
        std::vector<std::string> folders;
    };
    // PluginFolders lists folders in this order: the program folder unless it is a system program
    // folder, then the extra folder, then data_home + "/kestrovin/plugins", then
    // "<parent>/lib/kestrovin/plugins" when the program folder is named bin. Empty arguments add
    // nothing. "/usr/sbin/../bin" resolves to /usr/bin, so only /usr/lib/kestrovin/plugins
    // remains, and /usr/games gives nothing at all.
    for (const Case& c : std::vector<Case>{
             {"/opt/kv/bin", "", "", {"/opt/kv/bin", "/opt/kv/lib/kestrovin/plugins"}},
             // A system program folder holds other programs' files: never searched.
             {"/usr/bin/",
              "/home/u/mine",
              "/home/u/.local/share",
              {"/home/u/mine", "/home/u/.local/share/kestrovin/plugins", "/usr/lib/kestrovin/plugins"}},
             {"/usr/local/bin", "", "/d", {"/d/kestrovin/plugins", "/usr/local/lib/kestrovin/plugins"}},
             {"/usr/sbin/../bin", "", "", {"/usr/lib/kestrovin/plugins"}},
             {"/usr/games", "", "", {}},
             {"/home/u/build/tests", "x", "/d", {"/home/u/build/tests", "x", "/d/kestrovin/plugins"}},
             {"/home/u/bin", "", "", {"/home/u/bin", "/home/u/lib/kestrovin/plugins"}},
         })
        EXPECT_EQ(PluginFolders(c.program, c.extra, c.data_home), c.folders) << c.program;

    PluginFolder folder;
    folder.Add("once.so", "entry_plugin");
    // This makes a directory link to /usr/bin inside the test folder.
    std::filesystem::create_directory_symlink("/usr/bin", folder.path() + "/system");
    EXPECT_TRUE(IsSystemProgramFolder(folder.path() + "/system")) << "reached through a link";
    EXPECT_FALSE(IsSystemProgramFolder(folder.path()));
    RecordingServices services;
    PluginLoader loader(services);
    // "<folder>/." names the same folder and is dropped as a repeat, so once.so is reported and
    // loaded once. The missing folder is still listed.
    const PluginScan scan = loader.ScanFolders({folder.path(), folder.path() + "/.", folder.path() + "/none"});
    EXPECT_EQ(scan.files.size(), 1u);
    EXPECT_EQ(services.captions.size(), 1u);
    // scan.folders holds the folder and "/none"; the "/." repeat gets no entry.
    ASSERT_EQ(scan.folders.size(), 2u);
    EXPECT_EQ(scan.folders[1].path, folder.path() + "/none");
    EXPECT_EQ(scan.folders[1].refusal, "") << "a folder that does not exist is no fault";
}

TEST(PluginLoaderTest, NameFoundInAnEarlierFolderIsSkipped) {
    PluginFolder first;
    PluginFolder second;
    first.Add("same.so", "entry_plugin");
    second.Add("same.so", "entry_plugin");
    second.Add("other.so", "entry_plugin");
    RecordingServices services;
    PluginLoader loader(services);

    const PluginScan scan = loader.ScanFolders({first.path(), second.path()});

    ASSERT_EQ(scan.folders.size(), 2u);
    std::map<std::string, std::pair<Outcome, std::string>> in_second;
    for (const PluginFileReport& file : scan.files) {
        // folder is the index into scan.folders of the folder where the file was found.
        if (file.folder == 0) {
            EXPECT_EQ(file.outcome, Outcome::Loaded) << file.file_name;
        } else {
            in_second[file.file_name] = {file.outcome, file.detail};
        }
    }
    ASSERT_EQ(scan.files.size(), 3u);
    // A later file with a name already seen is skipped, with a detail that names the earlier
    // folder.
    EXPECT_EQ(in_second["same.so"],
              std::make_pair(Outcome::Skipped, "файл с этим именем уже найден в папке " + first.path()));
    EXPECT_EQ(in_second["other.so"].first, Outcome::Loaded);
    EXPECT_FALSE(StillLoaded(second.path() + "/same.so")) << "the later one is never opened";
    EXPECT_EQ(services.captions.size(), 2u) << "one menu entry per name";
}

// Where a library lies and who may change it; the scan is of folder "scan".
struct TrustCase {
    const char* name;
    // Modes go through chmod, so they can carry the sticky bit, as 01777 does.
    mode_t folder_mode;
    mode_t file_mode;
    bool foreign_folder;  // the folder belongs to another user
    bool foreign_file;    // the library belongs to another user
    bool linked;          // "scan" (0755) holds only a link to the library in folder "elsewhere"
    std::string folder_refusal;  // why "scan" is refused ("" when it is read)
    std::string file_refusal;    // why the library is refused ("" when it is opened); "@" stands for its folder
};

class TrustTest : public ::testing::TestWithParam<TrustCase> {};

TEST_P(TrustTest, OnlyTrustedLibrariesAreEverOpened) {
    const TrustCase& c = GetParam();
    // Files are given to this uid, and the refusal texts below expect it.
    constexpr uid_t kNobody = 65534;
    // Only root may chown to another user, so the cases that need it are skipped for anyone else.
    if ((c.foreign_folder || c.foreign_file) && getuid() != 0) GTEST_SKIP() << "only root can give files away";
    PluginFolder root;  // 0700, the runner's own
    const std::string mark = root.path() + "/mark.txt";
    // The library leaves a line in this file when it is opened, so the file's presence shows
    // whether its code ran.
    ASSERT_EQ(setenv("KESTROVIN_TEST_MARK", mark.c_str(), 1), 0);
    const std::string scan_folder = root.AddFolder("scan");
    // In a linked case the library and the tested modes live in "elsewhere"; "scan" keeps its
    // default mode and holds only a relative link.
    const std::string folder = c.linked ? root.AddFolder("elsewhere") : scan_folder;
    const std::string library = root.Add(c.linked ? "elsewhere/marked.so" : "scan/marked.so", "mark_entry_plugin");
    if (c.linked) std::filesystem::create_symlink("../elsewhere/marked.so", scan_folder + "/marked.so");
    ASSERT_EQ(chmod(library.c_str(), c.file_mode), 0);
    ASSERT_EQ(chmod(folder.c_str(), c.folder_mode), 0);
    if (c.foreign_file) {
        ASSERT_EQ(chown(library.c_str(), kNobody, kNobody), 0);
    }
    if (c.foreign_folder) {
        ASSERT_EQ(chown(folder.c_str(), kNobody, kNobody), 0);
    }
    RecordingServices services;
    PluginLoader loader(services);

    const PluginScan scan = loader.ScanFolders({scan_folder});

    ASSERT_EQ(scan.folders.size(), 1u);
    EXPECT_EQ(scan.folders[0].refusal, c.folder_refusal);
    std::string file_refusal = c.file_refusal;
    // Refusals for a linked library name the folder of the file the link leads to; the expectation
    // uses the canonical path of that folder.
    if (const auto at = file_refusal.find('@'); at != std::string::npos)
        file_refusal.replace(at, 1, std::filesystem::canonical(folder).string());
    // A refused folder yields no file reports. Otherwise its one library is either loaded, or
    // skipped with the refusal as its detail.
    if (c.folder_refusal.empty()) {
        ASSERT_EQ(scan.files.size(), 1u);
        EXPECT_EQ(scan.files[0].outcome, file_refusal.empty() ? Outcome::Loaded : Outcome::Skipped);
        EXPECT_EQ(scan.files[0].detail, file_refusal);
    } else {
        EXPECT_TRUE(scan.files.empty());
    }
    const bool trusted = c.folder_refusal.empty() && c.file_refusal.empty();
    EXPECT_EQ(std::filesystem::exists(mark), trusted) << "a refused library's code never runs";
    unsetenv("KESTROVIN_TEST_MARK");
    chmod(folder.c_str(), 0700);  // for the clean-up
}

// A folder or file that the group or others may write is refused, with its mode in octal and the
// sticky bit kept (01777 prints as 1777). So is one owned by another uid. For a link, the folder
// holding the target is checked too and named in the text, while "scan" itself, 0755 and the
// runner's own, passes.
INSTANTIATE_TEST_SUITE_P(
    Places, TrustTest,
    ::testing::Values(
        TrustCase{"OwnFolderAndFile", 0755, 0755, false, false, false, "", ""},
        TrustCase{"PrivateFolderAndFile", 0700, 0700, false, false, false, "", ""},
        TrustCase{"FolderOpenToAll", 0777, 0755, false, false, false,
                  "запись в папку разрешена не только владельцу (права 777)", ""},
        TrustCase{"StickyFolderOpenToAll", 01777, 0755, false, false, false,
                  "запись в папку разрешена не только владельцу (права 1777)", ""},
        TrustCase{"FolderOpenToTheGroup", 0775, 0755, false, false, false,
                  "запись в папку разрешена не только владельцу (права 775)", ""},
        TrustCase{"FolderOfAnotherUser", 0755, 0755, true, false, false,
                  "владелец папки — другой пользователь (uid 65534)", ""},
        TrustCase{"FileOpenToAll", 0755, 0666, false, false, false, "",
                  "запись в файл разрешена не только владельцу (права 666)"},
        TrustCase{"FileOpenToTheGroup", 0755, 0775, false, false, false, "",
                  "запись в файл разрешена не только владельцу (права 775)"},
        TrustCase{"FileOfAnotherUser", 0755, 0755, false, true, false, "",
                  "владелец файла — другой пользователь (uid 65534)"},
        TrustCase{"LinkToATrustedFile", 0755, 0755, false, false, true, "", ""},
        TrustCase{"LinkIntoAFolderOpenToAll", 01777, 0755, false, false, true, "",
                  "запись в папку @ разрешена не только владельцу (права 1777)"},
        TrustCase{"LinkIntoAFolderOfAnotherUser", 0755, 0755, true, false, true, "",
                  "владелец папки @ — другой пользователь (uid 65534)"},
        TrustCase{"LinkToAFileOpenToAll", 0755, 0666, false, false, true, "",
                  "запись в файл разрешена не только владельцу (права 666)"}),
    [](const ::testing::TestParamInfo<TrustCase>& info) { return std::string(info.param.name); });

// A test library's bytes, to be damaged field by field (this machine's ELF).
class Image {
public:
    using Header = ElfW(Ehdr);
    using Section = ElfW(Shdr);
    using Symbol = ElfW(Sym);

    // Reads the built test library named library + ".so" from KESTROVIN_TEST_PLUGINS into bytes.
    explicit Image(const std::string& library) {
        std::ifstream in(std::filesystem::path(KESTROVIN_TEST_PLUGINS) / (library + ".so"), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Copies a T out of bytes at offset, lets change modify it and copies it back; memcpy avoids
    // unaligned access. The ASSERT returns only from Edit, leaving bytes untouched when the field
    // would pass the end.
    template <class T, class Change>
    void Edit(std::uint64_t offset, Change change) {
        T value{};
        ASSERT_LE(offset + sizeof(T), bytes.size());
        std::memcpy(&value, bytes.data() + offset, sizeof(T));
        change(value);
        std::memcpy(bytes.data() + offset, &value, sizeof(T));
    }
    template <class Change>
    void EditHeader(Change change) { Edit<Header>(0, change); }
    // The headers of the dynamic symbol table and of the table of its names.
    template <class Change>
    void EditSymbols(Change change) { Edit<Section>(SymbolsAt(), change); }
    template <class Change>
    void EditNames(Change change) { Edit<Section>(NamesAt(), change); }
    template <class Change>
    void EditSymbol(const std::string& name, Change change) { Edit<Symbol>(SymbolAt(name), change); }
    // Gives the string table's header, so a case can find and damage the table's bytes.
    Section Names() const { return Read<Section>(NamesAt()); }

    std::vector<unsigned char> bytes;

private:
    // Unlike Edit, this throws on a read past the end, so a missing section or symbol ends the
    // case with an exception.
    template <class T>
    T Read(std::uint64_t offset) const {
        T value{};
        if (offset + sizeof(T) > bytes.size()) throw std::out_of_range("past the test library's end");
        std::memcpy(&value, bytes.data() + offset, sizeof(T));
        return value;
    }
    // Returns the file offset of the section header whose type is SHT_DYNSYM, found by walking
    // e_shnum headers from e_shoff.
    std::uint64_t SymbolsAt() const {
        const auto header = Read<Header>(0);
        for (std::uint64_t i = 0; i < header.e_shnum; ++i) {
            const std::uint64_t at = header.e_shoff + i * sizeof(Section);
            if (Read<Section>(at).sh_type == SHT_DYNSYM) return at;
        }
        throw std::out_of_range("no dynamic symbols");
    }
    std::uint64_t NamesAt() const {
        // sh_link of the dynamic symbol section is the index of its string table section. For
        // example, with sh_link 6 and 64-byte section headers, that header sits at e_shoff + 384.
        return Read<Header>(0).e_shoff + Read<Section>(SymbolsAt()).sh_link * sizeof(Section);
    }
    std::uint64_t SymbolAt(const std::string& name) const {
        const auto symbols = Read<Section>(SymbolsAt());
        const auto names = Names();
        // Steps through the table one symbol entry at a time (24 bytes in 64-bit ELF). Each
        // entry's name is read as a NUL-terminated string at the string table's offset plus
        // st_name.
        for (std::uint64_t at = symbols.sh_offset; at < symbols.sh_offset + symbols.sh_size; at += sizeof(Symbol)) {
            const auto symbol = Read<Symbol>(at);
            if (reinterpret_cast<const char*>(bytes.data() + names.sh_offset + symbol.st_name) == name) return at;
        }
        throw std::out_of_range("no symbol " + name);
    }
};

struct ElfCase {
    const char* name;
    std::string library;                  // test library, "" for a text file
    std::function<void(Image&)> damage;   // null: as built
    std::string detail;                   // why it is skipped; "" when it is loaded
};

class ElfTest : public ::testing::TestWithParam<ElfCase> {};

TEST_P(ElfTest, OnlyLibrariesThatDefineInitPluginAreOpened) {
    const ElfCase& c = GetParam();
    PluginFolder folder;
    const std::string mark = folder.path() + "/mark.txt";
    ASSERT_EQ(setenv("KESTROVIN_TEST_MARK", mark.c_str(), 1), 0);
    // With an empty library name the file is a text file; otherwise the built library is written
    // over it below, with its damage applied.
    const std::string path = folder.Add("marked.so", c.library);
    if (!c.library.empty()) {
        Image image(c.library);
        if (c.damage) c.damage(image);
        // A temporary ofstream writes and closes the file before the scan starts.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(image.bytes.data()), static_cast<std::streamsize>(image.bytes.size()));
    }
    RecordingServices services;
    PluginLoader loader(services);

    const PluginScan scan = loader.ScanFolders({folder.path()});

    // The variable is removed before any ASSERT can end the test, so it cannot reach later tests.
    unsetenv("KESTROVIN_TEST_MARK");
    ASSERT_EQ(scan.files.size(), 1u);
    EXPECT_EQ(scan.files[0].detail, c.detail);
    EXPECT_EQ(scan.files[0].outcome, c.detail.empty() ? Outcome::Loaded : Outcome::Skipped);
    // A damaged file is only skipped, never a scan error.
    EXPECT_FALSE(scan.error);
    EXPECT_EQ(std::filesystem::exists(mark), c.detail.empty()) << "a skipped library's code never runs";
}

const std::string kNoEntry = "нет точки входа InitPlugin";
// kFar + 24 is 2^64, which wraps to 0, and kFar + 64 wraps to 40. An end computed by adding a size
// to kFar would therefore look small and inside the file.
constexpr std::uint64_t kFar = ~std::uint64_t{0} - 23;  // its sum with a size wraps around

// InitPlugin counts as an entry only when its dynamic symbol is defined, is a function and is not
// hidden. The other cases each damage one field of the header, the section headers, the symbol
// table or the name table, and expect the matching text; the processor number is printed in
// decimal, so 0x7777 shows as 30583.
INSTANTIATE_TEST_SUITE_P(
    Files, ElfTest,
    ::testing::Values(
        ElfCase{"AsBuilt", "mark_entry_plugin", nullptr, ""},
        ElfCase{"WithoutInitPlugin", "mark_plugin", nullptr, kNoEntry},
        ElfCase{"InitPluginUndefined", "mark_entry_plugin",
                [](Image& i) { i.EditSymbol("InitPlugin", [](Image::Symbol& s) { s.st_shndx = SHN_UNDEF; }); }, kNoEntry},
        ElfCase{"InitPluginNoFunction", "mark_entry_plugin",
                [](Image& i) {
                    i.EditSymbol("InitPlugin", [](Image::Symbol& s) {
                        // Keeps the symbol's binding and changes only its type, to a data object.
                        s.st_info = ELF64_ST_INFO(ELF64_ST_BIND(s.st_info), STT_OBJECT);
                    });
                },
                kNoEntry},
        ElfCase{"InitPluginHidden", "mark_entry_plugin",
                [](Image& i) { i.EditSymbol("InitPlugin", [](Image::Symbol& s) { s.st_other = STV_HIDDEN; }); }, kNoEntry},
        ElfCase{"TextFile", "", nullptr, "не библиотека (не файл ELF)"},
        ElfCase{"CutHeader", "mark_entry_plugin", [](Image& i) { i.bytes.resize(40); }, "заголовок ELF обрезан"},
        ElfCase{"ThirtyTwoBit", "mark_entry_plugin", [](Image& i) { i.bytes[EI_CLASS] = ELFCLASS32; },
                "не библиотека этой системы (32-разрядная)"},
        ElfCase{"OtherByteOrder", "mark_entry_plugin", [](Image& i) { i.bytes[EI_DATA] = ELFDATA2MSB; },
                "не библиотека этой системы (другой порядок байтов)"},
        ElfCase{"OtherProcessor", "mark_entry_plugin",
                [](Image& i) { i.EditHeader([](Image::Header& h) { h.e_machine = 0x7777; }); },
                "не библиотека этой системы (процессор 30583)"},
        ElfCase{"Program", "mark_entry_plugin",
                [](Image& i) { i.EditHeader([](Image::Header& h) { h.e_type = ET_EXEC; }); }, "не разделяемая библиотека"},
        ElfCase{"NoSectionHeaders", "mark_entry_plugin",
                [](Image& i) { i.EditHeader([](Image::Header& h) { h.e_shoff = 0; }); }, "нет заголовков секций"},
        ElfCase{"SectionHeadersPastTheEnd", "mark_entry_plugin",
                [](Image& i) { i.EditHeader([&](Image::Header& h) { h.e_shoff = i.bytes.size() - 8; }); },
                "заголовки секций за концом файла"},
        ElfCase{"SectionHeadersWrapAround", "mark_entry_plugin",
                [](Image& i) { i.EditHeader([](Image::Header& h) { h.e_shoff = kFar; }); },
                "заголовки секций за концом файла"},
        ElfCase{"HugeSectionCount", "mark_entry_plugin",
                [](Image& i) { i.EditHeader([](Image::Header& h) { h.e_shnum = 0xFFFF; }); },
                "заголовки секций за концом файла"},
        ElfCase{"NoDynamicSymbols", "mark_entry_plugin",
                [](Image& i) { i.EditSymbols([](Image::Section& s) { s.sh_type = SHT_PROGBITS; }); },
                "нет таблицы динамических символов"},
        ElfCase{"SymbolSizeWrong", "mark_entry_plugin",
                [](Image& i) { i.EditSymbols([](Image::Section& s) { s.sh_entsize = 16; }); },
                "таблица динамических символов повреждена"},
        ElfCase{"SymbolsPastTheEnd", "mark_entry_plugin",
                [](Image& i) {
                    // The largest multiple of 24 keeps the size a whole number of entries, so it
                    // passes the entry-size check and its extent past the end is what gets
                    // reported.
                    i.EditSymbols([](Image::Section& s) { s.sh_size = ~std::uint64_t{0} / 24 * 24; });
                },
                "таблица динамических символов за концом файла"},
        ElfCase{"SymbolsWrapAround", "mark_entry_plugin",
                [](Image& i) { i.EditSymbols([](Image::Section& s) { s.sh_offset = kFar; }); },
                "таблица динамических символов за концом файла"},
        ElfCase{"NameTableIndexPastTheCount", "mark_entry_plugin",
                [](Image& i) { i.EditSymbols([](Image::Section& s) { s.sh_link = 0xFFFFFFFF; }); },
                "нет таблицы имён динамических символов"},
        ElfCase{"NameTablePastTheEnd", "mark_entry_plugin",
                [](Image& i) { i.EditNames([](Image::Section& s) { s.sh_size = ~std::uint64_t{0}; }); },
                "таблица имён динамических символов за концом файла"},
        ElfCase{"NameTableUnterminated", "mark_entry_plugin",
                [](Image& i) {
                    // An ELF string table ends with a NUL byte; replacing that last byte with 'x'
                    // leaves the table unterminated.
                    const Image::Section names = i.Names();
                    i.bytes.at(names.sh_offset + names.sh_size - 1) = 'x';
                },
                "таблица имён динамических символов повреждена"},
        ElfCase{"NamePastTheTable", "mark_entry_plugin",
                [](Image& i) { i.EditSymbol("InitPlugin", [](Image::Symbol& s) { s.st_name = 0xFFFFFFF0; }); },
                "имя символа за пределами таблицы имён"}),
    [](const ::testing::TestParamInfo<ElfCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrovin
