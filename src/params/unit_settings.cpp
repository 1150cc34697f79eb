// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/unit_settings.h"

#include <array>

namespace kestrovin {
namespace {

// One engine preset: the Standart value it matches and the five unit fields it sets.
struct Preset {
    int standart, vozduh, khh, temperature, dz, korr;
};

constexpr std::array<Preset, 3> kPresets{{
    {1, 1, 1, 1, 1, 1},  // (4,5,7)A-FE; (3,4,5)S-FE; 4A-GE: MAP in kPa
    {2, 6, 1, 1, 1, 1},  // 1G-GTE: VAF
    {3, 6, 1, 1, 1, 1},  // 1JZ-GTE: VAF
}};

// A template, so that both the const and the non-const UnitSettings yield a reference to the
// chosen field; ChooseUnitBox assigns through it. A value outside the enumeration falls back to
// Standart.
template <typename Units>
auto& Field(Units& units, UnitPanel panel) {
    switch (panel) {
        case UnitPanel::Preset: return units.Standart;
        case UnitPanel::Intake: return units.Vozduh;
        case UnitPanel::IdleValve: return units.KHH;
        case UnitPanel::Temperature: return units.Temperature;
        case UnitPanel::Throttle: return units.DZ;
        case UnitPanel::Trim: return units.Korr;
    }
    return units.Standart;
}

}  // namespace

// Unit panels store `value` as it is, whatever Standart holds. For the preset panel, every table
// row with a matching number is applied. A value of 0, or one in no row, only changes Standart,
// and the fuel constants are never touched.
void ChooseUnitBox(UnitSettings& units, UnitPanel panel, int value) {
    if (panel != UnitPanel::Preset) {
        Field(units, panel) = value;
        return;
    }
    units.Standart = value;
    for (const Preset& preset : kPresets) {
        if (preset.standart != value) continue;
        units.Vozduh = preset.vozduh;
        units.KHH = preset.khh;
        units.Temperature = preset.temperature;
        units.DZ = preset.dz;
        units.Korr = preset.korr;
    }
}

// Zero and any negative Standart both count as own settings.
bool UnitBoxesEnabled(const UnitSettings& units) { return units.Standart <= 0; }

int CheckedUnitBox(const UnitSettings& units, UnitPanel panel) {
    return Field(units, panel);
}

}  // namespace kestrovin
