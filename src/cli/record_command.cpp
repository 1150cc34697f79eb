// SPDX-License-Identifier: GPL-3.0-or-later
// `kestrovin-cli record`: reads a port without windows. How a run goes:
//   1. ParseOptions; an --out file that cannot be created is refused before
//      anything is read (CanCreate, exit status 2); so is an --edges file,
//      which is created then.
//   2. The capture thread posts through a pipe (PipeSink); RunSignals turns
//      SIGINT, SIGTERM and SIGHUP into a stop message and ignores SIGPIPE, so a
//      closed standard output ends the loop through the stream's error state.
//   3. The loop (ReadFrames) prints one line per frame and hands the frame to RecordedFiles,
//      which has the whole current file (x.kvr, after 2000 frames x-2.kvr, ...)
//      written by the BackgroundWriter thread, replacing the file atomically;
//      an earlier part whose last write failed is handed over again with
//      every frame until it is written.
//   4. With --edges, the changes of every list (good or bad) are appended to
//      the change file as the list arrives, in one write (ChangeFileWriter).
//   5. After the loop: the port closes, the writer finishes (with one more
//      attempt at each file whose last write failed), write failures are
//      reported; a failure at any time gives exit status 1 (a port that does
//      not open, kExitCannotOpenPort). A run that stored
//      no frame has written no file and says so.
#include "cli/record_command.h"
#include "cli/ports_command.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <sys/stat.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iomanip>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "capture/capture_thread.h"
#include "capture/edge_file.h"
#include "capture/frame_decoder.h"
#include "capture/frame_grid.h"
#include "capture/raw_frames.h"
#include "capture/reading_control.h"
#include "files/record_file.h"
#include "params/conversions.h"
#include "platform/atomic_file.h"
#include "platform/background_writer.h"
#include "platform/ini_file.h"
#include "platform/translation.h"
#include "record/date_time.h"

namespace kestrovin::cli {
namespace {

// Everything from the capture thread (and Ctrl-C) arrives through one pipe as
// messages: a kind byte, a 32-bit length, the payload. Each message is smaller
// than PIPE_BUF, so a write never interleaves with another.
enum : char { kTimes = 'T', kLateness = 'D', kList = 'L', kInfo = 'I', kLost = 'X', kEnded = 'E', kInterrupt = 'S' };

std::atomic<int> interrupt_fd{-1};
std::atomic<bool> interrupted{false};  // also when the pipe was too full for the message

void OnInterrupt(int) {
    interrupted.store(true);
    const int fd = interrupt_fd.load();
    const char message[5] = {kInterrupt, 0, 0, 0, 0};
    if (fd >= 0) [[maybe_unused]] const ssize_t written = write(fd, message, sizeof message);
}

class PipeSink final : public CaptureSink {
public:
    explicit PipeSink(int fd) : fd_(fd) {}
    std::atomic<bool> closing{false};

