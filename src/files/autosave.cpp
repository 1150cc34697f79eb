// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/autosave.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/translation.h"
#include "record/date_time.h"

namespace kestrovin {
namespace {

constexpr std::string_view kHeader = "Kestrovin unsaved recording 1";
constexpr std::string_view kBaseName = "unsaved-recording";
constexpr std::string_view kLockSuffix = ".lock";
constexpr char kHex[] = "0123456789abcdef";

std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

// Reverses Escaped. It returns false on a backslash at the very end or on a backslash before any
// character other than a backslash, 'n' or 'r'; in that case `out` holds only the part decoded so
// far.
bool Unescaped(std::string_view text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // Steps onto the character after the backslash; reaching the end here means the escape is
        // cut off.
        if (++i == text.size()) return false;
        switch (text[i]) {
            case '\\': out += '\\'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            default: return false;
        }
    }
    return true;
}

// Writes one '0' or '1' per element. Any nonzero byte is written as '1', so values other than 0
// and 1 come back from ReadBits as 1.
template <std::size_t N>
void Bits(std::string& out, const std::array<std::uint8_t, N>& bits) {
    for (std::uint8_t bit : bits) out += bit != 0 ? '1' : '0';
}

// Needs exactly N characters, each '0' or '1'. On failure, the elements before the bad character
// are already overwritten.
template <std::size_t N>
bool ReadBits(std::string_view text, std::array<std::uint8_t, N>& bits) {
    if (text.size() != N) return false;
    for (std::size_t i = 0; i < N; ++i) {
        if (text[i] != '0' && text[i] != '1') return false;
        bits[i] = text[i] == '1' ? 1 : 0;
    }
    return true;
}

// Takes only lowercase digits, matching kHex, so "AB" is rejected as a frame byte.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Splits on every single space and keeps empty fields. "a  b" gives "a", "", "b", and "" gives one
// empty field. A doubled or trailing space therefore changes the field count that ReadAutosave
// checks.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    for (;;) {
        const std::size_t space = line.find(' ', at);
        fields.push_back(line.substr(at, space == std::string_view::npos ? std::string_view::npos : space - at));
        if (space == std::string_view::npos) return fields;
        at = space + 1;
    }
}

// The whole text must be a decimal number no greater than `limit`. For limit 1000: "12" gives 12,
// while "1001", "", "12x" and "-1" all fail. `value` is left alone on failure.
bool Count(std::string_view text, long long limit, std::size_t& value) {
    unsigned long long parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc() || end != text.data() + text.size() || parsed > static_cast<unsigned long long>(limit))
        return false;
    value = static_cast<std::size_t>(parsed);
    return true;
}

// Thrown by Lines and caught only in ReadAutosave, which turns it into an AutosaveLoad.
struct Damaged {
    std::string message;
    bool cut_short = false;  // the file ends before its "end" line, nothing wrong before
};

class Lines {
public:
    explicit Lines(std::string_view text) : text_(text) {}
    // A line counts only when a '\n' ends it, so a last line without one is reported as cut short.
    // The number is raised first, so the message names the line that could not be read.
    std::string_view Next() {
        ++number_;
        const std::size_t end = text_.find('\n', at_);
        if (at_ >= text_.size() || end == std::string_view::npos)
            throw Damaged{Fill(Tr("Autosave", "строка %1: файл обрывается"), {std::to_string(number_)}), true};
        const std::string_view line = text_.substr(at_, end - at_);
        at_ = end + 1;
        return line;
    }
    // A line that is present but badly escaped is damage (Fail), not a cut.
    std::string Text() {
        std::string out;
        if (!Unescaped(Next(), out)) Fail(KV_TEXT("Autosave", "неверный текст"));
        return out;
    }
    // `what`: a text marked with KV_TEXT("Autosave", ...).
    [[noreturn]] void Fail(const char* what) const {
        // Leaves cut_short false, so ReadAutosave discards everything read so far.
        throw Damaged{Fill(Tr("Autosave", "строка %1: %2"), {std::to_string(number_), Tr("Autosave", what)})};
    }
    // True when nothing follows the last line read. ReadAutosave uses it to reject data after
    // "end".
    bool AtEnd() const { return at_ >= text_.size(); }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    int number_ = 0;
};

