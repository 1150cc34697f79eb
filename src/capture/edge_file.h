// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Change files (".edges"): every change of the data line that a reading saw,
// one per line, so that a troublesome line can be kept, sent and read again
// offline by the very path a port takes.
//
//   # comment
//   TIME LEVEL [MISSED]
//
// TIME is in seconds on one steady clock, a decimal number with up to nine
// decimals, never decreasing; LEVEL, 0 or 1, is the line's level after the
// change as the reading sees it (after the inverted-adapter setting); MISSED
// (default 0) counts the changes the driver reported before this one that the
// reading never saw.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "capture/edge_list.h"

namespace kestrovin {

struct LineChange {
    std::int64_t time_ns = 0;
    std::uint8_t level = 0;
    std::int64_t missed = 0;

    bool operator==(const LineChange&) const = default;
};

// A malformed change file: the message and the line (from 1) it names.
class ChangeFileError : public std::runtime_error {
public:
    ChangeFileError(int line, const std::string& what) : std::runtime_error(what), line_(line) {}
    int line() const { return line_; }

private:
    int line_;
};

// The changes of one captured list with times: the change that opened it (only
// with `with_opening_change`, for the first list of a run) and the end of every
// record. Empty for a list without times.
std::vector<LineChange> ChangesOfList(const CapturedList& list, bool with_opening_change);

// One line of a change file, with its newline.
std::string ChangeLine(const LineChange& change);

// Parses a whole change file; throws ChangeFileError naming the line.
std::vector<LineChange> ParseChangeFile(std::string_view text);

}  // namespace kestrovin
