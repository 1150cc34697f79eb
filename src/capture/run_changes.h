// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The changes of the line in the current reading run, kept so that the user can
// save them as a change file (capture/edge_file.h) and read a troublesome line
// again offline. Every list the reading takes goes in; the oldest go when more
// lists come than the recording holds frames, so the file covers the frames the
// recording can hold. A new reading run starts empty.
#include <cstddef>
#include <deque>
#include <string>

#include "capture/edge_list.h"

namespace kestrovin {

class RunChanges {
public:
    // At most `capacity` lists are kept (the latest).
    explicit RunChanges(std::size_t capacity) : capacity_(capacity) {}

    // A new reading run: nothing kept.
    void Clear() { lists_.clear(); }
    // Keeps the list; one without times has no changes to keep and is passed over.
    void Append(CapturedList list);

    std::size_t lists() const { return lists_.size(); }
    bool empty() const { return lists_.empty(); }

    // The change file of the lists kept: a comment naming the program and the
    // number of lists, then the change that opened the first list kept and the
    // changes of every list in order. Empty when nothing is kept.
    std::string FileText() const;

private:
    std::size_t capacity_;
    std::deque<CapturedList> lists_;
};

}  // namespace kestrovin