// The last two decimal digits, with a leading zero: 7 gives "07" and 2024 gives "24".
std::string TwoDigits(int value) {
    return std::string(1, static_cast<char>('0' + value / 10 % 10)) + static_cast<char>('0' + value % 10);
}

// "N кадр(а, ов)"; the English has its own singular, which only 1 takes (hence its own context).
std::string Frames(std::size_t n) {
    static constexpr CountForms kFrames{"AutosaveOneFrame", KV_TEXT("AutosaveOneFrame", "%1 кадр"), "Autosave",
                                        KV_TEXT("Autosave", "%1 кадр"), KV_TEXT("Autosave", "%1 кадра"),
                                        KV_TEXT("Autosave", "%1 кадров")};
    return CountText(static_cast<long long>(n), kFrames);
}

// The local time now as YYYYMMDD-HHMMSS, for file names.
std::string NowInName() {
    // The year is unpadded and each other part has two digits. For example, 5 March 2024 at
    // 14:07:09 gives "20240305-140709".
    const CivilTime now = FromDateTime(LocalNow());
    return std::to_string(now.year) + TwoDigits(now.month) + TwoDigits(now.day) + "-" + TwoDigits(now.hour) +
           TwoDigits(now.minute) + TwoDigits(now.second);
}

// A free name next to `path` for a damaged file.
std::string AsideName(const std::string& path) {
    const std::string base = path + ".damaged-" + NowInName();
    std::string name = base;
    // Tries the base name first, then base-2, base-3 and so on, until no file has the name.
    for (int n = 2; std::filesystem::exists(name); ++n) name = base + "-" + std::to_string(n);
    return name;
}

// "unsaved-recording" (the one name of earlier versions) or "unsaved-recording-"
// with digits and dashes: an autosave's name, never a lock, a temporary or a
// damaged file's.
bool IsAutosaveName(std::string_view name) {
    // A name shorter than the base gives a shorter prefix, which simply fails to match.
    if (name.substr(0, kBaseName.size()) != kBaseName) return false;
    const std::string_view rest = name.substr(kBaseName.size());
    // "unsaved-recording-20240305-140709-4242" passes. "unsaved-recording-" fails because a lone
    // dash is too short, and any suffix holding a dot or a letter fails the digit-and-dash test.
    if (rest.empty()) return true;
    return rest.size() > 1 && rest[0] == '-' &&
           std::all_of(rest.begin(), rest.end(), [](char c) { return c == '-' || (c >= '0' && c <= '9'); });
}

}  // namespace

// Copies every frame in store.frames() into the snapshot's own vector, and moves the extras in.
RecordingSnapshot TakeSnapshot(const FrameStore& store, RecordingExtras extras) {
    RecordingSnapshot snapshot;
    snapshot.frames.assign(store.frames().begin(), store.frames().end());
    snapshot.extras = std::move(extras);
    return snapshot;
}

std::string DefaultAutosaveFolder() {
    std::filesystem::path folder;
    const char* state = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    // XDG_STATE_HOME is used only when it is an absolute path; an empty HOME is treated as unset,
    // and then the result is empty.
    if (state != nullptr && state[0] == '/')
        folder = state;
    else if (home != nullptr && home[0] != '\0')
        folder = std::filesystem::path(home) / ".local" / "state";
    else
        return {};
    return (folder / "kestrovin").string();
}

