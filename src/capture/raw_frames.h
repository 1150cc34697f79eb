// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Raw frame tables: an optional header line (its text begins with a letter,
// as "b1;b2;...;b12" does, and none of its fields is a number), then one frame
// per line as twelve decimal bytes (identifier bits all 0). A first line that
// is neither is a malformed row.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "capture/frame.h"

namespace kestrovin {

class RawFramesError : public std::runtime_error {
public:
    RawFramesError(int line, const std::string& message)
        : std::runtime_error(message), line_(line) {}
    int line() const { return line_; }

private:
    int line_;
};

// A row is at most 47 characters; a line longer than this is refused unread.
inline constexpr std::size_t kMaxRawFrameLine = 4096;

// Throws RawFramesError with the 1-based line of the first malformed row, or
// "нет кадров" when the table holds no row. Blank lines are skipped; CR LF line
// ends are accepted.
std::vector<FrameBytes> ParseRawFrames(std::string_view text);

std::string FormatRawFrames(const std::vector<FrameBytes>& frames);

}  // namespace kestrovin
