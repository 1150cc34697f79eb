// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/settings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>

#include "platform/translation.h"
#include "ui/window_table.h"

namespace kestrovin {
namespace {

// Each key with its default and the values the settings dialog can give it; a
// hand-edited value outside them reads as missing.
struct UnitKey {
    // `field` is a pointer to the UnitSettings member that the value goes into. `low` and `high`
    // are inclusive bounds. ReadInRange never uses `field`, which is why kLanguageKey can leave it
    // null.
    const char* key;
    int UnitSettings::*field;
    int fallback;
    int low;
    int high;
};

// This order is also the order in which ReadSettings reads, ParamKeys lists and WriteSettings
// writes these keys. Standart is the only key that allows 0.
constexpr std::array<UnitKey, 6> kUnitKeys{{{"Vozduh", &UnitSettings::Vozduh, 1, 1, 6},
                                            {"Temperature", &UnitSettings::Temperature, 1, 1, 2},
                                            {"KHH", &UnitSettings::KHH, 1, 1, 2},
                                            {"DZ", &UnitSettings::DZ, 1, 1, 2},
                                            {"Korr", &UnitSettings::Korr, 1, 1, 2},
                                            {"Standart", &UnitSettings::Standart, 1, 0, 3}}};
constexpr std::array<UnitKey, 3> kFuelKeys{{{"PrFors", &UnitSettings::PrFors, 55, 1, 500},
                                            {"KolFors", &UnitSettings::KolFors, 4, 1, 12},
                                            {"ChastFors", &UnitSettings::ChastFors, 1, 1, 4}}};

// The playback speed in percent, 0 for the engine unit's own pace.
constexpr const char* kPlaybackSpeedKey = "PlaybackSpeed";

// The interface's language: 0 by the system, 1 Russian, 2 English.
constexpr UnitKey kLanguageKey{"Language", nullptr, 0, 0, 2};

// Integers read with their default; a value that is there but not taken is noted.
class IntegerReader {
public:
    // `ignored` may be null; then values are still checked, but nothing is noted.
    IntegerReader(const IniFile& ini, std::vector<IgnoredSetting>* ignored) : ini_(ini), ignored_(ignored) {}

    // A missing key gives `fallback` silently. A present value that is not an integer is noted and
    // also gives `fallback`, e.g. "12a" with fallback 1 gives 1 and the note "не целое число".
    int Read(const std::string& section, const std::string& key, int fallback) {
        int value = fallback;
        if (const std::optional<std::string> text = Text(section, key); text && !ParseIniInteger(*text, value)) {
            Note(section, key, *text, Tr("Settings", "не целое число"), fallback);
            // Set again so the result does not depend on what a failed parse leaves in `value`.
            value = fallback;
        }
        return value;
    }
    // Inclusive bounds. For example, Vozduh=7 lies outside 1..6, so it is noted and 1 is taken.
    int ReadInRange(const std::string& section, const UnitKey& k) {
        const int value = Read(section, k.key, k.fallback);
        if (value >= k.low && value <= k.high) return value;
        // Only a present integer can reach this line, because a missing or non-integer value
        // yields `fallback`. That holds only while every table's fallback lies within its own
        // low..high, as it does for all the keys here. The text is then dereferenced without a
        // check.
        Note(section, k.key, *Text(section, k.key),
             Fill(Tr("Settings", "вне допустимых значений от %1 до %2"), {std::to_string(k.low), std::to_string(k.high)}),
             k.fallback);
        return k.fallback;
    }
    // One of the values the menus give (listed in `allowed`), else the default.
    int ReadOneOf(const std::string& section, const std::string& key, int fallback, const std::vector<int>& allowed) {
        const int value = Read(section, key, fallback);
        if (std::find(allowed.begin(), allowed.end(), value) != allowed.end()) return value;
        std::string list;
        for (int v : allowed) list += (list.empty() ? "" : ", ") + std::to_string(v);
        Note(section, key, *Text(section, key), Fill(Tr("Settings", "не из допустимых значений %1"), {list}), fallback);
        return fallback;
    }
    // Any nonzero integer reads as true, so "2" is true. A value that is not an integer gives
    // `fallback`.
    bool ReadBool(const std::string& section, const std::string& key, bool fallback) {
        return Read(section, key, fallback ? 1 : 0) != 0;
    }
    bool Present(const std::string& section, const std::string& key) const { return Text(section, key).has_value(); }

private:
    std::optional<std::string> Text(const std::string& section, const std::string& key) const {
        // This sentinel lets an empty value ("Key=") count as present, unlike an absent key.
        static const std::string kMissing = "\n";  // no value read from a line can hold one
        std::string text = ini_.ReadString(section, key, kMissing);
        if (text == kMissing) return std::nullopt;
        return text;
    }
    // The shown text is cut to 40 characters plus "…". The note records the key, the shown text,
    // the reason and the value taken.
    void Note(const std::string& section, const std::string& key, const std::string& text, const std::string& what, int taken) {
        if (ignored_ == nullptr) return;
        constexpr std::size_t kShown = 40;  // a damaged line may be endless
        const std::string shown = text.size() > kShown ? text.substr(0, kShown) + "…" : text;
        ignored_->push_back(
            {section, key, Fill(Tr("Settings", "%1=%2: %3, взято %4"), {key, shown, what, std::to_string(taken)})});
    }

