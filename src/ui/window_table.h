// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's nine windows, in the order they are created. Creation, the
// window frame (class name, caption, client size), the places kept in the
// settings file ([FormPos] <number>X/Y) and the closing order all read this
// table; a new window is one more row.
#include <array>
#include <optional>
#include <string_view>

#include "platform/translation.h"

namespace kestrovin {

struct WindowEntry {
    int number;                // n of TFormn; also the settings key
    std::string_view name;     // class name, the window's object name
    std::string_view caption;  // UTF-8, Russian; shown through Tr("Windows", caption)
    int width;                 // client size
    int height;
    bool placed;               // its place is kept in the settings file
    bool main;                 // the main window: fixed single border, no dialog frame
};

inline constexpr std::array<WindowEntry, 9> kWindows{{
    {1, "TForm1", "Kestrovin", 260, 608, true, true},
    {3, "TForm3", KV_TEXT("Windows", "Графики"), 747, 344, true, false},
    {4, "TForm4", KV_TEXT("Windows", "Работа с программой"), 560, 480, true, false},
    {5, "TForm5", KV_TEXT("Windows", "О программе"), 340, 200, true, false},
    {6, "TForm6", KV_TEXT("Windows", "Коментарии к данным"), 420, 560, true, false},
    {7, "TForm7", KV_TEXT("Windows", "Большое табло"), 687, 473, true, false},
    {8, "TForm8", KV_TEXT("Windows", "Проверка кабеля на инверсию"), 400, 224, true, false},
    {10, "TForm10", KV_TEXT("Windows", "Ездовые параметры"), 690, 652, false, false},  // sits where the big display sits
    {9, "TForm9", KV_TEXT("Windows", "Настройки программы"), 720, 600, true, false},
}};

// The row of window `number`; throws std::out_of_range for a number not in the table.
const WindowEntry& WindowOf(int number);

}  // namespace kestrovin
