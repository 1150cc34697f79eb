// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/raw_frames.h"

#include <gtest/gtest.h>

namespace kestrovin {
namespace {

// Tables that once gave a made-up zero frame, lost their first row or took
// their time over an endless line.
TEST(RawFrames, HeaderByItsTextAndNoFrameFromNothing) {
    // A valid row of twelve numbers whose last one is 12, so any frame read from it can be checked
    // through frames[0][11].
    const std::string row = "1;2;3;4;5;6;7;8;9;10;11;12";
    // A case is either read, giving `frames` frames with error_line 0, or refused at error_line
    // with a message containing `error`. An empty `error` matches any message, since find of an
    // empty string succeeds.
    struct Case {
        const char* what;
        std::string text;
        std::size_t frames;  // when read
        int error_line;      // when refused
        const char* error;
    };
    for (const Case& c : {Case{"empty", "", 0, 1, "нет кадров"}, Case{"header only", "b1;b2;b3\r\n", 0, 1, "нет кадров"},
                          Case{"only CR", "\r", 0, 1, "нет кадров"}, Case{"blank lines", "\r\n\n\r\n", 0, 3, "нет кадров"},
                          Case{"no header", row + "\n" + row + "\n" + row + "\n", 3, 0, ""},
                          Case{"header", "b1;b2;b3;b4;b5;b6;b7;b8;b9;b10;b11;b12\n" + row + "\n", 1, 0, ""},
                          Case{"header after a blank line", "\nb1\n" + row, 1, 0, ""},
                          Case{"header with a byte order mark", "\xEF\xBB\xBF" "b1\r\n" + row + "\r\n", 1, 0, ""},
                          Case{"a broken first row is no header", "-1;2;3;4;5;6;7;8;9;10;11;12\n" + row, 0, 1, "ожидалось 12 чисел"},
                          Case{"a first row with a letter slipped in is no header",
                               "Y6;74;3;4;5;6;7;8;9;10;11;12\r\n" + row, 0, 1, "ожидалось 12 чисел"},
                          Case{"nor is one that only starts with a word", "\nx 1;2;3;4;5;6;7;8;9;10;11;12\n" + row, 0, 2, "ожидалось 12 чисел"},
                          Case{"header of words", "byte one;byte two\n" + row, 1, 0, ""},
                          Case{"a second header is no row", "b1\nb1\n" + row, 0, 2, "ожидалось 12 чисел"},
                          Case{"endless line", "b1\n" + std::string(10'000'000, ' ') + "\n", 0, 2, "строка длиной 10000000 байт"}}) {
        try {
            const std::vector<FrameBytes> frames = ParseRawFrames(c.text);
            // A case expected to be refused fails here if it was read instead.
            EXPECT_EQ(c.error_line, 0) << c.what << " was read";
            EXPECT_EQ(frames.size(), c.frames) << c.what;
            if (!frames.empty()) {
                // Only the first frame's last byte is checked. It is 12 whenever the first frame
                // read is `row`.
                EXPECT_EQ(frames[0][11], 12) << c.what;
            }
        } catch (const RawFramesError& error) {
            // A case expected to be read that throws fails here, because its error_line is 0.
            EXPECT_EQ(error.line(), c.error_line) << c.what;
            EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << c.what << ": " << error.what();
        }
    }
}

}  // namespace
}  // namespace kestrovin
