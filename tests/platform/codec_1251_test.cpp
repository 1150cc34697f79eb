// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/codec_1251.h"

#include <gtest/gtest.h>

namespace kestrovin {
namespace {

// UTF-8 of a code point below U+0800.
std::string Utf8(char32_t code) {
    // Code points below 0x80 stay one byte; the rest are split into a lead byte carrying the bits
    // above the low six and a continuation byte carrying the low six. For example, U+0410 gives
    // 0xC0|0x10 = 0xD0 and 0x80|0x10 = 0x90.
    if (code < 0x80) return std::string(1, static_cast<char>(code));
    return {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
}

TEST(Codec1251, EveryCyrillicLetterBothWays) {
    // The 64 letters map in order onto one block, so U+0410 becomes 0xC0 and U+044F becomes 0xC0 +
    // 0x3F = 0xFF.
    for (char32_t code = 0x0410; code <= 0x044F; ++code) {  // А..я sit at 0xC0..0xFF
        const std::string bytes(1, static_cast<char>(0xC0 + (code - 0x0410)));
        // The code point is printed in hex so that a failing letter can be told from the other 63.
        EXPECT_EQ(Utf8ToCp1251(Utf8(code)), bytes) << "U+" << std::hex << static_cast<unsigned>(code);
        EXPECT_EQ(Cp1251ToUtf8(bytes), Utf8(code));
    }
    // Ё and ё lie outside the contiguous block, so each direction is checked for them separately.
    EXPECT_EQ(Utf8ToCp1251("Ё"), "\xA8");
    EXPECT_EQ(Utf8ToCp1251("ё"), "\xB8");
    EXPECT_EQ(Cp1251ToUtf8("\xA8\xB8"), "Ёё");
}

TEST(Codec1251, MixedTextRoundTrips) {
    // The test requires Latin letters, digits, guillemets, the numero sign and CR LF to survive
    // encoding and decoding together with the Cyrillic.
    const std::string text = "Двигатель 1JZ-GTE, пробег 250 000 км; «ёлка» №5\r\n";
    EXPECT_EQ(Cp1251ToUtf8(Utf8ToCp1251(text)), text);
    // Empty input gives empty output and does not throw.
    EXPECT_EQ(Utf8ToCp1251(""), "");
}

TEST(Codec1251, UnmappableTextIsRejectedWithItsCharacter) {
    struct Case {
        std::string text;
        std::string named;
    };
    // Each case gives a fragment the error message must contain. Positions count characters from
    // 1, not bytes: in "датчик Ω" the six letters and the space come first, so Ω is 8. A byte that
    // breaks UTF-8 is reported as a UTF-8 error at its position.
    for (const Case& c : {Case{"Ω-датчик", "«Ω» (U+03A9) в позиции 1"}, Case{"ok 中", "U+4E2D"},
                          Case{"датчик Ω", "(U+03A9) в позиции 8"}, Case{"a\xFF", "UTF-8 в позиции 2"}}) {
        try {
            Utf8ToCp1251(c.text);
            // ADD_FAILURE lets the loop go on to the remaining cases.
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const CodecError& error) {
            // Only a substring is required, so the wording around the named character may change.
            EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos) << error.what();
        }
    }
}

// UTF-8 is told by its multi-byte characters; Windows-1251 text, even with
// capitals followed by the code page's punctuation, is not taken for it.
TEST(Codec1251, Utf8IsToldFromWindows1251) {
    struct Case {
        std::string bytes;
        bool utf8;
    };
    // ASCII-only and empty input report false: with no multi-byte character there is nothing to
    // tell UTF-8 by.
    for (const Case& c : {Case{"Привод: передний, «Ё» №5", true}, Case{"Ω 😀", true}, Case{"plain ASCII", false}, Case{"", false},
                          Case{Utf8ToCp1251("Привод: передний"), false}, Case{Utf8ToCp1251("ДВС «3S-FE» №5, 20°"), false},
                          Case{"\xC0\x80", false}, Case{"\xED\xA0\x80", false}, Case{"ab\xD0", false}})
        EXPECT_EQ(LooksLikeUtf8(c.bytes), c.utf8) << c.bytes;
}

TEST(Codec1251, EveryByteSurvivesADecodeAndAnEncode) {
    std::string all;
    // Every byte value 0..255 in order, including NUL, which std::string holds.
    for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
    // For the bytes to come back, each byte, assigned or not, must decode to its own code point
    // and encode back to that same byte.
    EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(all)), all);
    // The literal is split because "\x98b" would read b as a further hex digit. 0x98 comes out as
    // 0xC0|(0x98>>6) = 0xC2 followed by 0x80|0x18 = 0x98.
    EXPECT_EQ(Cp1251ToUtf8("a\x98" "b"), "a\xC2\x98" "b") << "the unassigned byte keeps a code of its own";
}

}  // namespace
}  // namespace kestrovin
