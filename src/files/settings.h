// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's lasting settings and their file: [Main] Version, [Param] units,
// receiving options, graph colours and series, fuel constants, playback speed; [Koment] the
// default car description; [FormPos] window places; [ActiveForms] windows open
// at the last exit; [Start] the single-instance option.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/description.h"
#include "params/unit_settings.h"
#include "platform/translation.h"
#include "platform/dialogs.h"
#include "platform/ini_file.h"
#include "record/playback_speed.h"

namespace kestrovin {

inline constexpr int kSettingsVersion = 8000;
// Files of an older layout lose their [Param] and [FormPos] sections.
inline constexpr int kOldestKeptLayout = 7090;

struct Settings {
    UnitSettings units;  // Vozduh .. Standart and PrFors, KolFors, ChastFors
    bool Adapter = false;
    bool DTR = false;
    bool LowCP = true;
    std::array<WindowsColour, 6> col{0, 32768, 255, 33023, 16711680, 12615935};
    std::array<int, 6> Grafik{3, 0, 1, 4, 2, 8};
    // Missing plot colours take the standard ones ("Вернуть стандартные цвета"):
    // a black first series on a black background could not be seen.
    WindowsColour fon = 16777215;
    WindowsColour axes = 0;
    WindowsColour marker = 0;
    // [Param] PlaybackSpeed, the speed in percent (0: the engine unit's own pace).
    PlaybackSpeed playback_speed = kDefaultPlaybackSpeed;
    bool Graphs = false;
    bool Metodika = false;
    // [Start] ManyInstances: when set, only ONE copy of the program may run
    // (a second copy finds the first and ends); the file's key keeps its old name.
    bool only_one_copy = false;
    // [Start] Language: the interface's language from the next start on:
    // 0 by the system's locale, 1 Russian, 2 English.
    int language = 0;

    bool operator==(const Settings&) const = default;
};

struct WindowPosition {
    int x = 0;
    int y = 0;
    bool operator==(const WindowPosition&) const = default;
};
// The placed windows of the window table, by their number.
using WindowPositions = std::map<int, WindowPosition>;

// A value of the file that reading passed over for its default: not an
// integer, outside the values the settings dialog gives, or a whole section of
// a layout older than 7090 (`key` empty).
struct IgnoredSetting {
    std::string section;
    std::string key;
    std::string reason;  // the value, what is wrong with it and what is taken instead
    int line = 0;        // where it stands in the file's text, once placed (0: not found)
};

// The interface's language for a start of the program or of kestrovin-cli:
// the choice of the settings file at `path` (a file that cannot be read
// chooses nothing), else the user's locale (LC_ALL, LC_MESSAGES, LANG).
Language StartLanguage(const std::string& path);

// Reads the record (and, when asked, the description and window places). A
// layout older than 7090 first erases [Param] and [FormPos]. With `ignored`,
// says which values it passed over (in reading order, lines not placed).
void ReadSettings(IniFile& ini, Settings& settings, Description* description, WindowPositions* positions,
                  std::vector<IgnoredSetting>* ignored = nullptr);

// Places each ignored value on its line of the file's text: the key's last
// line in its section (as the reader takes the last), or the section's first
// heading.
void PlaceIgnoredSettings(std::string_view text, std::vector<IgnoredSetting>& ignored);

// The windows open now, written only when the program closes.
struct OpenWindows {
    bool graphs = false;
    bool help = false;
};

// Writes every key in the documented order and flushes. Throws FileWriteError
// or CodecError naming the problem.
void WriteSettings(IniFile& ini, const Settings& settings, const Description& description,
                   const WindowPositions& positions, std::optional<OpenWindows> closing);

// The three fuel-estimate fields of the settings dialog.
struct FuelField {
    std::uint32_t value;  // as shown again in the field, unsigned decimal
    bool valid;
};
// The text as a 32-bit integer read as unsigned; not a number gives `fallback`, invalid.
FuelField CheckFuelField(const std::string& text, std::uint32_t low, std::uint32_t high, std::uint32_t fallback);

}  // namespace kestrovin
