// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/settings.h"
#include "platform/translation.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/atomic_file.h"
#include "platform/codec_1251.h"
#include "platform/settings_path.h"
#include "support/temp_path.h"

namespace kestrovin {
namespace {

// Fixture that gives each test its own settings file in the process's temporary folder and removes
// it before and after the test, so no test reads a file another test left behind.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The name comes from the running test, so NoFileGivesEveryDefault uses
        // "settings-NoFileGivesEveryDefault.ini" and tests never share a file.
        path_ = testing::ProcessTempPath(std::string("settings-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                         ".ini")
                    .string();
        // Removing the file first makes a leftover from an earlier run harmless;
        // NoFileGivesEveryDefault depends on the file being absent.
        std::filesystem::remove(path_);
    }
    void TearDown() override { std::filesystem::remove(path_); }

    // Reads path_ through a fresh ini object into a Settings that starts from its defaults. The
    // description and window positions are filled only when their pointers are given.
    Settings Read(Description* description = nullptr, WindowPositions* positions = nullptr) {
        Settings settings;
        settings.units.Vozduh = 99;  // proves every field is read
        auto ini = OpenIniFile(path_);
        ReadSettings(*ini, settings, description, positions);
        return settings;
    }

    std::string path_;
};

// Read sets Vozduh to 99 first, yet the result equals Settings{}, so a missing file resets every
// field to its default. Eight window positions come back, each at the default position.
TEST_F(SettingsTest, NoFileGivesEveryDefault) {
    Description description;
    WindowPositions positions;
    EXPECT_EQ(Read(&description, &positions), Settings{});
    EXPECT_EQ(description, DefaultDescription());
    EXPECT_EQ(positions.size(), 8u);
    for (const auto& [window, at] : positions) EXPECT_EQ(at, WindowPosition{}) << window;
    const Settings defaults;
    EXPECT_EQ(defaults.units.Standart, 1);
    EXPECT_EQ(defaults.units.Vozduh, 1);
    EXPECT_TRUE(defaults.LowCP);
    // Plot colours missing from the file: the standard white background, black frame, grid and marker.
    EXPECT_EQ(defaults.fon, 16777215u);
    EXPECT_EQ(defaults.axes, 0u);
    EXPECT_EQ(defaults.marker, 0u);
}

TEST_F(SettingsTest, WrittenFileReadsBackInTheDocumentedOrder) {
    Settings settings;
    // The only 120 in the list is the value expected as "PrFors=120" in the written text.
    settings.units = {6, 2, 2, 2, 2, 0, 120, 6, 2};
    settings.Adapter = true;
    settings.col[5] = 0x123456;
    settings.Grafik = {1, 2, 3, 4, 5, 6};
    settings.only_one_copy = true;
    settings.language = 2;
    settings.playback_speed = PlaybackSpeed::RealTime;
    Description description = DefaultDescription();
    description.car_model = "Ёлочка";
    // Positions are given for windows 1 and 9 only; the text must still contain a "3X" key, so
    // other windows' positions are written as well.
    WindowPositions positions{{1, {10, 20}}, {9, {300, 400}}};
    {
        auto ini = OpenIniFile(path_);
        // The open windows are written as Graphs=1 and Metodika=0 under [ActiveForms].
        WriteSettings(*ini, settings, description, positions, OpenWindows{true, false});
    }
    Description read_description;
    WindowPositions read_positions;
    Settings read = Read(&read_description, &read_positions);
    // The read takes Graphs from [ActiveForms], which came from OpenWindows rather than from
    // settings, so the expected value must have it set too.
    settings.Graphs = true;
    EXPECT_EQ(read, settings);
    EXPECT_EQ(read_description.car_model, "Ёлочка");
    EXPECT_EQ(read_positions[9], (WindowPosition{300, 400}));

    std::string text;
    ASSERT_TRUE(ReadWholeFile(path_, text));
    std::size_t at = 0;
    for (const char* key : {"[Main]", "Version=8000", "[Param]", "Vozduh=6", "Temperature", "KHH", "DZ", "Korr", "Standart",
                            "Adapter=1", "DTR", "LowCP", "col1", "col6", "Grafik1", "Grafik6", "fon", "axes", "marker",
                            "PrFors=120", "KolFors", "ChastFors", "PlaybackSpeed=0", "[Koment]", "Marka", "Year", "Mileage", "DVS", "TypeD",
                            "Cylinders", "Transm", "TypeT", "Weels", "[FormPos]", "1X=10", "1Y=20", "3X", "9Y=400",
                            "[ActiveForms]", "Graphs=1", "Metodika=0", "[Start]", "ManyInstances=1", "Language=2"}) {
        // Each key is searched from where the previous one was found, so a key that is present but
        // earlier in the file fails as out of order.
        const std::size_t found = text.find(key, at);
        ASSERT_NE(found, std::string::npos) << key << " missing or out of order";
        at = found;
    }
}

TEST_F(SettingsTest, ActiveFormsAreWrittenOnlyWhenClosing) {
    auto ini = OpenIniFile(path_);
    // With std::nullopt for the open windows, the writer leaves out the whole [ActiveForms]
    // section.
    WriteSettings(*ini, Settings{}, DefaultDescription(), {}, std::nullopt);
    std::string text;
    ASSERT_TRUE(ReadWholeFile(path_, text));
    EXPECT_EQ(text.find("ActiveForms"), std::string::npos);
}

// A version 7000 file loses [Param] and [FormPos]: Vozduh=5, PrFors=200, col1=255 and 1X=500 all
// read as defaults. [Koment], [ActiveForms] and [Start] are still taken.
TEST_F(SettingsTest, OldLayoutKeepsOnlyDescriptionFormsAndStart) {
    // The file is stored in Windows-1251; car_model reads back as the UTF-8 "Корона", so the
    // reader decodes that code page.
    WriteFileAtomically(path_, Utf8ToCp1251("[Main]\nVersion=7000\n[Param]\nVozduh=5\nPrFors=200\ncol1=255\n[Koment]\n"
                                            "Marka=Корона\n[FormPos]\n1X=500\n[ActiveForms]\nGraphs=1\n[Start]\n"
                                            "ManyInstances=1\n"));
    Description description;
    WindowPositions positions;
    const Settings settings = Read(&description, &positions);
    EXPECT_EQ(settings.units.Vozduh, 1);
    EXPECT_EQ(settings.units.PrFors, 55);
    EXPECT_EQ(settings.col[0], 0u);
    EXPECT_EQ(positions[1].x, 0);
    EXPECT_EQ(description.car_model, "Корона");
    EXPECT_TRUE(settings.Graphs);
    EXPECT_TRUE(settings.only_one_copy);
}

// Both 0x and $ prefixes are read as hex, e.g. "$FF" gives 255. An empty PrFors gives the default
// 55, and a non-number Vozduh gives 1.
TEST_F(SettingsTest, HandEditedValues) {
    WriteFileAtomically(path_,
                        "[Main]\nVersion=8000\n[Param]\nVozduh=abc\nKHH=0x2\nDZ=$2\nLowCP=0\nPrFors=\nfon=$FF\n"
                        "marker=8421504\nAdapter=7\n");
    Settings settings = Read();
    EXPECT_EQ(settings.units.Vozduh, 1) << "garbage gives the default";
    EXPECT_EQ(settings.units.KHH, 2);
    EXPECT_EQ(settings.units.DZ, 2);
    EXPECT_EQ(settings.units.PrFors, 55);
    EXPECT_EQ(settings.fon, 255u);
    EXPECT_EQ(settings.marker, 8421504u) << "a stored colour is read as it is";
    EXPECT_EQ(settings.axes, 0u) << "a missing one is the standard colour";
    EXPECT_TRUE(settings.Adapter) << "any number but 0 is true";
    EXPECT_FALSE(settings.LowCP);
    {
        auto ini = OpenIniFile(path_);
        // The value read, LowCP false, is written back, and the next read must still see it false.
        WriteSettings(*ini, settings, DefaultDescription(), {}, std::nullopt);
    }
    EXPECT_FALSE(Read().LowCP) << "LowCP=0 survives later writes";
}

// Bounds are inclusive: 500 with high 500 is valid. A number outside the range keeps its value,
// e.g. 501, but is invalid. Only text that is not a number takes the fallback. "055" reads as 55,
// and "-1" wraps to 4294967295.
TEST(FuelFields, RangesAndRewrites) {
    struct Case {
        const char* text;
        std::uint32_t low, high, fallback;
        std::uint32_t value;
        bool valid;
    };
    for (const Case& c : {Case{"55", 1, 500, 55, 55, true}, Case{"055", 1, 500, 55, 55, true},
                          Case{"500", 1, 500, 55, 500, true}, Case{"501", 1, 500, 55, 501, false},
                          Case{"abc", 1, 500, 55, 55, false}, Case{"", 1, 12, 4, 4, false},
                          Case{"0", 1, 12, 4, 0, false}, Case{"-1", 1, 12, 4, 4294967295u, false},
                          Case{"4", 1, 4, 2, 4, true}, Case{"x", 1, 4, 2, 2, false}}) {
        const FuelField field = CheckFuelField(c.text, c.low, c.high, c.fallback);
        EXPECT_EQ(field.value, c.value) << c.text;
        EXPECT_EQ(field.valid, c.valid) << c.text;
    }
}

// When the boolean is true the file sits beside the program with ".ini" added; when it is false it
// goes to a kestrovin folder under the configuration directory.
TEST(SettingsPath, BesideTheProgramOrInTheUsersConfiguration) {
    EXPECT_EQ(SettingsPathFor("/opt/kestrovin/bin/kestrovin", true, "/home/u/.config"), "/opt/kestrovin/bin/kestrovin.ini");
    EXPECT_EQ(SettingsPathFor("/usr/bin/kestrovin", false, "/home/u/.config"), "/home/u/.config/kestrovin/kestrovin.ini");
    // A system program folder never gets the file, even where root may write there.
    for (const char* program : {"/usr/bin/kestrovin", "/usr/local/bin/kestrovin", "/bin/kestrovin", "/usr/sbin/../bin/kestrovin",
                                "/usr/games/kestrovin"})
        EXPECT_EQ(SettingsPathFor(program, true, "/root/.config"), "/root/.config/kestrovin/kestrovin.ini") << program;
    // A folder below /usr/bin is not one of the system folders, so the file goes beside the
    // program.
    EXPECT_EQ(SettingsPathFor("/usr/bin/x/kestrovin", true, "/c"), "/usr/bin/x/kestrovin.ini");
}

// A hand-edited value the settings dialog could never give reads as missing
// and is written back valid.
TEST_F(SettingsTest, ValuesOutsideTheDialogsRangesReadAsDefaults) {
    // The pointer to member lets one loop check a different UnitSettings field in each case.
    struct Case {
        const char* line;
        int UnitSettings::*field;
        int read;
    };
    // KolFors keeps 12 but not 13, -4 or "--4". Standart keeps 0 but not 4. "$FFFFFFFF" parses as
    // hex but falls outside Korr's range, so it reads as 1.
    for (const Case& c : {Case{"KolFors=-4", &UnitSettings::KolFors, 4}, Case{"KolFors=13", &UnitSettings::KolFors, 4},
                          Case{"KolFors=--4", &UnitSettings::KolFors, 4}, Case{"KolFors=12", &UnitSettings::KolFors, 12},
                          Case{"PrFors=0", &UnitSettings::PrFors, 55}, Case{"PrFors=501", &UnitSettings::PrFors, 55},
                          Case{"ChastFors=5", &UnitSettings::ChastFors, 1}, Case{"Vozduh=7", &UnitSettings::Vozduh, 1},
                          Case{"Temperature=3", &UnitSettings::Temperature, 1}, Case{"KHH=0", &UnitSettings::KHH, 1},
                          Case{"DZ=-1", &UnitSettings::DZ, 1}, Case{"Korr=$FFFFFFFF", &UnitSettings::Korr, 1},
                          Case{"Standart=4", &UnitSettings::Standart, 1}, Case{"Standart=0", &UnitSettings::Standart, 0}}) {
        // Each case replaces the whole file, so only the one line under test is present.
        WriteFileAtomically(path_, std::string("[Main]\nVersion=8000\n[Param]\n") + c.line + "\n");
        Settings settings = Read();
        EXPECT_EQ(settings.units.*c.field, c.read) << c.line;
        {
            auto ini = OpenIniFile(path_);
            WriteSettings(*ini, settings, DefaultDescription(), {}, std::nullopt);
        }
        std::string text;
        ASSERT_TRUE(ReadWholeFile(path_, text));
        // The key keeps its '=', so "KolFors=-4" must be written back as "KolFors=4".
        const std::string key(c.line, std::string_view(c.line).find('=') + 1);
        const std::string written = key + std::to_string(c.read);
        // Either line ending is accepted, so the test does not fix the writer's choice of LF or
        // CRLF.
        EXPECT_TRUE(text.find(written + "\n") != std::string::npos || text.find(written + "\r\n") != std::string::npos)
            << c.line << " written back valid:\n" << text;
    }
}

// A settings file is a format: written with every text translated it is the
// same file, and a description typed in one language is kept as typed.
TEST_F(SettingsTest, TheFileIsTheSameInEveryLanguage) {
    Settings settings;
    Description description = DefaultDescription();
    description.reasons = "Плавают обороты";
    const auto write = [&] {
        auto ini = OpenIniFile(path_);
        WriteSettings(*ini, settings, description, {{1, {10, 20}}}, OpenWindows{true, false});
        std::string text;
        EXPECT_TRUE(ReadWholeFile(path_, text));
        return text;
    };
    const std::string russian = write();
    // Every translated text gets wrapped in brackets, so any translated string that reached the
    // file would make the two texts differ.
    SetTranslator([](const char*, const char* text) { return "[" + std::string(text) + "]"; });
    const std::string translated = write();
    // Clears the translator set above so it reaches no later test.
    SetTranslator({});
    EXPECT_EQ(translated, russian);
}

// The language choice of a hand-edited file: 0, 1 and 2 are taken, anything
// else is the system's choice; the file's choice wins over the locale at start.
TEST_F(SettingsTest, LanguageChoiceReadsInRangeAndDecidesTheStart) {
    // Only 1 and 2 are kept; "Language=3" and the non-number "ru" both read as 0.
    for (const auto& [line, read] : {std::pair{"Language=1", 1}, {"Language=2", 2}, {"Language=3", 0}, {"Language=ru", 0}}) {
        WriteFileAtomically(path_, std::string("[Main]\nVersion=8000\n[Start]\n") + line + "\n");
        EXPECT_EQ(Read().language, read) << line;
    }
    WriteFileAtomically(path_, "[Main]\nVersion=8000\n[Start]\nLanguage=1\n");
    // StartLanguage reads the file at the path itself: 1 gives Russian and 2 gives English.
    EXPECT_EQ(StartLanguage(path_), Language::Russian);
    WriteFileAtomically(path_, "[Main]\nVersion=8000\n[Start]\nLanguage=2\n");
    EXPECT_EQ(StartLanguage(path_), Language::English);
}

// What the reader passes over for a default is listed with its line; what it
// takes, or what is simply missing, is not.
TEST_F(SettingsTest, IgnoredValuesAreListedWithTheirLines) {
    struct Noted {
        int line;
        const char* key;
        const char* said;
    };
    struct Case {
        std::string file;
        std::vector<Noted> noted;
    };
    // Notes are compared by index, which fixes the reader's order (Vozduh, LowCP, col1, PrFors,
    // KolFors, 1X) rather than line order. "prfors=7" and the ";" line bring no note, "PrFors = 0"
    // is read despite its spaces, and a valid or unknown key is not noted.
    const Case cases[] = {
        {"[Main]\nVersion=8000\n[Param]\nVozduh=99\nKHH=2\nKolFors=abc\nprfors=7\n; PrFors=0\nPrFors = 0\nLowCP=yes\n"
         "col1=\n[FormPos]\n1X=left\n[Start]\nManyInstances=1\n",
         {{4, "Vozduh", "Vozduh=99: вне допустимых значений от 1 до 6, взято 1"},
          {10, "LowCP", "LowCP=yes: не целое число, взято 1"},
          {11, "col1", "col1=: не целое число, взято 0"},
          {9, "PrFors", "PrFors=0: вне допустимых значений от 1 до 500, взято 55"},
          {6, "KolFors", "KolFors=abc: не целое число, взято 4"},
          {13, "1X", "1X=left: не целое число, взято 0"}}},
        {"[Koment]\nMarka=x\n[Param]\nVozduh=6\n[FormPos]\n1X=5\n",
         {{3, "", "раздел [Param] не читается: в [Main] нет Version"}, {5, "", "раздел [FormPos] не читается: в [Main] нет Version"}}},
        {"[Main]\nVersion=7000\n[Param]\nVozduh=6\n", {{3, "", "версия файла 7000 старше 7090"}}},
        {"[Koment]\nMarka=x\n[Param]\nUnknown=1\n", {}},
        {"[Main]\nVersion=8000\n[Param]\nPlaybackSpeed=1000\nPlaybackSpeed=300\n",
         {{5, "PlaybackSpeed", "PlaybackSpeed=300: не из допустимых значений 25, 50, 100, 200, 500, 1000, 0, взято 100"}}},
        {"[Main]\nVersion=8000\n[Param]\nKolFors=" + std::string(100'000, '7') + "\n", {{4, "KolFors", "не целое число"}}},
    };
    for (const Case& c : cases) {
        WriteFileAtomically(path_, c.file);
        Settings settings;
        std::vector<IgnoredSetting> ignored;
        WindowPositions positions;
        // The fifth argument collects what was ignored. PlaceIgnoredSettings is then given the
        // file's text, and the 1-based lines are checked after it.
        ReadSettings(*OpenIniFile(path_), settings, nullptr, &positions, &ignored);
        PlaceIgnoredSettings(c.file, ignored);
        ASSERT_EQ(ignored.size(), c.noted.size()) << c.file;
        for (std::size_t i = 0; i < ignored.size(); ++i) {
            EXPECT_EQ(ignored[i].line, c.noted[i].line) << ignored[i].reason;
            EXPECT_EQ(ignored[i].key, c.noted[i].key) << ignored[i].reason;
            EXPECT_NE(ignored[i].reason.find(c.noted[i].said), std::string::npos) << ignored[i].reason;
            // Even the 100,000-digit KolFors must give a reason under 200 characters.
            EXPECT_LT(ignored[i].reason.size(), 200u) << "an endless value is cut short";
        }
    }
}

// The playback speed is kept as the menus give it; anything else plays at ×1.
TEST_F(SettingsTest, PlaybackSpeedReadsOnlyTheMenusValues) {
    // Listed values map to their speeds, and a $ hex form of a menu value reads too. Both 300 and
    // a missing key give Normal, replacing the preset Five.
    for (const auto& [line, read] : {std::pair{"PlaybackSpeed=25", PlaybackSpeed::Quarter}, {"PlaybackSpeed=0", PlaybackSpeed::RealTime},
                                     {"PlaybackSpeed=1000", PlaybackSpeed::Ten}, {"PlaybackSpeed=$3E8", PlaybackSpeed::Ten},
                                     {"PlaybackSpeed=300", PlaybackSpeed::Normal}, {"PlaybackSpeed=x2", PlaybackSpeed::Normal},
                                     {"Unknown=1", PlaybackSpeed::Normal}}) {
        WriteFileAtomically(path_, std::string("[Main]\nVersion=8000\n[Param]\n") + line + "\n");
        Settings settings;
        settings.playback_speed = PlaybackSpeed::Five;  // proves the key is read
        ReadSettings(*OpenIniFile(path_), settings, nullptr, nullptr);
        EXPECT_EQ(settings.playback_speed, read) << line;
    }
}

// The settings reader stays linear on damaged lines.
TEST_F(SettingsTest, EndlessLinesReadAsDefaults) {
    // KolFors reads 6 after two million spaces, so leading blanks are skipped. Two million 7s are
    // not a number, so PrFors takes 55.
    WriteFileAtomically(path_, "[Main]\nVersion=8000\n[Param]\nKolFors=" + std::string(2'000'000, ' ') + "6\nPrFors=" + std::string(2'000'000, '7') + "\n");
    const Settings settings = Read();
    EXPECT_EQ(settings.units.KolFors, 6);
    EXPECT_EQ(settings.units.PrFors, 55);
}

}  // namespace
}  // namespace kestrovin
