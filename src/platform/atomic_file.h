// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole-file reads and writes. A write never leaves a half-written file behind:
// the bytes go to a temporary file in the same folder, are flushed to disk, and
// only then replace the target by rename. On failure the previous file is
// untouched and the temporary file is gone.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kestrovin {

class FileWriteError : public std::runtime_error {
public:
    // Created: the file could not even be started; Written: a later step failed.
    enum class Stage { Create, Write };
    FileWriteError(Stage stage, const std::string& message) : std::runtime_error(message), stage_(stage) {}
    Stage stage() const { return stage_; }

private:
    Stage stage_;
};

// Throws FileWriteError with a message naming the file and the system's reason.
// A file that is replaced keeps its permissions and, where the system allows,
// its owner and group; a symbolic link stays and its target gets the bytes (a
// dangling link gets its target created); a link that leads nowhere, as links
// in a loop do, is refused. A write stopped by the file-size limit fails like
// any other write. The temporary file is named ".kv-PID-START-XXXXXX.tmp" after
// its writer's process and the start of that process; each write first removes
// such files in its folder that a process no longer running left behind.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

// No file any of the program's readers takes comes near this size (a full
// recording is about 200 KB).
inline constexpr std::size_t kMaxReadBytes = 8u << 20;

// Reads a whole regular file of at most `limit` bytes. Devices, pipes, folders
// and larger files are refused without reading them. On failure returns false
// and, when asked, says why in `why` (without the file name).
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string* why = nullptr,
                   std::size_t limit = kMaxReadBytes);

}  // namespace kestrovin
