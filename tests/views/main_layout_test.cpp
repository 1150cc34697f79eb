// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/main_layout.h"

#include <gtest/gtest.h>

namespace kestrovin {
namespace {

// The expected lefts step by (window width − 5) / 5, rounded: for 363 that is 358 / 5 = 71.6,
// giving 0, 72, 143, 215, 286; each button is one pixel narrower than the rounded step, here 71.
TEST(MainLayout, BookmarksSpanTheWindow) {
    struct Case {
        int window_width;
        std::array<int, 5> lefts;
        int width;
    };
    for (const Case& c : {Case{265, {0, 52, 104, 156, 208}, 51}, Case{363, {0, 72, 143, 215, 286}, 71},
                          Case{656, {0, 130, 260, 391, 521}, 129}}) {
        const auto places = BookmarkPlaces(c.window_width);
        for (std::size_t n = 0; n < 5; ++n) {
            EXPECT_EQ(places[n].left, c.lefts[n]) << c.window_width << " button " << n + 1;
            EXPECT_EQ(places[n].width, c.width) << c.window_width;
        }
        // The last button must end at least five pixels inside the window: for 363, 286 + 71 = 357
        // against 358.
        EXPECT_LE(places[4].left + places[4].width, c.window_width - 5);
    }
}

// The widths of the four views, in pixels: the scroll bar ends before the link indicator.
TEST(MainLayout, WidthsOfTheFourViews) {
    struct Case {
        bool protocol;
        bool samples;
        int window, client, info, scroll_bar;
    };
    // In each case the client is 5 pixels narrower than the window, the info field one pixel
    // narrower than the client unless samples are shown, and the scroll bar 22 pixels narrower
    // than the info field: 357 − 22 = 335.
    for (const Case& c : {Case{false, false, 265, 260, 259, 237}, Case{true, false, 363, 358, 357, 335},
                          Case{false, true, 556, 551, 551, 529}, Case{true, true, 656, 651, 651, 629}}) {
        const MainLayout layout = ComputeMainLayout(c.protocol, c.samples);
        EXPECT_EQ(layout.window_width, c.window) << c.protocol << c.samples;
        EXPECT_EQ(layout.client_width, c.client) << c.protocol << c.samples;
        EXPECT_EQ(layout.info_width, c.info) << c.protocol << c.samples;
        EXPECT_EQ(layout.scroll_bar_width, c.scroll_bar) << c.protocol << c.samples;
    }
}

}  // namespace
}  // namespace kestrovin
