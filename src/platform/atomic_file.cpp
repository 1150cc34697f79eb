#include "platform/atomic_file.h"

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
#include <cstring>
#include <algorithm>
#include <random>

namespace kestrovin {
namespace {

[[noreturn]] void Fail(const std::string& path, const char* what, int error,
                       FileWriteError::Stage stage = FileWriteError::Stage::Write) {
    throw FileWriteError(stage, "Не удалось записать файл " + path + ": " + what + " (" + std::strerror(error) + ")");
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The file a write to `path` must replace: the path itself, or, for a
// symbolic link, the file it finally points to (which may not exist yet).
std::string WriteTarget(const std::string& path) {
    std::string target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return target;
        std::string link(PATH_MAX, '\0');
        const ssize_t n = readlink(target.c_str(), link.data(), link.size());
        if (n < 0 || static_cast<std::size_t>(n) >= link.size()) return target;
        link.resize(static_cast<std::size_t>(n));
        target = link.front() == '/' ? link : FolderOf(target) + '/' + link;
    }
    return target;
}

// A short name beside the target, so that the target's name may use the whole
// length the file system allows. Created with the usual 0666 less the umask.
int CreateTemporary(const std::string& folder, std::string& name) {
    static std::atomic<unsigned> serial{0};
    std::random_device seed;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const unsigned tag = seed() ^ (static_cast<unsigned>(getpid()) << 12) ^ serial.fetch_add(1);
        static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
        std::string suffix;
        for (unsigned v = tag, i = 0; i < 6; ++i, v /= 36) suffix += kDigits[v % 36];
        name = folder + "/.kv" + suffix + ".tmp";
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
    struct stat previous {};
    const bool replacing = stat(target.c_str(), &previous) == 0;
    std::string temp;
    const int fd = CreateTemporary(FolderOf(target), temp);
    if (fd < 0) Fail(path, "временный файл не создан", errno, FileWriteError::Stage::Create);
    auto abandon = [&](const char* what) {
        const int error = errno;
        close(fd);
        unlink(temp.c_str());
        Fail(path, what, error);
    };
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            abandon("ошибка записи");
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
        if (fchmod(fd, previous.st_mode & 07777) != 0) abandon("права доступа не установлены");
    }
    if (fsync(fd) != 0) abandon("данные не сброшены на диск");
    if (close(fd) != 0) {
        const int error = errno;
        unlink(temp.c_str());
        Fail(path, "ошибка закрытия", error);
    }
    if (rename(temp.c_str(), target.c_str()) != 0) {
        const int error = errno;
        unlink(temp.c_str());
        Fail(path, "файл не заменён", error);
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
    if (fd < 0) return refuse(std::string("файл не открывается (") + std::strerror(errno) + ")");
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        const int error = errno;
        close(fd);
        return refuse(std::string("файл не читается (") + std::strerror(error) + ")");
    }
    if (!S_ISREG(info.st_mode)) {
        close(fd);
        return refuse(S_ISDIR(info.st_mode) ? "это папка, а не файл" : "это не обычный файл (устройство, канал или сокет)");
    }
    const std::string too_large = "файл больше " + std::to_string(limit) + " байт: таких файлов программа не создаёт";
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
            return refuse(std::string("ошибка чтения (") + std::strerror(error) + ")");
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
