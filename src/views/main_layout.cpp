// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/main_layout.h"

#include <cmath>

namespace kestrovin {

// Chooses fixed widths for the four combinations of options. The client width is always the window
// width less 5 and the scroll bar the info width less 22. With both options on: window 656, client
// 651, info 651, scroll bar 629, sample columns at 356, 454 and 552.
MainLayout ComputeMainLayout(bool protocol, bool samples) {
    constexpr int kIndicatorPanel = 20;
    MainLayout layout{};
    layout.protocol_visible = protocol;
    layout.samples_visible = samples;
    // When samples are hidden, sample_lefts and button_lefts stay zero from the value
    // initialisation.
    if (!samples) {
        layout.window_width = protocol ? 363 : 265;
        layout.info_width = protocol ? 357 : 259;
    } else {
        layout.window_width = protocol ? 656 : 556;
        layout.info_width = protocol ? 651 : 551;
        const int first = protocol ? 356 : 256;
        layout.sample_lefts = {first, first + 98, first + 196};
        layout.button_lefts = {first + 13, first + 111, first + 209};
    }
    layout.client_width = layout.window_width - 5;
    layout.scroll_bar_width = layout.info_width - kIndicatorPanel - 2;
    return layout;
}

std::array<ButtonPlace, 5> BookmarkPlaces(int window_width) {
    // Splits the client width into fifths, each button a little narrower than a fifth. For window
    // 656, w is 651, the lefts are 0, 130, 260, 391 and 521, and every width is 129.
    const double w = window_width - 5;
    std::array<ButtonPlace, 5> places{};
    for (int n = 1; n <= 5; ++n)
        places[static_cast<std::size_t>(n - 1)] = {static_cast<int>(std::lround((n - 1) * w / 5)),
                                                   static_cast<int>(std::lround(w / 5.05))};
    return places;
}

}  // namespace kestrovin