    // The times go first, as a message of their own (each stays under PIPE_BUF).
    void PostEdgeList(CapturedList list) override {
        std::string times(reinterpret_cast<const char*>(&list.frequency), sizeof list.frequency);
        times.append(reinterpret_cast<const char*>(&list.missed_changes), sizeof list.missed_changes);
        times.append(reinterpret_cast<const char*>(list.times.data()), list.times.size() * sizeof(std::int64_t));
        Send(kTimes, times);
        Send(kLateness, std::string(reinterpret_cast<const char*>(list.lateness.data()), list.lateness.size() * sizeof(std::int64_t)));
        Send(kList, std::string(list.block.begin(), list.block.end()));
    }
    void PostInfo(const std::string& text) override { Send(kInfo, text); }
    void PostLineLost() override { Send(kLost, ""); }
    void PostLineEnded() override { Send(kEnded, ""); }

private:
    void Send(char kind, const std::string& payload) {
        std::string message(1, kind);
        const auto length = static_cast<std::uint32_t>(payload.size());
        message.append(reinterpret_cast<const char*>(&length), sizeof length);
        message += payload;
        while (!closing.load()) {
            if (write(fd_, message.data(), message.size()) >= 0) return;
            if (errno != EAGAIN && errno != EINTR) return;
            pollfd room{fd_, POLLOUT, 0};
            poll(&room, 1, 10);  // the reader is behind: wait, but let a stop through
        }
    }
    int fd_;
};

bool ReadExactly(int fd, void* data, std::size_t size) {
    auto* at = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = read(fd, at, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

struct Options {
    int port = 0;
    long frames = -1;
    std::string out;
    std::string edges;
};

Options ParseOptions(const std::vector<std::string>& args) {
    Options options;
    if (args.size() < 2) throw std::invalid_argument(Tr("Cli", "команде record нужен порт, например COM50"));
    const std::string& port = args[1];
    const PortChoice choice = PortFromSelector(port.rfind("COM", 0) == 0 ? port : "COM" + port);
    if (!choice.number) throw std::invalid_argument(Fill(Tr("Cli", "порт должен быть вида COM5 или 5: «%1»"), {port}));
    options.port = *choice.number;
    for (std::size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--frames" && i + 1 < args.size()) {
            int n = 0;
            if (!ParseIniInteger(args[++i], n) || n < 1) throw std::invalid_argument(Tr("Cli", "--frames ожидает целое число больше 0"));
            options.frames = n;
        } else if (args[i] == "--out" && i + 1 < args.size()) {
            options.out = args[++i];
        } else if (args[i] == "--edges" && i + 1 < args.size()) {
            options.edges = args[++i];
        } else {
            throw std::invalid_argument(Fill(Tr("Cli", "неизвестный или неполный параметр команды record: %1"), {args[i]}));
        }
    }
    return options;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool IsRecordFile(const std::string& path) { return EndsWith(path, ".kvr"); }

// The file for frames 2000·(part−1)+1 onward: x.kvr, then x-2.kvr, x-3.kvr, ...
std::string PartName(const std::string& path, std::size_t part) {
    if (part == 1) return path;
    return path.substr(0, path.size() - 4) + "-" + std::to_string(part) + ".kvr";
}

// A record file (with the default description) or the raw frame table.
std::string RecordedFileBytes(bool record_file, const std::vector<Frame>& frames, const std::vector<DateTime>& stamps,
                              const LocaleFormat& locale) {
    if (!record_file) {
        std::vector<FrameBytes> bytes;
        bytes.reserve(frames.size());
        for (const Frame& frame : frames) bytes.push_back(AllFrameBytes(frame));
        return FormatRawFrames(bytes);
    }
    FrameStore store;
    for (std::size_t i = 0; i < frames.size(); ++i) store.StoreFrame(static_cast<int>(i) + 1, frames[i], stamps[i]);
    store.SetFrameCount(static_cast<int>(frames.size()));
    RecordingExtras extras;
    extras.description = DefaultDescription();
    return WriteRecordFile(store, extras, locale);
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Whether a file can be created at `path`, tried without leaving one behind:
// a new name is created and removed again, so that a name the file system
// refuses is refused here; for a file that is there already, its folder must
// take the short temporary name a replacement is written under.
bool CanCreate(const std::string& path, std::string& why) {
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        why = Tr("Cli", "не обычный файл");
        return false;
    }
    if (const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); fd >= 0) {
        close(fd);
        unlink(path.c_str());
        return true;
    }
    if (errno != EEXIST) {
        why = std::strerror(errno);
        return false;
    }
    // There already (a file, or a link to one yet to be made): the folder must take a temporary.
    std::string probe = FolderOf(path) + "/.kvXXXXXX";
    const int fd = mkstemp(probe.data());
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    close(fd);
    unlink(probe.c_str());
    return true;
}

// Whether the last part of `path` is a name its folder's file system allows.
bool NameFits(const std::string& path, std::string& why) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t length = slash == std::string::npos ? path.size() : path.size() - slash - 1;
    const long most = pathconf(FolderOf(path).c_str(), _PC_NAME_MAX);
    if (most <= 0 || length <= static_cast<std::size_t>(most)) return true;
    why = Fill(Tr("Cli", "имя длиннее, чем допускает файловая система (%1 байт, можно не больше %2)"),
               {std::to_string(length), std::to_string(most)});
    return false;
}

// The frames of the run as files on disk: after every frame the file (or the
// part of a record file that holds it) is handed to the writer thread whole.
// A finished part is kept until the writer has written it: while its last
// attempt has failed, it is handed over again with every frame.
class RecordedFiles {
public:
    RecordedFiles(std::string path, const LocaleFormat& locale, BackgroundWriter& writer, std::ostream& err)
        : path_(std::move(path)), record_file_(IsRecordFile(path_)), locale_(locale), writer_(writer), err_(err) {}

