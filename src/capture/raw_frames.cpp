// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/raw_frames.h"

#include <algorithm>
#include <charconv>

#include "platform/translation.h"

namespace kestrovin {
namespace {

std::string RowExpected() { return Tr("RawFrames", "ожидалось 12 чисел от 0 до 255, разделённых ';'"); }

// A header names its columns: its text begins with a letter (after a UTF-8
// byte order mark, if any) and none of its ";"-separated names is a number. A
// row of numbers never looks so, and a row with a slip of the hand such as
// "Y6;74;..." does not either: it is a damaged row, not a header.
bool IsHeader(std::string_view line) {
    if (line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
    if (line.empty() || !((line.front() >= 'A' && line.front() <= 'Z') || (line.front() >= 'a' && line.front() <= 'z')))
        return false;
    while (true) {
        const std::size_t end = line.find(';');
        const std::string_view name = line.substr(0, end);
        if (!name.empty() && name.find_first_not_of("0123456789") == std::string_view::npos) return false;
        if (end == std::string_view::npos) return true;
        line.remove_prefix(end + 1);
    }
}

}  // namespace

std::vector<FrameBytes> ParseRawFrames(std::string_view text) {
    std::vector<FrameBytes> frames;
    int line_number = 0;
    bool first_line = true;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++line_number;
        if (line.size() > kMaxRawFrameLine)
            throw RawFramesError(line_number, Fill(Tr("RawFrames", "строка длиной %1 байт; ожидалось 12 чисел от 0 до 255, "
                                                                  "разделённых ';'"),
                                                   {std::to_string(line.size())}));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        if (first_line) {
            first_line = false;
            if (IsHeader(line)) continue;
        }
        FrameBytes bytes{};
        std::size_t field = 0;
        const char* at = line.data();
        const char* const stop = line.data() + line.size();
        while (true) {
            unsigned value = 0;
            const auto [next, error] = std::from_chars(at, stop, value);
            if (error != std::errc() || value > 255 || field >= bytes.size()) throw RawFramesError(line_number, RowExpected());
            bytes[field++] = static_cast<std::uint8_t>(value);
            at = next;
            if (at == stop) break;
            if (*at != ';') throw RawFramesError(line_number, RowExpected());
            ++at;
        }
        if (field != bytes.size()) throw RawFramesError(line_number, RowExpected());
        frames.push_back(bytes);
    }
    if (frames.empty()) throw RawFramesError(std::max(line_number, 1), Tr("RawFrames", "нет кадров"));
    return frames;
}

std::string FormatRawFrames(const std::vector<FrameBytes>& frames) {
    std::string text = "b1;b2;b3;b4;b5;b6;b7;b8;b9;b10;b11;b12\n";
    for (const FrameBytes& bytes : frames) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (i > 0) text += ';';
            text += std::to_string(bytes[i]);
        }
        text += '\n';
    }
    return text;
}

}  // namespace kestrovin
