// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/bad_frames.h"

#include <gtest/gtest.h>

namespace kestrovin {
namespace {

TEST(BadFrames, TipListsEachReasonThatOccurredInOrder) {
    struct Case {
        BadReasonCounts reasons;
        const char* tip;
    };
    for (const Case& c : {
             Case{{0, 0, 0, 0, 0}, "Ошибок не было"},
             Case{{0, 3, 0, 0, 0}, "фронт между границами бит: 3"},
             // Reasons without bad frames leave no line, also at either end.
             Case{{0, 12, 0, 1, 0}, "фронт между границами бит: 12\nсетка бит ещё не найдена: 1"},
             Case{{2, 0, 5, 0, 1},
                  "не сходится разметка кадра: 2\nизменения линии пропущены: 5\nкадр слишком короткий или длинный: 1"},
         })
        EXPECT_EQ(BadFramesTip(c.reasons), c.tip);
}

}  // namespace
}  // namespace kestrovin