    bool empty() const { return frames_.empty(); }
    // Frames were left out because the next part's name cannot exist.
    bool lost() const { return lost_; }

    void Add(const Frame& frame, DateTime stamp) {
        if (path_.empty()) return;
        RetryFailed(earlier_);
        if (lost_) return;
        if (record_file_ && frames_.size() == static_cast<std::size_t>(kStoreCapacity)) {
            const std::string next = PartName(path_, part_ + 1);
            earlier_.push_back(current_);
            if (std::string why; !NameFits(next, why)) {
                err_ << "kestrovin-cli: "
                     << Fill(Tr("Cli", "в %1 %2 кадров, а следующий файл %3 создать нельзя: %4; дальнейшие кадры на "
                                       "диск не пишутся"),
                             {current_.path, std::to_string(kStoreCapacity), next, why})
                     << '\n';
                lost_ = true;
                return;
            }
            ++part_;
            frames_.clear();
            stamps_.clear();
            err_ << "kestrovin-cli: "
                 << Fill(Tr("Cli", "в %1 %2 кадров, следующие пишутся в %3"),
                         {current_.path, std::to_string(kStoreCapacity), next})
                 << '\n';
        }
        frames_.push_back(frame);
        stamps_.push_back(stamp);
        current_ = {PartName(path_, part_), std::make_shared<const std::vector<Frame>>(frames_),
                    std::make_shared<const std::vector<DateTime>>(stamps_)};
        Hand(current_);
    }

    // At the end of the run, once the writer is idle: one more attempt at
    // every part whose last write failed.
    void RetryAtEnd() {
        std::vector<Part> parts = earlier_;
        if (current_.frames && !lost_) parts.push_back(current_);  // once lost, the last part is among the earlier
        RetryFailed(parts);
    }

private:
    struct Part {
        std::string path;
        std::shared_ptr<const std::vector<Frame>> frames;
        std::shared_ptr<const std::vector<DateTime>> stamps;
    };

    void Hand(const Part& part) {
        writer_.Write(part.path, [frames = part.frames, stamps = part.stamps, record_file = record_file_, locale = locale_] {
            return RecordedFileBytes(record_file, *frames, *stamps, locale);
        });
    }

    // Hands over again the parts whose last write failed; forgets those written.
    void RetryFailed(std::vector<Part>& parts) {
        for (auto part = parts.begin(); part != parts.end();) {
            const BackgroundWriter::PathState state = writer_.StateOf(part->path);
            if (state == BackgroundWriter::PathState::Failed) Hand(*part);
            part = state == BackgroundWriter::PathState::Written ? parts.erase(part) : part + 1;
        }
    }

    std::string path_;
    bool record_file_;
    LocaleFormat locale_;
    BackgroundWriter& writer_;
    std::ostream& err_;
    std::size_t part_ = 1;
    std::vector<Frame> frames_;
    std::vector<DateTime> stamps_;
    Part current_;
    std::vector<Part> earlier_;  // finished parts not yet known to be written
    bool lost_ = false;
};

// The change file of the run: the changes of each list are appended as the
// list arrives, in one write, so that a kill loses at most the list being read
// and never leaves half a line. A write error is reported once; the run goes
// on reading.
class ChangeFileWriter {
public:
    ChangeFileWriter() = default;
    ~ChangeFileWriter() {
        if (fd_ >= 0) close(fd_);
    }
    ChangeFileWriter(const ChangeFileWriter&) = delete;
    ChangeFileWriter& operator=(const ChangeFileWriter&) = delete;