std::string NewAutosavePath(const std::string& folder) {
    // The date, time and process id make the name unique among copies running now. The numbered
    // loop handles a name left over from an earlier run with the same second and id.
    const std::string base =
        (std::filesystem::path(folder) / kBaseName).string() + "-" + NowInName() + "-" + std::to_string(getpid());
    std::string path = base;
    std::error_code error;
    // A name is taken if either the autosave or its lock file exists, since a claim's lock file
    // outlives the claim. A check that reports an error counts as "does not exist".
    for (int n = 2; std::filesystem::exists(path, error) ||
                    std::filesystem::exists(path + std::string(kLockSuffix), error);
         ++n)
        path = base + "-" + std::to_string(n);
    return path;
}

std::vector<std::string> AutosavesIn(const std::string& folder) {
    struct Found {
        std::string path;
        bool exists = false;
        std::filesystem::file_time_type written{};
    };
    std::vector<Found> found;
    std::error_code error;
    // Stops at the first iteration error and keeps the entries found so far; a missing folder
    // gives an empty list.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        // A lock file is mapped to its autosave's name, so the two meet in one entry. The length
        // test keeps a bare ".lock" from becoming an empty name.
        const bool lock = name.size() > kLockSuffix.size() && name.ends_with(kLockSuffix);
        if (lock) name.resize(name.size() - kLockSuffix.size());
        if (!IsAutosaveName(name)) continue;
        const std::string path = (std::filesystem::path(folder) / name).string();
        // The autosave and its lock both appear in the listing; only the first one seen makes an
        // entry.
        if (std::any_of(found.begin(), found.end(), [&](const Found& f) { return f.path == path; })) continue;
        Found entry{path};
        std::error_code ignored;
        // A name that only a lock is left of, or that is not a regular file, keeps a default write
        // time and sorts last.
        entry.exists = std::filesystem::is_regular_file(path, ignored);
        if (entry.exists) entry.written = std::filesystem::last_write_time(path, ignored);
        found.push_back(std::move(entry));
    }
    // Existing files come first and the newest write first among them. Ties, including all
    // lock-only names, go by path in descending order, so the later date and time in the name
    // comes first.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if (a.exists != b.exists) return a.exists;
        if (a.written != b.written) return a.written > b.written;
        return a.path > b.path;
    });
    std::vector<std::string> paths;
    for (Found& f : found) paths.push_back(std::move(f.path));
    return paths;
}

std::unique_ptr<AutosaveClaim> AutosaveClaim::Take(const std::string& autosave_path) {
    std::string lock_path = autosave_path + std::string(kLockSuffix);
    std::error_code ignored;  // a folder that cannot be made shows when the autosave is written
    std::filesystem::create_directories(std::filesystem::path(autosave_path).parent_path(), ignored);
    // O_NOFOLLOW refuses a symbolic link at the lock path. O_CLOEXEC keeps the descriptor, and
    // with it the lock, out of any program this process starts.
    const int fd = open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // The claim returned here has no path and no descriptor: Drop and the destructor do nothing
    // with it.
    if (fd < 0) {
        // No lock can be had here, but no other copy can have one either: the
        // autosave itself cannot be written beside it.
        return std::unique_ptr<AutosaveClaim>(new AutosaveClaim({}, -1));
    }
    // Fails at once instead of waiting when the lock is held. A flock lock belongs to one open of
    // the file, so a second Take in this same process also fails.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<AutosaveClaim>(new AutosaveClaim(std::move(lock_path), fd));
}

AutosaveClaim::~AutosaveClaim() {
    // Closing the only descriptor releases the flock lock; the lock file itself is left for the
    // next run to find.
    if (fd_ >= 0) close(fd_);
}

void AutosaveClaim::Drop() {
    // Removed while still locked: a copy that opened it a moment ago locks a
    // file nobody will look for again and finds no autosave beside it.
    if (!lock_path_.empty()) unlink(lock_path_.c_str());
    // A second Drop then unlinks nothing; the lock itself stays held until the claim is destroyed.
    lock_path_.clear();
}

