// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows-1251 at the file boundaries. Inside the program all text is UTF-8.
#include <stdexcept>
#include <string>
#include <string_view>

namespace kestrovin {

class CodecError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// UTF-8 -> Windows-1251. Throws CodecError naming the first character that the
// code page cannot hold and its place in the text, counted in characters from 1
// (or the place of invalid UTF-8).
std::string Utf8ToCp1251(std::string_view utf8);

// True when the bytes are valid UTF-8 holding at least one character beyond
// ASCII: text written in UTF-8 rather than in Windows-1251. Windows-1251 text
// with letters beyond ASCII is almost never valid UTF-8 (a small Cyrillic
// letter would have to be followed by two of the code page's punctuation
// bytes), and pure ASCII reads the same either way.
bool LooksLikeUtf8(std::string_view bytes);

// Windows-1251 -> UTF-8. Never fails: the one unassigned code (0x98) becomes
// U+0098, which Utf8ToCp1251 turns back into 0x98, so any bytes read can be
// written again unchanged.
std::string Cp1251ToUtf8(std::string_view cp1251);

}  // namespace kestrovin