    // Creates (or empties) the file; false with the reason when it cannot.
    bool Create(const std::string& path, std::string& why) {
        path_ = path;
        struct stat info {};
        const bool existed = stat(path.c_str(), &info) == 0;
        if (existed && !S_ISREG(info.st_mode)) {
            why = Tr("Cli", "не обычный файл");
            return false;
        }
        new_file_ = !existed;
        fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd_ < 0) why = std::strerror(errno);
        return fd_ >= 0;
    }
    bool open() const { return fd_ >= 0; }
    // Nothing was read after all (the port did not open): a file this run made goes again.
    void Discard() {
        if (fd_ < 0) return;
        close(fd_);
        fd_ = -1;
        if (new_file_) unlink(path_.c_str());
    }

    void Write(const std::string& text, std::ostream& err) {
        if (fd_ < 0) return;
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = write(fd_, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        const bool written = done == text.size();
        if (!written && !failed_)
            err << "kestrovin-cli: " << Fill(Tr("Cli", "файл %1 не записывается: %2"), {path_, std::strerror(errno)}) << '\n';
        failed_ = failed_ || !written;
    }
    void Add(const CapturedList& list, std::ostream& err) {
        const std::vector<LineChange> changes = ChangesOfList(list, !opened_);
        if (changes.empty()) return;
        opened_ = true;
        std::string text;
        for (const LineChange& change : changes) text += ChangeLine(change);
        Write(text, err);
    }
    bool failed() const { return failed_; }

private:
    std::string path_;
    int fd_ = -1;
    bool new_file_ = false;
    bool opened_ = false;  // the first list with times brings the change that opened it
    bool failed_ = false;
};

// True when there was something to report.
bool ReportWriteFailures(BackgroundWriter& writer, std::ostream& err) {
    const std::vector<std::string> reports = writer.TakeReports();
    for (const std::string& report : reports)
        err << "kestrovin-cli: " << Fill(Tr("Cli", "%1; чтение продолжается, файл на диске остаётся прежним"), {report}) << '\n';
    return !reports.empty();
}

// Stop signals end the run as "Стоп" does; a closed standard output is seen as a write error.
class RunSignals {
public:
    explicit RunSignals(int fd) {
        interrupted = false;
        interrupt_fd = fd;
        struct sigaction action {};
        action.sa_handler = OnInterrupt;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < kStops.size(); ++i) sigaction(kStops[i], &action, &previous_[i]);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGPIPE, &ignore, &previous_pipe_);
    }
    ~RunSignals() {
        for (std::size_t i = 0; i < kStops.size(); ++i) sigaction(kStops[i], &previous_[i], nullptr);
        sigaction(SIGPIPE, &previous_pipe_, nullptr);
        interrupt_fd = -1;
    }
    RunSignals(const RunSignals&) = delete;
    RunSignals& operator=(const RunSignals&) = delete;

private:
    static constexpr std::array<int, 3> kStops{SIGINT, SIGTERM, SIGHUP};
    std::array<struct sigaction, 3> previous_{};
    struct sigaction previous_pipe_ {};
};

// The files named on the command line are created before a single frame is
// read; false, the reason written, when one cannot be.
bool CreateFiles(const Options& options, ChangeFileWriter& edges, std::ostream& err) {
    if (std::string why; !options.out.empty() && !CanCreate(options.out, why)) {
        err << "kestrovin-cli: " << Fill(Tr("Cli", "файл %1 не может быть создан: %2"), {options.out, why}) << '\n';
        return false;
    }
    if (std::string why; !options.edges.empty() && !edges.Create(options.edges, why)) {
        err << "kestrovin-cli: " << Fill(Tr("Cli", "файл %1 не может быть создан: %2"), {options.edges, why}) << '\n';
        return false;
    }
    return true;
}

