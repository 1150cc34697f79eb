// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/link_indicator.h"

#include <gtest/gtest.h>

namespace kestrovin {
namespace {

// The indicator starts Off with no timer running. A good frame turns it On and starts the timer,
// and a bad frame shows Err with the timer still running. TimedOut then returns it to Off and
// stops the timer.
TEST(LinkIndicator, FollowsDecodedListsAndTimesOut) {
    LinkIndicator led;
    EXPECT_EQ(led.state(), LedState::Off);
    EXPECT_FALSE(led.timer_running());

    led.FrameDecoded(true);
    EXPECT_EQ(led.state(), LedState::On);
    EXPECT_TRUE(led.timer_running());
    led.FrameDecoded(true);  // a second good frame within 600 ms: still On, no Off between
    EXPECT_EQ(led.state(), LedState::On);
    led.FrameDecoded(false);
    EXPECT_EQ(led.state(), LedState::Err);
    EXPECT_TRUE(led.timer_running());
    led.TimedOut();
    EXPECT_EQ(led.state(), LedState::Off);
    EXPECT_FALSE(led.timer_running());

    // ReadingStopped starts the timer even from Off with no timer running. Only the timer is
    // checked here, not the state.
    led.ReadingStopped();
    EXPECT_TRUE(led.timer_running());
}

// Show takes a raw value: 1 gives On, -1 gives Err and 0 gives Off, while 2 and -2 leave whatever
// state came before.
TEST(LinkIndicator, OnlyThreeStateValuesChangeThePicture) {
    LinkIndicator led;
    led.Show(1);
    led.Show(2);
    EXPECT_EQ(led.state(), LedState::On);
    led.Show(-2);
    EXPECT_EQ(led.state(), LedState::On);
    led.Show(-1);
    EXPECT_EQ(led.state(), LedState::Err);
    led.Show(0);
    EXPECT_EQ(led.state(), LedState::Off);
}

}  // namespace
}  // namespace kestrovin
