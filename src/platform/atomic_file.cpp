// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <optional>
#include <random>

#include "platform/translation.h"

namespace kestrovin {
namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& what, int error,
                       FileWriteError::Stage stage = FileWriteError::Stage::Write) {
    throw FileWriteError(stage, Fill(Tr("FileWrite", "Не удалось записать файл %1: %2 (%3)"), {path, what, std::strerror(error)}));
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The file a write to `path` must replace: the path itself, or, for a
// symbolic link, the file it finally points to (which may not exist yet: a
// dangling link gets its target created, as any write through it would). A
// link that cannot be followed to its end (a loop, a chain longer than the
// system follows, an unreadable link) is refused: replacing it by a plain file
// would lose it.
std::string WriteTarget(const std::string& path) {
    constexpr int kMaxHops = 40;  // as many as the system follows in a path
    std::string target = path;
    for (int hops = 0;; ++hops) {
        struct stat info {};
        if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return target;
        if (hops == kMaxHops)
            Fail(path,
                 Tr("FileWrite", "символическая ссылка не ведёт к файлу: ссылки замкнуты в круг или их цепочка слишком длинна"),
                 ELOOP, FileWriteError::Stage::Create);
        std::string link(PATH_MAX, '\0');
        const ssize_t n = readlink(target.c_str(), link.data(), link.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= link.size()) {
            const int error = n < 0 ? errno : ENAMETOOLONG;
            Fail(path, Tr("FileWrite", "символическая ссылка не читается"), error, FileWriteError::Stage::Create);
        }
        link.resize(static_cast<std::size_t>(n));
        target = link.front() == '/' ? link : FolderOf(target) + '/' + link;
    }
}

// The start of a process in clock ticks after boot (field 22 of
// /proc/PID/stat): with the pid it names one process for good, since a pid
// used again belongs to a process with another start. Empty when the process
// does not run; `unknown` is set when the system cannot tell.
std::optional<unsigned long long> StartOfProcess(const std::string& pid, bool& unknown) {
    unknown = false;
    const int fd = open(("/proc/" + pid + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        unknown = errno != ENOENT && errno != ESRCH;
        return std::nullopt;
    }
    char buffer[1024];
    const ssize_t n = read(fd, buffer, sizeof buffer - 1);
    close(fd);
    if (n <= 0) {
        // Read fails with ESRCH for a process that ended just now.
        unknown = !(n < 0 && errno == ESRCH);
        return std::nullopt;
    }
    buffer[n] = '\0';
    // The command name in parentheses may hold spaces and ")"; the fields
    // after its last ")" begin with the state (field 3).
    const char* at = std::strrchr(buffer, ')');
    for (int field = 2; at != nullptr && field < 22; ++field) {
        at = std::strchr(at + 1, ' ');
    }
    unsigned long long start = 0;
    if (at == nullptr || std::sscanf(at + 1, "%llu", &start) != 1) {
        unknown = true;
        return std::nullopt;
    }
    return start;
}

// This process's part of a temporary file's name, ".kv-PID-START-", or empty
// when its start cannot be known: its files then get names that no cleanup
// takes for its own. Asked afresh each time, so that a forked child names its
// files as its own.
std::string OwnTemporaryPrefix() {
    const std::string pid = std::to_string(getpid());
    bool unknown = false;
    const std::optional<unsigned long long> start = StartOfProcess(pid, unknown);
    return start ? ".kv-" + pid + "-" + std::to_string(*start) + "-" : std::string();
}

constexpr std::size_t kTagLength = 6;
constexpr char kTagDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";

// Splits a name of the form ".kv-PID-START-TAG.tmp" (TAG six of kTagDigits)
// into its pid and start; false for any other name.
bool TemporaryOfAWriter(std::string_view name, std::string& pid, std::string& start) {
    constexpr std::string_view kHead = ".kv-";
    constexpr std::string_view kTail = ".tmp";
    if (name.size() < kHead.size() + kTagLength + kTail.size() + 4 || name.substr(0, kHead.size()) != kHead ||
        name.substr(name.size() - kTail.size()) != kTail)
        return false;
    name.remove_prefix(kHead.size());
    name.remove_suffix(kTail.size());
    const std::string_view tag = name.substr(name.size() - kTagLength);
    if (tag.find_first_not_of(kTagDigits) != std::string_view::npos) return false;
    name.remove_suffix(kTagLength);
    auto number = [&name](std::string& out) {
        const std::size_t dash = name.find('-');
        if (dash == 0 || dash == std::string_view::npos || dash > 20) return false;
        const std::string_view digits = name.substr(0, dash);
        if (digits.find_first_not_of("0123456789") != std::string_view::npos || (digits.size() > 1 && digits[0] == '0'))
            return false;
        out.assign(digits);
        name.remove_prefix(dash + 1);
        return true;
    };
    return number(pid) && number(start) && name.empty();
}

// Removes the temporary files in `folder` that a writer of this program left
// when it was ended before it could (a kill, a power cut): only regular files
// of this user with our exact name pattern, and only when their process no
// longer runs, that is its pid is gone or now belongs to a process with
// another start. A live writer's file, also one of another thread here, stays.
void RemoveAbandonedTemporaries(const std::string& folder) {
    const std::string own = OwnTemporaryPrefix();
    if (own.empty()) return;  // /proc cannot tell who runs
    DIR* const dir = opendir(folder.c_str());
    if (dir == nullptr) return;
    const int dir_fd = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
        std::string pid;
        std::string start;
        if (!TemporaryOfAWriter(entry->d_name, pid, start)) continue;
        if (own == ".kv-" + pid + "-" + start + "-") continue;
        struct stat info {};
        if (fstatat(dir_fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) ||
            info.st_uid != geteuid())
            continue;
        bool unknown = false;
        const std::optional<unsigned long long> running = StartOfProcess(pid, unknown);
        if (unknown || (running && std::to_string(*running) == start)) continue;
        unlinkat(dir_fd, entry->d_name, 0);
    }
    closedir(dir);
}

// A short name beside the target, so that the target's name may use the whole
// length the file system allows. Created with the usual 0666 less the umask.
// The name tells which process writes it, so that a file left by one that was
// killed can be told from one being written.
int CreateTemporary(const std::string& folder, std::string& name) {
    static std::atomic<unsigned> serial{0};
    std::random_device seed;
    const std::string prefix = OwnTemporaryPrefix();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const unsigned tag = seed() ^ (static_cast<unsigned>(getpid()) << 12) ^ serial.fetch_add(1);
        std::string suffix;
        for (unsigned v = tag, i = 0; i < kTagLength; ++i, v /= 36) suffix += kTagDigits[v % 36];
        name = folder + "/" + (prefix.empty() ? ".kv" : prefix) + suffix + ".tmp";
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Past the file-size limit a write must fail with EFBIG instead of ending the
// program (the default action of SIGXFSZ), so that the temporary file is
// removed and the user told. The signal is held back in this thread while the
// file is written, and one raised meanwhile is taken off again.
class SizeLimitSignalHeld {
public:
    SizeLimitSignalHeld() {
        sigemptyset(&signal_);
        sigaddset(&signal_, SIGXFSZ);
        pthread_sigmask(SIG_BLOCK, &signal_, &previous_);
    }
    ~SizeLimitSignalHeld() {
        const timespec now{};
        while (sigtimedwait(&signal_, nullptr, &now) == SIGXFSZ) {
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    SizeLimitSignalHeld(const SizeLimitSignalHeld&) = delete;
    SizeLimitSignalHeld& operator=(const SizeLimitSignalHeld&) = delete;

private:
    sigset_t signal_{};
    sigset_t previous_{};
};

}  // namespace

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
    const SizeLimitSignalHeld held;
    const std::string target = WriteTarget(path);
    RemoveAbandonedTemporaries(FolderOf(target));
    struct stat previous {};
    const bool replacing = stat(target.c_str(), &previous) == 0;
    std::string temp;
    const int fd = CreateTemporary(FolderOf(target), temp);
    if (fd < 0) {
        const int error = errno;
        Fail(path, Tr("FileWrite", "временный файл не создан"), error, FileWriteError::Stage::Create);
    }
    auto abandon = [&](const char* what) {
        const int error = errno;
        close(fd);
        unlink(temp.c_str());
        Fail(path, Tr("FileWrite", what), error);
    };
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            abandon(KV_TEXT("FileWrite", "ошибка записи"));
        }
        written += static_cast<std::size_t>(n);
    }
    if (replacing) {
        // Owner and group first: changing them may clear set-id bits that the
        // mode then restores. Where the user may not give the file away, it
        // keeps at least its group when possible.
        if (fchown(fd, previous.st_uid, previous.st_gid) != 0 && fchown(fd, static_cast<uid_t>(-1), previous.st_gid) != 0) {
            // The new file stays the user's own; its permissions below still match.
        }
        if (fchmod(fd, previous.st_mode & 07777) != 0) abandon(KV_TEXT("FileWrite", "права доступа не установлены"));
    }
    if (fsync(fd) != 0) abandon(KV_TEXT("FileWrite", "данные не сброшены на диск"));
    if (close(fd) != 0) {
        const int error = errno;
        unlink(temp.c_str());
        Fail(path, Tr("FileWrite", "ошибка закрытия"), error);
    }
    if (rename(temp.c_str(), target.c_str()) != 0) {
        const int error = errno;
        unlink(temp.c_str());
        Fail(path, Tr("FileWrite", "файл не заменён"), error);
    }
    // The new name itself must reach the disk too.
    const int folder_fd = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd >= 0) {
        fsync(folder_fd);
        close(folder_fd);
    }
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string* why, std::size_t limit) {
    auto refuse = [&](const std::string& reason) {
        if (why != nullptr) *why = reason;
        return false;
    };
    // Non-blocking, so that opening a FIFO without a writer does not hang.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        return refuse(Fill(Tr("FileRead", "файл не открывается (%1)"), {std::strerror(error)}));
    }
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        const int error = errno;
        close(fd);
        return refuse(Fill(Tr("FileRead", "файл не читается (%1)"), {std::strerror(error)}));
    }
    if (!S_ISREG(info.st_mode)) {
        close(fd);
        return refuse(S_ISDIR(info.st_mode) ? Tr("FileRead", "это папка, а не файл")
                                             : Tr("FileRead", "это не обычный файл (устройство, канал или сокет)"));
    }
    const std::string too_large =
        Fill(Tr("FileRead", "файл больше %1 байт: таких файлов программа не создаёт"), {std::to_string(limit)});
    if (static_cast<unsigned long long>(info.st_size) > limit) {
        close(fd);
        return refuse(too_large);
    }
    std::string content(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t got = 0;
    while (true) {
        if (got == content.size()) {
            if (content.size() > limit) break;
            content.resize(std::min(limit + 1, content.size() + 65536));  // the file may have grown
        }
        const ssize_t n = read(fd, content.data() + got, content.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            close(fd);
            return refuse(Fill(Tr("FileRead", "ошибка чтения (%1)"), {std::strerror(error)}));
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    close(fd);
    if (got > limit) return refuse(too_large);
    content.resize(got);
    bytes = std::move(content);
    return true;
}

}  // namespace kestrovin
