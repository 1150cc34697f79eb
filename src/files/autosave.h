#pragma once
// The autosave: the recording being read, kept on disk while it is unsaved so
// that a crash, a kill or a flat battery loses at most the last second. It is
// the program's own file (not a record file): full time stamps, plus the
// samples, bookmarks and description a save would keep. The file ends with
// an "end" line; a file without it, or with any line out of place, is damaged.
#include <string>
#include <string_view>
#include <vector>

#include "files/record_file.h"
#include "record/frame_store.h"

namespace kestrovin {

struct RecordingSnapshot {
    std::vector<StoredFrame> frames;
    RecordingExtras extras;

    bool operator==(const RecordingSnapshot&) const = default;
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

// Creates the autosave's folder (and its parents); false when it cannot.
bool PrepareAutosaveFolder(const std::string& path, std::string& error);

}  // namespace kestrovin
