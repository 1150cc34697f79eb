// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/run_changes.h"

#include "capture/edge_file.h"

namespace kestrovin {

void RunChanges::Append(CapturedList list) {
    if (list.times.empty() || capacity_ == 0) return;
    if (lists_.size() == capacity_) lists_.pop_front();
    lists_.push_back(std::move(list));
}

std::string RunChanges::FileText() const {
    if (lists_.empty()) return {};
    std::string text = "# Kestrovin: фронты чтения, кадров: " + std::to_string(lists_.size()) + "\n";
    bool first = true;
    for (const CapturedList& list : lists_) {
        // The first list kept also gives the change that opened it; every later
        // list opens with the change that ended the one before.
        for (const LineChange& change : ChangesOfList(list, first)) text += ChangeLine(change);
        first = false;
    }
    return text;
}

}  // namespace kestrovin