// Lines in order: the header; "frames N"; one line per frame; "samples a b c"; the sample entries;
// the bookmarks; eleven description fields; "end". Bookmarks have no count line, because
// ReadAutosave reads as many as its default-made container holds. Any change here must be matched
// in ReadAutosave.
std::string WriteAutosave(const RecordingSnapshot& snapshot) {
    std::string out;
    out.reserve(64 + snapshot.frames.size() * 64);
    out += kHeader;
    out += "\nframes " + std::to_string(snapshot.frames.size()) + '\n';
    for (const StoredFrame& frame : snapshot.frames) {
        for (std::uint8_t byte : frame.analogue) {
            // Each analogue byte becomes two lowercase hex digits, high nibble first: 0x3c gives
            // "3c".
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
        out += ' ';
        Bits(out, frame.identifier_bits);
        out += ' ';
        Bits(out, frame.flags11);
        out += ' ';
        Bits(out, frame.flags12);
        // The spare value is written as 0 or 1 only, and the reader accepts nothing else.
        out += frame.spare != 0 ? " 1 " : " 0 ";
        char stamp[32];
        // from_chars in ReadAutosave reads this text back into the same type.
        const auto result = std::to_chars(stamp, stamp + sizeof stamp, frame.time_stamp);
        out.append(stamp, result.ptr);
        out += '\n';
    }
    const Samples& samples = snapshot.extras.samples;
    // The three counts come first so that the reader can size each group before its entries.
    out += "samples " + std::to_string(samples[0].size()) + ' ' + std::to_string(samples[1].size()) + ' ' +
           std::to_string(samples[2].size()) + '\n';
    for (const std::vector<std::string>& sample : samples)
        for (const std::string& entry : sample) out += Escaped(entry) + '\n';
    for (const std::string& bookmark : snapshot.extras.bookmarks) out += Escaped(bookmark) + '\n';
    const Description& d = snapshot.extras.description;
    // This order must match the list in ReadAutosave field for field; a swap would load values
    // into the wrong fields without any error.
    for (const std::string* field : {&d.car_model, &d.year, &d.mileage, &d.engine_model, &d.engine_type, &d.cylinders,
                                     &d.transmission_model, &d.gearbox, &d.drive, &d.additional, &d.reasons})
        out += Escaped(*field) + '\n';
    out += "end\n";
    return out;
}

// Any line out of place throws Damaged. The handler below decides whether the frames read so far
// can be kept.
AutosaveLoad ReadAutosave(std::string_view bytes) {
    AutosaveLoad result;
    Lines lines(bytes);
    // One more than the frames read whole so far, once their count is known.
    std::size_t complete = 0;
    try {
        if (lines.Next() != kHeader) lines.Fail(KV_TEXT("Autosave", "не файл несохранённой записи"));
        const std::vector<std::string_view> count = Fields(lines.Next());
        std::size_t frames = 0;
        // The limit kStoreCapacity keeps a huge count from making the resize below allocate more
        // frames than the store holds.
        if (count.size() != 2 || count[0] != "frames" || !Count(count[1], kStoreCapacity, frames))
            lines.Fail(KV_TEXT("Autosave", "неверное число кадров"));
        RecordingSnapshot& snapshot = result.snapshot;
        snapshot.frames.resize(frames);
        for (StoredFrame& frame : snapshot.frames) {
            // Raised before the frame is read. When frame k of the file fails, complete is k, and
            // frames 1 to k-1 are whole.
            ++complete;
            const std::vector<std::string_view> f = Fields(lines.Next());
            // Six fields are needed: 20 hex digits read two per analogue byte, three bit strings,
            // the spare value and the time stamp.
            if (f.size() != 6 || f[0].size() != 20 || !ReadBits(f[1], frame.identifier_bits) ||
                !ReadBits(f[2], frame.flags11) || !ReadBits(f[3], frame.flags12) || (f[4] != "0" && f[4] != "1"))
                lines.Fail(KV_TEXT("Autosave", "неверный кадр"));
            for (std::size_t i = 0; i < frame.analogue.size(); ++i) {
                const int high = HexDigit(f[0][2 * i]), low = HexDigit(f[0][2 * i + 1]);
                if (high < 0 || low < 0) lines.Fail(KV_TEXT("Autosave", "неверный байт кадра"));
                frame.analogue[i] = static_cast<std::uint8_t>(high * 16 + low);
            }
            frame.spare = f[4] == "1" ? 1 : 0;
            const auto [end, error] = std::from_chars(f[5].data(), f[5].data() + f[5].size(), frame.time_stamp);
            if (error != std::errc() || end != f[5].data() + f[5].size()) lines.Fail(KV_TEXT("Autosave", "неверное время кадра"));
        }
        // From here on every frame is whole, even if a later line is cut off.
        complete = frames + 1;
        const std::vector<std::string_view> sizes = Fields(lines.Next());
        if (sizes.size() != 4 || sizes[0] != "samples") lines.Fail(KV_TEXT("Autosave", "неверное число отсчётов"));
        for (std::size_t i = 0; i < 3; ++i) {
            std::size_t n = 0;
            // Each group of samples holds at most 1000 entries.
            if (!Count(sizes[i + 1], 1000, n)) lines.Fail(KV_TEXT("Autosave", "неверное число отсчётов"));
            snapshot.extras.samples[i].resize(n);
        }
        for (std::vector<std::string>& sample : snapshot.extras.samples)
            for (std::string& entry : sample) entry = lines.Text();
        for (std::string& bookmark : snapshot.extras.bookmarks) bookmark = lines.Text();
        Description& d = snapshot.extras.description;
        for (std::string* field : {&d.car_model, &d.year, &d.mileage, &d.engine_model, &d.engine_type, &d.cylinders,
                                   &d.transmission_model, &d.gearbox, &d.drive, &d.additional, &d.reasons})
            *field = lines.Text();
        // Data after "end" makes the file damaged rather than cut short.
        if (lines.Next() != "end" || !lines.AtEnd()) lines.Fail(KV_TEXT("Autosave", "нет конца файла"));
    } catch (const Damaged& damaged) {
        result.error = damaged.message;
        // Example: 5 frames are declared and the file ends inside the 4th. Then complete is 4 and
        // whole is 3, so cut is 5 - 3 = 2. If the file ends after all the frames, whole is 5 and
        // cut is 0. If it ends before the count line, whole is 0, so the file counts as damaged.
        const std::size_t whole = complete > 0 ? complete - 1 : 0;
        result.cut_short = damaged.cut_short && whole > 0;
        if (result.cut_short) {
            result.cut = result.snapshot.frames.size() - whole;
            result.snapshot.frames.resize(whole);
            // The extras may be half read, so none of them are kept.
            result.snapshot.extras = {};
        } else {
            result.snapshot = {};
        }
        return result;
    }
    result.ok = true;
    return result;
}

FoundAutosave FindAutosave(const std::string& path) {
    FoundAutosave found;
    std::string bytes;
    std::error_code ignored;
    // An empty path, a missing file or a file that cannot be read gives Kind::None.
    if (path.empty() || !std::filesystem::is_regular_file(path, ignored) || !ReadWholeFile(path, bytes)) return found;
    AutosaveLoad load = ReadAutosave(bytes);
    std::string kept_aside;
    if (!load.ok) {
        const std::string aside = AsideName(path);
        std::error_code error;
        // On a failed rename the file stays at `path`, and both texts name `path` and the error
        // instead of the new name.
        std::filesystem::rename(path, aside, error);
        kept_aside = error ? Fill(Tr("Autosave", "Файл остался под именем %1 (%2)."), {path, error.message()})
                           : Fill(Tr("Autosave", "Файл отложен под именем %1."), {aside});
        // A file that is only cut short goes on to be offered with its whole frames.
        if (!load.cut_short) {
            found.kind = FoundAutosave::Kind::Damaged;
            found.text = error ? Fill(Tr("Autosave", "Несохранённая запись прошлого запуска повреждена (%1) и не "
                                                     "восстановлена. Она осталась в файле %2 (%3)."),
                                      {load.error, path, error.message()})
                               : Fill(Tr("Autosave", "Несохранённая запись прошлого запуска повреждена (%1) и не "
                                                     "восстановлена. Она отложена в файл %2."),
                                      {load.error, aside});
            return found;
        }
    }
    // Only a correct file with zero frames gets here without frames, because a cut-short load
    // keeps at least one. Such a file is deleted.
    if (load.snapshot.frames.empty()) {
        std::remove(path.c_str());
        return found;
    }
    found.kind = FoundAutosave::Kind::Offer;
    // The time is taken from the first frame's stamp and shown as day.month.year.
    const CivilTime start = FromDateTime(load.snapshot.frames.front().time_stamp);
    const std::size_t n = load.snapshot.frames.size();
    const std::string when = Fill(Tr("Autosave", "%1 в %2"),
                                  {TwoDigits(start.day) + "." + TwoDigits(start.month) + "." + std::to_string(start.year),
                                   TwoDigits(start.hour) + ":" + TwoDigits(start.minute) + ":" + TwoDigits(start.second)});
    if (load.cut_short) {
        // cut is 0 when every frame was whole and only the extras were lost.
        const std::string frames = load.cut == 0 ? Fill(Tr("Autosave", "все %1 целы"), {Frames(n)})
                                                 : Fill(Tr("Autosave", "целы %1, обрезано %2"), {Frames(n), Frames(load.cut)});
        found.text = Fill(Tr("Autosave", "Найдена несохранённая запись, прочитанная %1, но файл обрывается (%2): %3, "
                                         "отметки и описание не сохранились. %4 Восстановить целые кадры?"),
                          {when, load.error, frames, kept_aside});
    } else {
        found.text = Fill(Tr("Autosave", "Найдена несохранённая запись, прочитанная %1: %2. Восстановить её?"), {when, Frames(n)});
    }
    found.snapshot = std::move(load.snapshot);
    return found;
}

AutosaveKeeper::AutosaveKeeper(std::string path, BackgroundWriter::WriteFunction write)
    : path_(std::move(path)), claim_(AutosaveClaim::Take(path_)), writer_(std::move(write)) {}

AutosaveKeeper::~AutosaveKeeper() {
    // Pending writes and removals finish first, so the existence check below sees the final state.
    // The lock file is deleted only when the autosave is surely gone. After this body, writer_ is
    // destroyed before claim_.
    writer_.Flush();
    std::error_code error;
    if (claim_ && !std::filesystem::exists(path_, error) && !error) claim_->Drop();
}

bool AutosaveKeeper::Written() {
    writer_.Flush();
    // Flush first, so that AllWritten reflects every job handed over so far.
    return writer_.AllWritten();
}

void AutosaveKeeper::Store(RecordingSnapshot snapshot) {
    // Store returns without waiting. The shared pointer keeps the snapshot alive until the job
    // runs, and the file text is built inside the job.
    auto owned = std::make_shared<const RecordingSnapshot>(std::move(snapshot));
    writer_.Write(path_, [owned, folder = std::filesystem::path(path_).parent_path()] {
        std::error_code ignored;  // a folder that cannot be made shows as a failed write
        // The folder is made again on each write in case it was removed; a path with no folder
        // part needs none.
        if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
        return WriteAutosave(*owned);
    });
}

// Goes through the writer, so the removal is ordered after any Store still pending.
void AutosaveKeeper::Remove() { writer_.Remove(path_); }

std::optional<std::string> AutosaveKeeper::TakeFailure() {
    const std::vector<std::string> reports = writer_.TakeReports();
    // With several reports, only the latest is shown.
    if (reports.empty()) return std::nullopt;
    return Fill(Tr("Autosave", "Автосохранение не записано: %1. Чтение продолжается, прежнее автосохранение цело."),
                {reports.back()});
}

}  // namespace kestrovin
