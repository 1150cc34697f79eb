// SPDX-License-Identifier: GPL-3.0-or-later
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

// $XDG_STATE_HOME/kestrovin, or ~/.local/state/kestrovin. Empty when neither
// variable is set.
std::string DefaultAutosaveFolder();

// Every running copy keeps its own autosave in the folder,
// "unsaved-recording-DATE-TIME-PID" (its start and its process), and holds it
// through an AutosaveClaim while it runs. A name for this copy's autosave that no
// other autosave or claim in `folder` has.
std::string NewAutosavePath(const std::string& folder);
// The autosaves in `folder`, newest first (by their last write), whether or not
// their copies still run; then the names that only a lock file is left of.
std::vector<std::string> AutosavesIn(const std::string& folder);

// A hold on one autosave: an exclusive lock on "<autosave>.lock", which the
// system drops with the process, so a crash or a kill never leaves it held. A
// copy offers, reads or removes only an autosave it holds.
class AutosaveClaim {
public:
    // Null when another copy holds it (or another claim of this one).
    static std::unique_ptr<AutosaveClaim> Take(const std::string& autosave_path);
    ~AutosaveClaim();  // the lock goes, its file stays
    AutosaveClaim(const AutosaveClaim&) = delete;
    AutosaveClaim& operator=(const AutosaveClaim&) = delete;
    // The autosave is gone for good: its lock file goes too.
    void Drop();

private:
    AutosaveClaim(std::string lock_path, int fd) : lock_path_(std::move(lock_path)), fd_(fd) {}
    std::string lock_path_;
    int fd_ = -1;
};

std::string WriteAutosave(const RecordingSnapshot& snapshot);

struct AutosaveLoad {
    bool ok = false;
    std::string error;  // what is wrong and on which line
    RecordingSnapshot snapshot;
    // Not ok, but the file only ends early: the frames before the cut are
    // complete (in `snapshot`, without the extras) and `cut` frames are missing.
    bool cut_short = false;
    std::size_t cut = 0;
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
// a damaged file is renamed aside (never deleted) and reported. A file that only
// ends early is renamed aside too, and its complete frames are offered.
FoundAutosave FindAutosave(const std::string& path);

// The program's autosave: every snapshot handed over is written whole, on a
// thread of its own, replacing the previous file only once it is complete. The
// keeper claims its path for as long as it lives; when it ends with the file
// removed, the claim's lock file goes too.
class AutosaveKeeper {
public:
    explicit AutosaveKeeper(std::string path, BackgroundWriter::WriteFunction write = {});
    ~AutosaveKeeper();
    AutosaveKeeper(const AutosaveKeeper&) = delete;
    AutosaveKeeper& operator=(const AutosaveKeeper&) = delete;

    const std::string& path() const { return path_; }
    void Store(RecordingSnapshot snapshot);
    // The recording is safe or was dropped on purpose: the file goes.
    void Remove();
    // Waits until everything handed over is on disk (or has failed).
    void Flush() { writer_.Flush(); }
    // Waits as Flush does; true when the latest state handed over is on disk.
    bool Written();
    // The text for the info field when writing has started to fail; once per run of failures.
    std::optional<std::string> TakeFailure();

private:
    std::string path_;
    std::unique_ptr<AutosaveClaim> claim_;  // before the writer: released after its last job
    BackgroundWriter writer_;
};

}  // namespace kestrovin