void ReportOpenFailure(int port, SerialPortOpener& opener, std::ostream& err) {
    const std::string reason = opener.LastError();
    const std::string number = std::to_string(port);
    err << "kestrovin-cli: "
        << (reason.empty() ? Fill(Tr("Cli", "Ошибка открытия COM%1"), {number})
                           : Fill(Tr("Cli", "Ошибка открытия COM%1: %2"), {number, reason}))
        << '\n';
}

// The change file's first line: the port and the local time the run began.
std::string EdgesHeader(int port) {
    const CivilTime start = FromDateTime(LocalNow());
    std::ostringstream header;
    header << std::setfill('0') << "# COM" << port << ", начало " << start.year << '-' << std::setw(2) << start.month
           << '-' << std::setw(2) << start.day << ' ' << std::setw(2) << start.hour << ':' << std::setw(2)
           << start.minute << ':' << std::setw(2) << start.second << '\n';
    return header.str();
}

struct Message {
    char kind = 0;
    std::string payload;
};

// The next message of the pipe; nothing once it is closed.
std::optional<Message> ReadMessage(int fd) {
    Message message;
    std::uint32_t length = 0;
    if (!ReadExactly(fd, &message.kind, 1) || !ReadExactly(fd, &length, sizeof length)) return std::nullopt;
    message.payload.assign(length, '\0');
    if (!ReadExactly(fd, message.payload.data(), length)) return std::nullopt;
    return message;
}

// A list's counter frequency, missed changes and edge times, as PipeSink sends
// them; an empty list for a payload of the wrong size.
CapturedList ListTimes(const std::string& payload) {
    CapturedList captured;
    if (payload.size() < 16 || payload.size() % 8 != 0) return captured;
    std::memcpy(&captured.frequency, payload.data(), 8);
    std::memcpy(&captured.missed_changes, payload.data() + 8, 8);
    captured.times.resize((payload.size() - 16) / 8);
    std::memcpy(captured.times.data(), payload.data() + 16, payload.size() - 16);
    return captured;
}

void TakeLateness(const std::string& payload, CapturedList& captured) {
    captured.lateness.resize(payload.size() / 8);
    std::memcpy(captured.lateness.data(), payload.data(), captured.lateness.size() * 8);
}

// One line per stored frame: its number, its time and the analogue parameters.
void PrintFrame(std::ostream& out, long count, DateTime stamp, const Frame& frame, const LocaleFormat& locale) {
    const UnitSettings units;
    const FrameBytes bytes = AllFrameBytes(frame);
    const CivilTime now = FromDateTime(stamp);
    out << count << '\t' << FormatTimeOfDay(locale.long_time_pattern, now.hour, now.minute, now.second);
    for (int p = 1; p <= kAnalogueParameters; ++p)
        out << '\t' << ParameterValueText(p, bytes, units, locale.decimal_separator);
    out << '\n' << std::flush;  // a closed standard output ends the run here
}

// The counts of good and bad lists, then why the bad ones were bad.
void PrintReadingSummary(std::ostream& out, const FrameReader& reader) {
    out << "# good " << reader.frames() - reader.bad() << ", bad " << reader.bad() << '\n';
    out << '#';
    for (int r = 0; r < kBadReasons; ++r)
        out << (r ? ", " : " ") << BadReasonKey(static_cast<BadReason>(r)) << ' '
            << reader.bad_reasons()[static_cast<std::size_t>(r)];
    out << '\n' << std::flush;
}

// Where the loop of a run puts what it reads.
struct RunOutputs {
    std::ostream& out;
    std::ostream& err;
    const LocaleFormat& locale;
    BackgroundWriter& writer;
    RecordedFiles& files;
    ChangeFileWriter& edges;
    bool write_failed;  // at any time of the run, even if written later
};

