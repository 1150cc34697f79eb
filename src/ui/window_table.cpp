// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window_table.h"

#include <stdexcept>
#include <string>

namespace kestrovin {

const WindowEntry& WindowOf(int number) {
    // A linear search, because the numbers are not contiguous (no 2, and 10 comes before 9). With
    // duplicate numbers the first row would win.
    for (const WindowEntry& entry : kWindows)
        if (entry.number == number) return entry;
    throw std::out_of_range("no window " + std::to_string(number));
}

}  // namespace kestrovin
