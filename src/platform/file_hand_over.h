// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Handing a record file to the running copy of the program. The running copy
// listens on a Unix socket beside its marker (see InstanceLock); a second copy
// started with a file, where only one copy may run, sends the file's full path
// there and ends once the running copy has answered that it took it. Without
// an answer (the first copy is gone, or hangs) the second copy keeps the file.
#include <chrono>
#include <string>
#include <vector>

namespace kestrovin {

// `folder`/`name`.sock; empty when `folder` is.
std::string HandOverSocketPath(const std::string& folder, const std::string& name);

// True when the copy listening at `socket_path` took `file` within `wait`.
bool HandFileOver(const std::string& socket_path, const std::string& file,
                  std::chrono::milliseconds wait = std::chrono::milliseconds(5000));

class FileReceiver {
public:
    // Listens at `socket_path`; a socket file nobody listens at any more is
    // replaced, a live one (another copy's) is left alone: then not listening.
    explicit FileReceiver(std::string socket_path);
    ~FileReceiver();
    FileReceiver(const FileReceiver&) = delete;
    FileReceiver& operator=(const FileReceiver&) = delete;

    bool listening() const { return fd_ >= 0; }
    // Readable when a copy is connecting (for the event loop's notifier).
    int fd() const { return fd_; }
    // The files of the copies connecting now, each answered; never blocks
    // for long. Connections of other users are refused.
    std::vector<std::string> Receive();

private:
    std::string path_;
    int fd_ = -1;
};

}  // namespace kestrovin