// Takes the pipe's messages until `frames` frames are stored (-1: no limit), a
// stop signal, the end of the line, a lost port or a closed standard output;
// returns 1 when the port was lost, 0 otherwise.
int ReadFrames(int fd, long frames, FrameReader& reader, RunOutputs& run) {
    long count = 0;
    CapturedList captured;
    while (run.out && !interrupted.load() && (frames < 0 || count < frames)) {
        const std::optional<Message> message = ReadMessage(fd);
        if (!message) break;
        const auto& [kind, payload] = *message;
        run.write_failed = ReportWriteFailures(run.writer, run.err) || run.write_failed;
        if (kind == kInterrupt || kind == kEnded) break;
        if (kind == kTimes) {
            captured = ListTimes(payload);
            continue;
        }
        if (kind == kLateness) {
            TakeLateness(payload, captured);
            continue;
        }
        if (kind == kInfo) {
            // The reading thread hands over the text as written; it is translated here.
            run.err << "kestrovin-cli: " << Tr("Reading", payload.c_str()) << '\n';
            continue;
        }
        if (kind == kLost) {
            run.err << "kestrovin-cli: " << Tr("Cli", "порт потерян, чтение остановлено") << '\n';
            return 1;
        }
        captured.block.assign(payload.begin(), payload.end());
        run.edges.Add(captured, run.err);
        Frame frame;
        const DecodeOutcome outcome = reader.Read(captured, frame);
        captured = {};
        if (outcome != DecodeOutcome::Good) {
            run.out << "bad\n" << std::flush;
            continue;
        }
        const DateTime stamp = LocalNow();
        run.files.Add(frame, stamp);
        ++count;
        PrintFrame(run.out, count, stamp, frame, run.locale);
    }
    return 0;
}

}  // namespace

int Record(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const LocaleFormat& locale,
           SerialPortOpener& opener, const WaitableClock& clock) {
    const Options options = ParseOptions(args);
    ChangeFileWriter edges;
    if (!CreateFiles(options, edges, err)) return 2;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    fcntl(fds[1], F_SETFL, O_NONBLOCK);
    PipeSink sink(fds[1]);
    std::atomic<bool> inverted{false};
    CapturePort port(opener, clock, sink, inverted);
    if (!port.OpenCapturePort(options.port)) {
        close(fds[0]);
        close(fds[1]);
        edges.Discard();
        ReportOpenFailure(options.port, opener, err);
        return kExitCannotOpenPort;
    }
    int status = 0;
    {
        // Declared first, so that it finishes the last file after the port has closed.
        BackgroundWriter writer;
        RecordedFiles files(options.out, locale, writer, err);
        RunOutputs run{out, err, locale, writer, files, edges, false};
        const RunSignals signals(fds[1]);
        out << "# COM" << options.port << ": " << port.Description() << '\n' << std::flush;
        if (const std::string hint = port.Hint(); !hint.empty()) err << "kestrovin-cli: " << hint << '\n';
        if (edges.open()) edges.Write(EdgesHeader(options.port), err);

        FrameReader reader;
        status = ReadFrames(fds[0], options.frames, reader, run);
        PrintReadingSummary(out, reader);
        interrupt_fd = -1;  // a late signal must not write into a closed (or reused) descriptor
        sink.closing = true;
        port.CloseCapturePort();
        close(fds[0]);
        close(fds[1]);
        writer.Flush();
        files.RetryAtEnd();
        writer.Flush();
        run.write_failed = ReportWriteFailures(writer, err) || run.write_failed;
        if (run.write_failed || !writer.AllWritten() || files.lost() || edges.failed()) status = 1;
        // Files are written only for stored frames, so a run without one leaves none.
        if (!options.out.empty() && files.empty()) {
            err << "kestrovin-cli: " << Fill(Tr("Cli", "ни одного кадра не принято, файл %1 не записан"), {options.out}) << '\n';
            return status != 0 ? status : 1;
        }
    }
    return status;
}

}  // namespace kestrovin::cli
