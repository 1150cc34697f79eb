// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_hand_over.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kestrovin {
namespace {

// Cap on one incoming message. ReadMessage returns empty once the bytes read pass it, so a sender
// that never closes cannot grow the buffer without bound.
constexpr std::size_t kLongestMessage = 64 * 1024;  // a path, with room to spare
// The one byte the receiver sends back after taking a file. HandFileOver counts any other byte, or
// none, as not taken.
constexpr char kTaken = 'y';

// Fills a Unix socket address from a path. It returns false for an empty path or one that does not
// fit sun_path together with its terminating NUL; with Linux's 108-byte sun_path, 107 characters
// is the longest accepted.
bool AddressOf(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof(address.sun_path)) return false;
    // Copying size()+1 bytes brings the terminating NUL along; the size check above leaves room
    // for it.
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Returns a connected stream socket owned by the caller, or -1 when the address is unusable or
// nobody listens there.
int Connected(const std::string& path) {
    sockaddr_un address{};
    if (!AddressOf(path, address)) return -1;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL makes a peer that has closed produce an error here instead of a SIGPIPE
        // that would end the process.
        const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        // A zero-byte send or any error other than EINTR ends the write as failed.
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The message of one connection, up to its end; empty when it is too long, too
// slow or not from this user.
std::string ReadMessage(int fd) {
    ucred peer{};
    socklen_t size = sizeof(peer);
    // SO_PEERCRED gives the connecting process's user. A different user yields an empty message,
    // which Receive treats as nothing handed over.
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != getuid()) return {};
    // Each recv waits at most one second. A peer that connects but never closes its side then ends
    // with recv < 0 and an empty result, instead of holding Receive.
    const timeval limit{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
    std::string message;
    char buffer[4096];
    for (;;) {
        const ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {};
        // recv returns 0 once the sender has shut down its writing side, as HandFileOver does
        // after the path, so the whole message is here.
        if (n == 0) return message;
        message.append(buffer, static_cast<std::size_t>(n));
        if (message.size() > kLongestMessage) return {};
    }
}

}  // namespace

std::string HandOverSocketPath(const std::string& folder, const std::string& name) {
    // For example, folder "/run" and name "kestrovin" give "/run/kestrovin.sock".
    return folder.empty() ? std::string() : folder + "/" + name + ".sock";
}

bool HandFileOver(const std::string& socket_path, const std::string& file, std::chrono::milliseconds wait) {
    // Receive drops empty messages without answering, so an empty file could never be taken.
    if (file.empty()) return false;
    const int fd = Connected(socket_path);
    if (fd < 0) return false;
    bool taken = false;
    // Shutting down the write side ends the message for ReadMessage; only then does the receiver
    // answer, so the reply is awaited afterwards.
    if (WriteAll(fd, file) && shutdown(fd, SHUT_WR) == 0) {
        pollfd answer{fd, POLLIN, 0};
        int ready = 0;
        do {
            // An EINTR restarts the poll with the full `wait` again.
            ready = poll(&answer, 1, static_cast<int>(wait.count()));
        } while (ready < 0 && errno == EINTR);
        char reply = 0;
        // A timeout (ready == 0), a closed connection or any other byte leaves the file with this
        // copy.
        taken = ready > 0 && recv(fd, &reply, 1, 0) == 1 && reply == kTaken;
    }
    close(fd);
    return taken;
}

// Every early return leaves fd_ at -1, so listening() is false and Receive returns nothing.
FileReceiver::FileReceiver(std::string socket_path) : path_(std::move(socket_path)) {
    sockaddr_un address{};
    if (!AddressOf(path_, address)) return;
    // A socket file that still answers belongs to a live copy.
    if (const int live = Connected(path_); live >= 0) {
        close(live);
        return;
    }
    unlink(path_.c_str());  // a socket file left by a copy that is gone
    // Non-blocking, so accept4 in Receive returns at once when no connection is pending instead of
    // stalling the event loop.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return;
    // With mask 0177 the socket file is created readable and writable by its owner only; the old
    // mask is restored right after bind.
    const mode_t old_mask = umask(0177);
    const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    umask(old_mask);
    if (!bound || listen(fd, 8) != 0) {
        close(fd);
        return;
    }
    fd_ = fd;
}

FileReceiver::~FileReceiver() {
    if (fd_ < 0) return;
    close(fd_);
    // Only a receiver that bound the path removes it. One that found a live copy keeps fd_ at -1
    // and returns above.
    unlink(path_.c_str());
}

std::vector<std::string> FileReceiver::Receive() {
    std::vector<std::string> files;
    if (fd_ < 0) return files;
    for (;;) {
        const int connection = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            if (errno == EINTR) continue;
            // On the non-blocking listening socket, EAGAIN ends the loop once pending connections
            // are drained; any other error ends it as well.
            break;  // nobody else is connecting
        }
        std::string file = ReadMessage(connection);
        if (!file.empty()) {
            const char taken = kTaken;
            // The file is kept only when the acknowledgement went out, so both sides agree on who
            // holds it. After a failed send the sender keeps its file.
            if (send(connection, &taken, 1, MSG_NOSIGNAL) == 1) files.push_back(std::move(file));
        }
        close(connection);
    }
    return files;
}

}  // namespace kestrovin
