#pragma once
// The autosave: the recording being read, kept on disk while it is unsaved so
// that a crash, a kill or a flat battery loses at most the last second. It is
// the program's own file (not a record file): full time stamps, plus the
// samples, bookmarks and description a save would keep. The file ends with
// an "end" line; a file without it, or with any line out of place, is damaged.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/record_file.h"
#include "platform/background_writer.h"
#include "record/frame_store.h"

namespace kestrovin {

inline bool operator==(const RecordingExtras& a, const RecordingExtras& b) {
    return a.samples == b.samples && a.bookmarks == b.bookmarks && a.description == b.description;
}

struct RecordingSnapshot {
    std::vector<StoredFrame> frames;
    RecordingExtras extras;

    bool operator==(const RecordingSnapshot& other) const { return frames == other.frames && extras == other.extras; }
};

// Frames 1..frame count of the store with the extras.
RecordingSnapshot TakeSnapshot(const FrameStore& store, RecordingExtras extras);

// $XDG_STATE_HOME/kestrovin/unsaved-recording, or ~/.local/state/kestrovin/...
// Empty when neither variable is set.
std::string DefaultAutosavePath();

std::string WriteAutosave(const RecordingSnapshot& snapshot);

struct AutosaveLoad {
    bool ok = false;
    std::string error;  // what is wrong and on which line
    RecordingSnapshot snapshot;
};
AutosaveLoad ReadAutosave(std::string_view bytes);

// What the start of the program finds at the autosave's place.
struct FoundAutosave {
    enum class Kind { None, Offer, Damaged };
    Kind kind = Kind::None;
    RecordingSnapshot snapshot;  // Offer: at least one frame
    std::string text;            // Offer: the question; Damaged: the report
};
// A missing file or one without frames gives None (an empty one is deleted);
// a damaged file is renamed aside (never deleted) and reported.
FoundAutosave FindAutosave(const std::string& path);

// The program's autosave: every snapshot handed over is written whole, on a
// thread of its own, replacing the previous file only once it is complete.
class AutosaveKeeper {
public:
    explicit AutosaveKeeper(std::string path, BackgroundWriter::WriteFunction write = {});

    const std::string& path() const { return path_; }
    void Store(RecordingSnapshot snapshot);
    // The recording is safe or was dropped on purpose: the file goes.
    void Remove();
    // Waits until everything handed over is on disk (or has failed).
    void Flush() { writer_.Flush(); }
    // The text for the info field when writing has started to fail; once per run of failures.
    std::optional<std::string> TakeFailure();

private:
    std::string path_;
    BackgroundWriter writer_;
};

}  // namespace kestrovin
