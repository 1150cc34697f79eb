// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/window_set.h"

#include <algorithm>
#include <stdexcept>

namespace kestrovin {

// Builds the windows of a window table from makers registered by number. Add collects the makers;
// Create first checks both ways that rows and makers match, then calls each row's maker in row
// order and records the number and the window side by side. window and RegisterViews read those
// two parallel lists.
void WindowSet::Add(int number, Maker make) {
    // Refusing duplicates here means each number has exactly one maker when Create looks it up.
    const bool known = std::any_of(makers_.begin(), makers_.end(), [&](const auto& m) { return m.first == number; });
    if (known) throw std::logic_error("window " + std::to_string(number) + " is made twice");
    makers_.emplace_back(number, std::move(make));
}

void WindowSet::Create(std::span<const WindowEntry> table) {
    auto maker_of = [&](int number) {
        return std::find_if(makers_.begin(), makers_.end(), [&](const auto& m) { return m.first == number; });
    };
    for (const WindowEntry& entry : table)
        if (maker_of(entry.number) == makers_.end())
            throw std::logic_error("window " + std::to_string(entry.number) + " (" + std::string(entry.name) +
                                   ") has a row in the window table but nothing that makes it");
    // Both checks run before any maker is called, so a mismatch leaves no windows made.
    for (const auto& [number, make] : makers_)
        if (std::none_of(table.begin(), table.end(), [&](const WindowEntry& e) { return e.number == number; }))
            throw std::logic_error("window " + std::to_string(number) + " is made but has no row in the window table");
    for (const WindowEntry& entry : table) {
        QWidget* made = maker_of(entry.number)->second();
        // A null result stops creation at its row; the windows of earlier rows stay recorded.
        if (made == nullptr) throw std::logic_error("the maker of window " + std::to_string(entry.number) + " made none");
        numbers_.push_back(entry.number);
        windows_.push_back(made);
    }
}

void WindowSet::RegisterViews(ViewRelay& relay) const {
    for (QWidget* window : windows_)
        if (auto* view = dynamic_cast<FrameView*>(window)) relay.Register(*view);
}

QWidget& WindowSet::window(int number) const {
    const auto at = std::find(numbers_.begin(), numbers_.end(), number);
    if (at == numbers_.end()) throw std::out_of_range("no window " + std::to_string(number));
    // Create grows numbers_ and windows_ together, so a number's position is also the position of
    // its window.
    return *windows_[static_cast<std::size_t>(at - numbers_.begin())];
}

}  // namespace kestrovin