    const IniFile& ini_;
    std::vector<IgnoredSetting>* ignored_;
};

struct TextKey {
    const char* key;
    std::string Description::*field;
};

constexpr std::array<TextKey, 9> kDescriptionKeys{{{"Marka", &Description::car_model},
                                                   {"Year", &Description::year},
                                                   {"Mileage", &Description::mileage},
                                                   {"DVS", &Description::engine_model},
                                                   {"TypeD", &Description::engine_type},
                                                   {"Cylinders", &Description::cylinders},
                                                   {"Transm", &Description::transmission_model},
                                                   {"TypeT", &Description::gearbox},
                                                   {"Weels", &Description::drive}}};

// Keys are numbered from 1: ("col", 0) gives "col1" and ("Grafik", 5) gives "Grafik6".
std::string Numbered(const char* name, std::size_t i) { return name + std::to_string(i + 1); }

// A colour is not checked against any range; any integer is cast and taken.
WindowsColour ReadColour(IntegerReader& reader, const std::string& key, WindowsColour fallback) {
    return static_cast<WindowsColour>(reader.Read("Param", key, static_cast<int>(fallback)));
}

// The allowed values are the stored values of kPlaybackSpeeds. If StoredPlaybackSpeed still finds
// nothing for the value taken, the default speed is used.
PlaybackSpeed ReadPlaybackSpeed(IntegerReader& reader) {
    std::vector<int> allowed;
    for (const PlaybackSpeedEntry& entry : kPlaybackSpeeds) allowed.push_back(entry.stored);
    const int stored = reader.ReadOneOf("Param", kPlaybackSpeedKey, PlaybackSpeedOf(kDefaultPlaybackSpeed).stored, allowed);
    return StoredPlaybackSpeed(stored).value_or(kDefaultPlaybackSpeed);
}

// The keys of [Param] and [FormPos], in the order they are read.
std::vector<std::string> ParamKeys() {
    // This must follow the [Param] reads in ReadSettings: 6 unit keys, 3 flags, col1..6 and
    // Grafik1..6, 3 colours, 3 fuel keys and the speed, 28 keys in all.
    std::vector<std::string> keys;
    for (const UnitKey& k : kUnitKeys) keys.emplace_back(k.key);
    for (const char* key : {"Adapter", "DTR", "LowCP"}) keys.emplace_back(key);
    for (const char* name : {"col", "Grafik"})
        for (std::size_t i = 0; i < 6; ++i) keys.push_back(Numbered(name, i));
    for (const char* key : {"fon", "axes", "marker"}) keys.emplace_back(key);
    for (const UnitKey& k : kFuelKeys) keys.emplace_back(k.key);
    keys.emplace_back(kPlaybackSpeedKey);
    return keys;
}

// Only placed windows have keys, two per window: "<number>X" and "<number>Y".
std::vector<std::string> FormPosKeys() {
    std::vector<std::string> keys;
    for (const WindowEntry& entry : kWindows) {
        if (!entry.placed) continue;
        keys.push_back(std::to_string(entry.number) + "X");
        keys.push_back(std::to_string(entry.number) + "Y");
    }
    return keys;
}

// Before a layout older than 7090 loses [Param] and [FormPos]: notes each of
// them that holds a value the program would have read.
void NoteOldLayout(IntegerReader& reader, const IniFile& ini, std::vector<IgnoredSetting>& ignored) {
    const std::string version = ini.ReadString("Main", "Version", "");
    int number = 0;
    // The reason follows the first check that fails: no Version, then a Version that is not an
    // integer, then a number below kOldestKeptLayout.
    const std::string why = version.empty()                     ? Tr("Settings", "в [Main] нет Version")
                            : !ParseIniInteger(version, number) ? Tr("Settings", "Version в [Main] не целое число")
                                                                : Fill(Tr("Settings", "версия файла %1 старше %2"),
                                                                       {std::to_string(number), std::to_string(kOldestKeptLayout)});
    const std::pair<const char*, std::vector<std::string>> sections[] = {{"Param", ParamKeys()}, {"FormPos", FormPosKeys()}};
    for (const auto& entry : sections) {
        const char* section = entry.first;
        const std::vector<std::string>& keys = entry.second;
        // A section is noted only when it holds one of the keys the program reads. A section with
        // unknown keys only, or an empty one, is erased without a note.
        if (std::none_of(keys.begin(), keys.end(), [&](const std::string& key) { return reader.Present(section, key); }))
            continue;
        // An empty key marks the note as one for the whole section. PlaceIgnoredSettings then puts
        // it on the section's heading.
        ignored.push_back({section, "",
                           Fill(Tr("Settings", "раздел [%1] не читается: %2 (файл старого образца), взяты значения по умолчанию"),
                                {section, why})});
    }
}

}  // namespace

// Erasing changes `ini` itself, so a later write drops the old sections. Description, positions
// and ignored may each be null, which skips that part.
void ReadSettings(IniFile& ini, Settings& s, Description* description, WindowPositions* positions,
                  std::vector<IgnoredSetting>* ignored) {
    IntegerReader reader(ini, ignored);
    // A missing Version is read as 1001 here, so a file without one counts as the old layout. The
    // notes must be taken before the erasing, because Present can no longer see the values
    // afterwards.
    if (ReadInteger(ini, "Main", "Version", 1001) < kOldestKeptLayout) {
        if (ignored != nullptr) NoteOldLayout(reader, ini, *ignored);
        ini.EraseSection("Param");
        ini.EraseSection("FormPos");
    }
    for (const UnitKey& k : kUnitKeys) s.units.*k.field = reader.ReadInRange("Param", k);
    s.Adapter = reader.ReadBool("Param", "Adapter", false);
    s.DTR = reader.ReadBool("Param", "DTR", false);
    s.LowCP = reader.ReadBool("Param", "LowCP", true);
    // Fallbacks for colours and series are taken from a default Settings, so they match the
    // struct's initialisers.
    const Settings defaults;
    for (std::size_t i = 0; i < 6; ++i) s.col[i] = ReadColour(reader, Numbered("col", i), defaults.col[i]);
    // Graph series numbers are taken as any integer, with no range check.
    for (std::size_t i = 0; i < 6; ++i) s.Grafik[i] = reader.Read("Param", Numbered("Grafik", i), defaults.Grafik[i]);
    s.fon = ReadColour(reader, "fon", defaults.fon);
    s.axes = ReadColour(reader, "axes", defaults.axes);
    s.marker = ReadColour(reader, "marker", defaults.marker);
    for (const UnitKey& k : kFuelKeys) s.units.*k.field = reader.ReadInRange("Param", k);
    s.playback_speed = ReadPlaybackSpeed(reader);
    if (description != nullptr) {
        const Description fallback = DefaultDescription();
        // Description texts are read as they stand, with DefaultDescription's fields for missing
        // keys. They are never noted as ignored.
        for (const TextKey& k : kDescriptionKeys) description->*k.field = ini.ReadString("Koment", k.key, fallback.*k.field);
    }
    if (positions != nullptr) {
        for (const WindowEntry& entry : kWindows) {
            if (!entry.placed) continue;
            const int window = entry.number;
            const std::string n = std::to_string(window);
            (*positions)[window] = {reader.Read("FormPos", n + "X", 0), reader.Read("FormPos", n + "Y", 0)};
        }
    }
    s.Graphs = reader.ReadBool("ActiveForms", "Graphs", false);
    s.Metodika = reader.ReadBool("ActiveForms", "Metodika", false);
    s.only_one_copy = reader.ReadBool("Start", "ManyInstances", false);
    // The language goes through the same range check, 0..2 with 0 as the default, but from
    // [Start].
    s.language = reader.ReadInRange("Start", kLanguageKey);
}

namespace {

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// A case-insensitive match, byte by byte through std::tolower. Names of different length never
// match.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// A single pass over the lines, counted from 1. A key's item is overwritten on each match, so it
// ends on the last matching line. A section's item is set only while its line is 0, so it keeps
// the first heading.
void PlaceIgnoredSettings(std::string_view text, std::vector<IgnoredSetting>& ignored) {
    std::string_view section;
    int number = 0;
    for (std::size_t at = 0; at < text.size();) {
        // The last line needs no '\n': when find gives npos, the line ends at text.size().
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = Trimmed(text.substr(at, end - at));
        at = end + 1;
        ++number;
        // Blank lines and comment lines are skipped, but they still count toward line numbers.
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            // For example, "[ Param ]" gives "Param". For "[]", find gives 1, so the section is
            // empty.
            section = Trimmed(line.substr(1, line.find(']') - 1));  // to the end without a ']'
            for (IgnoredSetting& item : ignored)
                if (item.key.empty() && item.line == 0 && SameName(item.section, section)) item.line = number;
            continue;
        }
        const std::size_t eq = line.find('=');
        // A line without '=' is passed over. A key standing before any heading has an empty
        // section.
        if (eq == std::string_view::npos) continue;
        const std::string_view key = Trimmed(line.substr(0, eq));
        for (IgnoredSetting& item : ignored)
            if (!item.key.empty() && SameName(item.section, section) && SameName(item.key, key)) item.line = number;
    }
}

void WriteSettings(IniFile& ini, const Settings& s, const Description& description, const WindowPositions& positions,
                   std::optional<OpenWindows> closing) {
    // kSettingsVersion is not below kOldestKeptLayout, so a file written here keeps its [Param]
    // and [FormPos] the next time it is read.
    WriteInteger(ini, "Main", "Version", kSettingsVersion);
    for (const UnitKey& k : kUnitKeys) WriteInteger(ini, "Param", k.key, s.units.*k.field);
    WriteBool(ini, "Param", "Adapter", s.Adapter);
    WriteBool(ini, "Param", "DTR", s.DTR);
    WriteBool(ini, "Param", "LowCP", s.LowCP);
    for (std::size_t i = 0; i < 6; ++i) WriteInteger(ini, "Param", Numbered("col", i), static_cast<int>(s.col[i]));
    for (std::size_t i = 0; i < 6; ++i) WriteInteger(ini, "Param", Numbered("Grafik", i), s.Grafik[i]);
    WriteInteger(ini, "Param", "fon", static_cast<int>(s.fon));
    WriteInteger(ini, "Param", "axes", static_cast<int>(s.axes));
    WriteInteger(ini, "Param", "marker", static_cast<int>(s.marker));
    for (const UnitKey& k : kFuelKeys) WriteInteger(ini, "Param", k.key, s.units.*k.field);
    WriteInteger(ini, "Param", kPlaybackSpeedKey, PlaybackSpeedOf(s.playback_speed).stored);
    for (const TextKey& k : kDescriptionKeys) ini.WriteString("Koment", k.key, description.*k.field);
    for (const WindowEntry& entry : kWindows) {
        if (!entry.placed) continue;
        const int window = entry.number;
        const auto found = positions.find(window);
        // A placed window without an entry in `positions` is written as 0,0.
        const WindowPosition at = found == positions.end() ? WindowPosition{} : found->second;
        WriteInteger(ini, "FormPos", std::to_string(window) + "X", at.x);
        WriteInteger(ini, "FormPos", std::to_string(window) + "Y", at.y);
    }
    // Without `closing`, the [ActiveForms] values already in `ini` are left as they were.
    if (closing) {
        WriteBool(ini, "ActiveForms", "Graphs", closing->graphs);
        WriteBool(ini, "ActiveForms", "Metodika", closing->help);
    }
    WriteBool(ini, "Start", "ManyInstances", s.only_one_copy);
    WriteInteger(ini, "Start", "Language", s.language);
    ini.Flush();
}

// For example, "-1" becomes 4294967295, which is outside low..high, so it is invalid. The same
// number is given back to be shown. Text that is not a number gives `fallback`, marked invalid.
FuelField CheckFuelField(const std::string& text, std::uint32_t low, std::uint32_t high, std::uint32_t fallback) {
    int number = 0;
    if (!ParseIniInteger(text, number)) return {fallback, false};
    const auto value = static_cast<std::uint32_t>(number);
    return {value, value >= low && value <= high};
}

Language StartLanguage(const std::string& path) {
    Settings settings;
    try {
        // No list of ignored values is passed, so nothing is noted.
        ReadSettings(*OpenIniFile(path), settings, nullptr, nullptr);
    } catch (const std::exception&) {
        // Any std::exception from opening or reading leaves the defaults, with language 0. The
        // locale then decides.
        settings = {};
    }
    return ChosenLanguage(settings.language,
                          LanguageOfLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")));
}

}  // namespace kestrovin
