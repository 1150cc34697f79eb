// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/codec_1251.h"

#include <array>
#include <cstdint>
#include <cstdio>

#include "platform/translation.h"

namespace kestrovin {
namespace {

// Code points of the bytes 0x80..0xFF. The one byte the code page leaves
// unassigned, 0x98, stands for U+0098, so every byte of a file survives a
// load and a save unchanged.
constexpr std::array<char16_t, 128> kHighHalf{
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C,
    0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122, 0x0459, 0x203A,
    0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9,
    0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415,
    0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431,
    0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D,
    0x044E, 0x044F};

// The byte of a code point, or -1 when the code page has none.
int ByteOf(std::uint32_t code) {
    // ASCII code points are their own bytes.
    if (code < 0x80) return static_cast<int>(code);
    // These 64 code points take bytes 0xC0..0xFF in order, with no table search. For example,
    // 0x0411 gives 0xC1.
    if (code >= 0x0410 && code <= 0x044F) return static_cast<int>(code - 0x0410 + 0xC0);
    // Any other code point is found by a linear search of the 128-entry table, where index i
    // stands for byte 0x80 + i.
    for (std::size_t i = 0; i < kHighHalf.size(); ++i)
        if (kHighHalf[i] == code) return static_cast<int>(0x80 + i);
    return -1;
}

// Decodes one UTF-8 sequence at `pos`; its length is 0 when it is invalid.
std::uint32_t DecodeAt(std::string_view utf8, std::size_t pos, std::size_t& length) {
    const auto lead = static_cast<unsigned char>(utf8[pos]);
    // The lead byte sets the length: 0xxxxxxx gives 1, 110xxxxx gives 2, 1110xxxx gives 3 and
    // 11110xxx gives 4. A continuation byte (10xxxxxx) or 0xF8 and above gives 0. For example,
    // 0xD0 >> 5 is 6, so the length is 2.
    length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // A sequence cut off by the end of the input is invalid.
    if (length == 0 || pos + length > utf8.size()) {
        length = 0;
        return 0;
    }
    // The mask keeps the payload bits of the lead byte: 0x7F >> 2 is 0x1F for two bytes, 0x0F for
    // three and 0x07 for four.
    std::uint32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(utf8[pos + k]);
        if ((next & 0xC0) != 0x80) {
            length = 0;
            return 0;
        }
        // Example: for D0 91, (0xD0 & 0x1F) is 0x10, and (0x10 << 6) | (0x91 & 0x3F) is 0x400 |
        // 0x11, which gives 0x411.
        code = (code << 6) | (next & 0x3Fu);
    }
    static constexpr std::uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    // This rejects overlong forms (C0 80 for U+0000), values beyond U+10FFFF and surrogate halves.
    // The code is still returned, but a length of 0 marks the sequence as invalid.
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) length = 0;
    return code;
}

// Only one to three bytes are produced. The only caller passes ASCII or table values, and every
// table value is below U+10000.
void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

std::string Utf8ToCp1251(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t character = 0;  // counted from 1 in messages, as a reader counts
    // character counts decoded sequences, not bytes, so the position in a message matches what a
    // reader sees.
    for (std::size_t pos = 0; pos < utf8.size(); ++character) {
        std::size_t length = 0;
        const std::uint32_t code = DecodeAt(utf8, pos, length);
        // Example: with "ab" followed by a lone 0x80, the error names position 3.
        if (length == 0)
            throw CodecError(Fill(Tr("Codec", "Текст нельзя записать в кодировке Windows-1251: недопустимая последовательность "
                                              "UTF-8 в позиции %1"),
                                  {std::to_string(character + 1)}));
        // Example: U+0411 gives 0xC1, while U+1F600 gives -1 and a CodecError naming U+1F600.
        const int byte = ByteOf(code);
        if (byte < 0) {
            char hex[16];
            // %04X pads to at least four hex digits, so 0x5D0 prints as U+05D0 and larger values
            // print longer.
            std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(code));
            // The offending character is quoted from the input's own UTF-8 bytes.
            throw CodecError(Fill(Tr("Codec", "Текст нельзя записать в кодировке Windows-1251: символ «%1» (%2) в позиции %3"),
                                  {utf8.substr(pos, length), hex, std::to_string(character + 1)}));
        }
        out += static_cast<char>(byte);
        pos += length;
    }
    return out;
}

bool LooksLikeUtf8(std::string_view bytes) {
    bool beyond_ascii = false;
    for (std::size_t pos = 0; pos < bytes.size();) {
        std::size_t length = 0;
        // Only the validity and length of each sequence matter here, so the decoded value is
        // discarded.
        DecodeAt(bytes, pos, length);
        if (length == 0) return false;
        beyond_ascii = beyond_ascii || length > 1;
        pos += length;
    }
    // Empty input and pure ASCII both give false.
    return beyond_ascii;
}

std::string Cp1251ToUtf8(std::string_view cp1251) {
    std::string out;
    // This size is only a guess. ASCII takes one byte, the letter range two and some table entries
    // three.
    out.reserve(cp1251.size() * 2);
    for (const char c : cp1251) {
        const auto byte = static_cast<unsigned char>(c);
        // Every byte has a code point, so this loop has no failure path.
        AppendUtf8(out, byte < 0x80 ? byte : kHighHalf[byte - 0x80]);
    }
    return out;
}

}  // namespace kestrovin
