// SPDX-License-Identifier: GPL-3.0-or-later
// The graph window's comparison with a second record file: asked for over the
// graph window, read without touching the recording, its frames handed to the
// window. A file the load would refuse is refused with the same words.
#include "graph/graph_window.h"
#include "shell/program.h"

namespace kestrovin {

void Program::WireCompare() {
    graph_window_->compare_with = [this] { CompareWith(); };
}

void Program::CompareWith(const std::string& requested) {
    const DialogOwner owner(dialogs_, graph_window_.get());
    std::string path = requested;
    if (path.empty()) {
        const std::optional<FileChoice> choice = dialogs_.OpenFile({{"Kes Trovin 1.0", "*.kvr"}}, 0);
        if (!choice || choice->path.empty()) return;
        path = choice->path;
    }
    RecordFileRead read = ReadRecordFileAt(path);
    if (read.outcome != RecordFileRead::Outcome::Loaded) {
        // The recording, the views and a comparison already shown stay as they are.
        dialogs_.Error(read.message);
        return;
    }
    if (!read.message.empty()) dialogs_.Message("Kestrovin", read.message, DialogIcon::Warning, DialogButtons::Ok);
    graph_window_->StartComparison(ShortFileName(path), std::move(read.recording.frames));
}

}  // namespace kestrovin
