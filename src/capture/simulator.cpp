// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/simulator.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "capture/frame_encoder.h"
#include "capture/line.h"
#include "capture/raw_frames.h"
#include "capture/synthetic_drive.h"
#include "platform/atomic_file.h"
#include "platform/translation.h"
#include "platform/usb_latency.h"

namespace kestrovin {
namespace {

// The line is joined just after a frame's last data cell: one 0 cell, then two
// stop cells and the next header make a boundary run of 18 cells.
constexpr long kLeadInCells = 3;
constexpr std::uint8_t kLeadIn[kLeadInCells] = {0, 1, 1};
// A replayed change file: its first change comes this long after the start,
// and a change of the simulator's own this long before it gives the reading
// the run it measures the first change against, long enough for a boundary.
constexpr std::int64_t kReplayStartNs = (kLeadInCells + kHeaderCells) * kCellNs;
constexpr std::int64_t kReplayLeadInNs = kBoundaryRunMinCells * kCellNs;
// The slope of times against their whole number of `step`s from the first
// (least squares), or `step` when they do not tell. Each time's number comes
// from the one before, so that a guess a little off does not add up.
double FittedStep(const std::vector<double>& times, double step) {
    double n = 0, sum_k = 0, sum_t = 0, sum_kk = 0, sum_kt = 0;
    double k = 0;
    for (std::size_t i = 0; i < times.size(); ++i) {
        if (i > 0) k += std::round((times[i] - times[i - 1]) / step);
        const double t = times[i];
        n += 1, sum_k += k, sum_t += t, sum_kk += k * k, sum_kt += k * t;
    }
    const double spread = n * sum_kk - sum_k * sum_k;
    return spread > 0 ? (n * sum_kt - sum_k * sum_t) / spread : step;
}

// How far apart two rounds of a looping change file start. The reading keeps
// one cell grid from frame to frame, so the next round must go on on the grid
// of the last: a whole number of the line's frames later, with the cell period
// fitted to every change of the file so that no single late edge sets it. The
// frame boundaries (a change to 0 after a run of 1 of a boundary's length)
// give the first guess. The line rests at least 160 cells after the last
// change: the reading closes the list that change opened as one short bad
// list and takes the next round whole.
std::int64_t ReplayRound(const std::vector<LineChange>& changes) {
    const double first = static_cast<double>(changes.front().time_ns);
    std::vector<double> times, boundaries{0};
    for (std::size_t k = 0; k < changes.size(); ++k) {
        times.push_back(static_cast<double>(changes[k].time_ns) - first);
        if (k > 0 && changes[k].level == 0 && changes[k - 1].level == 1 && changes[k].time_ns - changes[k - 1].time_ns > 15 * kCellNs)
            boundaries.push_back(times.back());
    }
    double frame = static_cast<double>(kFrameCells * kCellNs);
    // The shortest gap between boundaries is one frame: a missed boundary only makes gaps longer.
    double shortest = boundaries.size() >= 2 ? boundaries[1] : 0;
    for (std::size_t k = 2; k < boundaries.size(); ++k) shortest = std::min(shortest, boundaries[k] - boundaries[k - 1]);
    if (shortest > 0.9 * frame && shortest < 1.1 * frame) frame = FittedStep(boundaries, shortest);
    frame = FittedStep(times, frame / kFrameCells) * kFrameCells;
    return std::llround(std::ceil((times.back() + 160.0 * kCellNs) / frame) * frame);
}

// A finite number within [low, high]; anything else is refused naming the
// option and its range.
double ParseNumber(const std::string& key, const std::string& value, double low, double high, const std::string& range) {
    double number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(number) || number < low ||
        number > high)
        throw std::invalid_argument(Fill(Tr("Simulator", "симулятор: значение %1 должно быть числом от %2: «%3»"), {key, range, value}));
    return number;
}

// A time in ms within [0, high]: 0, or at least a microsecond, since a shorter
// one says nothing on any clock the line is read with.
double ParseMs(const std::string& key, const std::string& value, double high, const std::string& range) {
    const double ms = ParseNumber(key, value, 0, high, range);
    if (ms > 0 && ms < 0.001)
        throw std::invalid_argument(
            Fill(Tr("Simulator", "симулятор: значение %1 должно быть числом от %2, если не 0, то не меньше 0,001 мс: «%3»"),
                 {key, range, value}));
    return ms;
}

// Lateness of a late wake in ms, shaped on the sleep overshoot measured on a
// shared two-core machine: share of late wakes (over 4 ms) by band.
struct LateBand {
    double from_ms, to_ms, weight;
};
constexpr LateBand kLateBands[] = {{4, 8, 46}, {8, 12, 12}, {12, 16, 12}, {16, 20, 6}, {20, 25, 3}, {25, 30, 6}};

// The file an option names, parsed: one that cannot be read, is malformed
// (named with its line) or holds nothing is refused, `nothing` telling so
// of the file %1.
template <typename Error, typename Parse>
auto ParseOptionFile(const std::string& path, Parse parse, const std::string& nothing) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) throw std::invalid_argument(Fill(Tr("Simulator", "симулятор: файл %1 не читается"), {path}));
    decltype(parse(std::string_view())) parsed;
    try {
        parsed = parse(bytes);
    } catch (const Error& error) {
        throw std::invalid_argument(Fill(Tr("Simulator", "симулятор: %1:%2: %3"), {path, std::to_string(error.line()), error.what()}));
    }
    if (parsed.empty()) throw std::invalid_argument(Fill(nothing, {path}));
    return parsed;
}

// A seed: a whole number that fits 32 bits.
std::uint32_t ParseSeed(const std::string& value) {
    std::uint64_t seed = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seed);
    if (error != std::errc() || end != value.data() + value.size() || seed > UINT32_MAX)
        throw std::invalid_argument(Fill(Tr("Simulator", "симулятор: значение seed должно быть целым числом от 0 до 4294967295: «%1»"), {value}));
    return static_cast<std::uint32_t>(seed);
}

// Sets the option `key` names to `value`; an unknown key is refused.
void SetOption(SimulatorOptions& options, const std::string& key, const std::string& value) {
    if (key == "replay") {
        options.replay = ParseOptionFile<RawFramesError>(value, ParseRawFrames, Tr("Simulator", "симулятор: в файле %1 нет кадров"));
    } else if (key == "edges") {
        options.edges = ParseOptionFile<ChangeFileError>(value, ParseChangeFile, Tr("Simulator", "симулятор: в файле %1 нет изменений"));
    } else if (key == "jitter") {
        options.jitter_ms = ParseMs(key, value, 50, Tr("Simulator", "0 до 50 (мс)"));
    } else if (key == "latency") {
        options.latency_ms = ParseMs(key, value, 1000, Tr("Simulator", "0 до 1000 (мс)"));
    } else if (key == "bad") {
        options.bad_share = ParseNumber(key, value, 0, 1, Tr("Simulator", "0 до 1"));
    } else if (key == "loop") {
        if (value != "0" && value != "1")
            throw std::invalid_argument(Fill(Tr("Simulator", "симулятор: значение loop должно быть 0 или 1: «%1»"), {value}));
        options.loop = value == "1";
    } else if (key == "seed") {
        options.seed = ParseSeed(value);
    } else if (key == "period") {
        options.period_percent = ParseNumber(key, value, -10, 10, Tr("Simulator", "-10 до 10 (%)"));
    } else if (key == "late") {
        options.late_share = ParseNumber(key, value, 0, 1, Tr("Simulator", "0 до 1"));
    } else if (key == "burst") {
        options.late_burst = ParseNumber(key, value, 0, 0.9, Tr("Simulator", "0 до 0,9"));
    } else if (key == "gauss") {
        options.gauss_ms = ParseMs(key, value, 5, Tr("Simulator", "0 до 5 (мс)"));
    } else if (key == "rise") {
        options.rise_ms = ParseMs(key, value, 5, Tr("Simulator", "0 до 5 (мс)"));
    } else if (key == "shift") {
        options.shift_ms = ParseMs(key, value, 8, Tr("Simulator", "0 до 8 (мс)"));
    } else if (key == "drift") {
        options.drift_percent = ParseNumber(key, value, -10, 10, Tr("Simulator", "-10 до 10 (%)"));
    } else if (key == "glitch") {
        options.glitch_share = ParseNumber(key, value, 0, 1, Tr("Simulator", "0 до 1"));
    } else if (key == "lose") {
        options.lose_share = ParseNumber(key, value, 0, 1, Tr("Simulator", "0 до 1"));
    } else if (key == "clock") {
        if (value != "virtual" && value != "real")
            throw std::invalid_argument(Fill(Tr("Simulator", "симулятор: значение clock должно быть virtual или real: «%1»"), {value}));
        options.virtual_clock = value == "virtual";
    } else {
        throw std::invalid_argument(Fill(Tr("Simulator", "симулятор: неизвестный параметр «%1»"), {key}));
    }
}

}  // namespace

SimulatorOptions ParseSimulatorOptions(const std::string& text) {
    SimulatorOptions options;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(',', at);
        if (end == std::string::npos) end = text.size();
        const std::string part = text.substr(at, end - at);
        at = end + 1;
        if (part.empty()) continue;
        const std::size_t eq = part.find('=');
        SetOption(options, part.substr(0, eq), eq == std::string::npos ? "" : part.substr(eq + 1));
    }
    if (!options.replay.empty() && !options.edges.empty())
        throw std::invalid_argument(Tr("Simulator", "симулятор: replay и edges вместе не задаются, нужен один файл"));
    return options;
}

SimulatorLine::SimulatorLine(SimulatorOptions options, const WaitableClock& clock)
    : options_(std::move(options)), clock_(options_.virtual_clock ? own_clock_ : clock),
      cell_ns_(static_cast<double>(kCellNs) * (1 + options_.period_percent / 100)),
      wake_fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), random_(options_.seed) {
    // Before the lead-in change the line rests where the first change takes it.
    if (!options_.edges.empty()) dsr_ = options_.edges.front().level != 0;
}

double SimulatorLine::DrawLateness() {
    if (options_.late_share <= 0) return 0;
    std::uniform_real_distribution<double> unit(0, 1);
    const double chance = late_before_ ? std::max(options_.late_burst, options_.late_share) : options_.late_share;
    late_before_ = unit(random_) < chance;
    if (!late_before_) {
        // On time, give or take the scheduler: mostly well under a millisecond,
        // one wake in ten 1 to 4 ms late.
        return (unit(random_) < 0.1 ? 1 + 3 * unit(random_) : 0.3 * unit(random_)) * 1e6;
    }
    double total = 0;
    for (const LateBand& band : kLateBands) total += band.weight;
    double pick = unit(random_) * total;
    for (const LateBand& band : kLateBands) {
        if (pick < band.weight) return (band.from_ms + (band.to_ms - band.from_ms) * unit(random_)) * 1e6;
        pick -= band.weight;
    }
    return 30e6;
}

SimulatorLine::~SimulatorLine() {
    if (wake_fd_ >= 0) close(wake_fd_);
}

FrameBytes SimulatorLine::FrameAt(long index) const {
    if (options_.replay.empty()) return SyntheticDriveFrame(index);
    return options_.replay[static_cast<std::size_t>(index) % options_.replay.size()];
}

void SimulatorLine::LoadFrame(long index) {
    const auto cells = LineCells(MakeFrame(FrameAt(index)));
    previous_frame_ = frame_;
    previous_frame_cells_.swap(frame_cells_);
    frame_cells_.assign(cells.begin(), cells.end());
    std::uniform_real_distribution<double> unit(0, 1);
    if (options_.bad_share > 0 && unit(random_) < options_.bad_share)
        frame_cells_[kHeaderCells + kIdentifierGroupCells + 5 * kByteGroupCells - kStopCells] = 0;  // a stop cell of byte 5
    frame_ = index;
    if (options_.shift_ms <= 0 && options_.glitch_share <= 0 && options_.lose_share <= 0) return;

    // The faults of this frame, drawn now, kept by line cell until the line has passed them.
    std::erase_if(glitches_, [&](const Glitch& glitch) { return glitch.cell < cell_; });
    std::erase_if(shifted_, [&](const std::pair<long, double>& shift) { return shift.first < cell_; });
    std::erase_if(lost_, [&](long cell) { return cell < cell_; });
    const long first_cell = kLeadInCells + index * kFrameCells;
    std::vector<long> edges;  // cells of the frame that begin with a change; the first is the start cell
    for (long j = 1; j < kFrameCells; ++j)
        if (frame_cells_[static_cast<std::size_t>(j)] != frame_cells_[static_cast<std::size_t>(j - 1)]) edges.push_back(j);
    auto pick = [&](std::size_t from) {
        return edges[std::uniform_int_distribution<std::size_t>(from, edges.size() - 1)(random_)];
    };
    if (options_.shift_ms > 0 && unit(random_) < 0.2 && edges.size() > 1) {
        const long cell = first_cell + pick(1);
        shifted_.emplace_back(cell, std::uniform_real_distribution<double>(-options_.shift_ms, options_.shift_ms)(random_) * 1e6);
    }
    if (options_.glitch_share > 0 && unit(random_) < options_.glitch_share) {
        const long j = std::uniform_int_distribution<long>(0, kFrameCells - 1)(random_);
        const double width = std::uniform_real_distribution<double>(0.1e6, 0.5e6)(random_);
        const double room = CellStart(first_cell + j + 1) - CellStart(first_cell + j) - width - 0.2e6;
        const double start = CellStart(first_cell + j) + 0.1e6 + room * unit(random_);
        glitches_.push_back({first_cell + j, start, width, frame_cells_[static_cast<std::size_t>(j)]});
    }
    if (options_.lose_share > 0 && unit(random_) < options_.lose_share && !edges.empty()) lost_.push_back(first_cell + pick(0));
}

double SimulatorLine::CellStart(long cell) const {
    double start = static_cast<double>(start_time_) + static_cast<double>(cell) * cell_ns_;
    if (options_.drift_percent != 0 && cell > kLeadInCells) {
        // Cell j of a frame lasts (1 + p·((2j + 1)/N − 1)) cells, from 1 − p to
        // 1 + p; the first j of them add up to j + p·(j²/N − j), and N of them to N.
        const double j = static_cast<double>((cell - kLeadInCells) % kFrameCells);
        start += cell_ns_ * options_.drift_percent / 100 * (j * j / kFrameCells - j);
    }
    return start;
}

bool SimulatorLine::IsLost(long cell) const { return std::find(lost_.begin(), lost_.end(), cell) != lost_.end(); }

std::uint8_t SimulatorLine::CellAt(long cell) {
    if (cell < kLeadInCells) return kLeadIn[cell];
    const long index = (cell - kLeadInCells) / kFrameCells;
    const long frames = static_cast<long>(options_.replay.size());
    if (!options_.loop && frames > 0 && index >= frames) {
        // The next header and one start cell close the last frame's boundary
        // run; then the line rests high.
        const long after = cell - kLeadInCells - frames * kFrameCells;
        return after == kHeaderCells ? 0 : 1;
    }
    const auto at = static_cast<std::size_t>((cell - kLeadInCells) % kFrameCells);
    // A wait that delivers a glitch has already looked into the next frame;
    // the one before is kept as it was drawn.
    if (index == previous_frame_ && index != frame_) return previous_frame_cells_[at];
    if (index != frame_) LoadFrame(index);
    return frame_cells_[at];
}

bool SimulatorLine::NextReplayed(std::int64_t& when, std::uint8_t& level, std::int64_t& missed) {
    const std::vector<LineChange>& changes = options_.edges;
    if (next_change_ == changes.size()) {
        if (!options_.loop) return false;
        round_start_ += ReplayRound(changes);
        next_change_ = 0;
        lead_in_pending_ = true;
    }
    if (lead_in_pending_) {
        when = round_start_ - kReplayLeadInNs;
        level = static_cast<std::uint8_t>(1 - changes.front().level);
        missed = 0;
        return true;
    }
    const LineChange& change = changes[next_change_];
    const std::int64_t since_first = change.time_ns - changes.front().time_ns;
    when = round_start_ + std::min(since_first, std::numeric_limits<std::int64_t>::max() - round_start_);
    level = change.level;
    missed = change.missed;
    return true;
}

void SimulatorLine::TakeReplayed() {
    if (lead_in_pending_)
        lead_in_pending_ = false;
    else
        ++next_change_;
}

WaitResult SimulatorLine::WaitForReplayedChange() {
    if (!started_) {
        started_ = true;
        start_time_ = clock_.Now();
        round_start_ = start_time_ + kReplayStartNs;
    }
    std::int64_t when = 0;
    std::uint8_t level = 0;
    std::int64_t missed = 0;
    if (!NextReplayed(when, level, missed)) {
        finished_ = true;
        return WaitResult::Ended;
    }
    when = std::max(when, last_delivery_);
    if (!SleepUnlessCancelled(when)) return WaitResult::Cancelled;
    TakeReplayed();
    last_delivery_ = when;
    due_ = when;
    changes_ += static_cast<std::uint64_t>(missed) + 1;
    // In real time, the changes that came while this thread waited for the
    // processor are lost to it, as on a port: the driver counts them.
    if (!options_.virtual_clock) {
        const std::int64_t now = clock_.Now();
        std::int64_t later = 0;
        std::uint8_t later_level = 0;
        std::int64_t later_missed = 0;
        while (NextReplayed(later, later_level, later_missed) && later <= now) {
            TakeReplayed();
            level = later_level;
            changes_ += static_cast<std::uint64_t>(later_missed) + 1;
        }
    }
    dsr_ = level != 0;
    return WaitResult::DsrChanged;
}

void SimulatorLine::StartSynthetic() {
    started_ = true;
    start_time_ = clock_.Now();
    last_delivery_ = start_time_;
    cell_ = 0;
    dsr_ = CellAt(0) != 0;
}

std::optional<SimulatorLine::NextChange> SimulatorLine::FindNextChange() {
    const std::uint8_t level = CellAt(cell_);
    std::uint8_t before = level;
    long next = cell_ + 1;
    const long give_up = next + 4 * kFrameCells;
    for (; next < give_up; ++next) {
        const std::uint8_t at = CellAt(next);
        if (at != before && !IsLost(next)) break;
        before = at;
    }
    if (next == give_up) return std::nullopt;
    return NextChange{next, before};
}

bool SimulatorLine::SleepUnlessCancelled(std::int64_t when) {
    if (clock_.SleepUntil(when, wake_fd_)) return true;
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t got = read(wake_fd_, &count, sizeof count);
    cancel_.store(false);
    return false;
}

WaitResult SimulatorLine::RestAfterLastChange() {
    finished_ = true;
    if (!options_.loop && !options_.replay.empty()) return WaitResult::Ended;
    // nothing more will change: rest a second at a time
    if (SleepUnlessCancelled(clock_.Now() + 1'000'000'000)) return WaitResult::OtherEvent;
    return WaitResult::Cancelled;
}

double SimulatorLine::OnAdapterSteps(double time) const {
    if (options_.latency_ms <= 0) return time;
    const double step = options_.latency_ms * 1e6;
    return std::ceil((time - static_cast<double>(start_time_)) / step) * step + static_cast<double>(start_time_);
}

bool SimulatorLine::GlitchBefore(long next) const {
    return in_glitch_ || (!glitches_.empty() && glitches_.front().cell >= cell_ && glitches_.front().cell < next);
}

WaitResult SimulatorLine::DeliverGlitchChange() {
    const Glitch& glitch = glitches_.front();
    const double at = OnAdapterSteps(glitch.start_ns + (in_glitch_ ? glitch.width_ns : 0));
    const std::int64_t when = std::max(last_delivery_, static_cast<std::int64_t>(std::llround(at)));
    if (!SleepUnlessCancelled(when)) return WaitResult::Cancelled;
    last_delivery_ = when;
    due_ = when;
    ++changes_;
    dsr_ = in_glitch_ == (glitch.level != 0);
    if (in_glitch_) glitches_.erase(glitches_.begin());
    in_glitch_ = !in_glitch_;
    return WaitResult::DsrChanged;
}

double SimulatorLine::ChangeTime(const NextChange& next) const {
    double change = CellStart(next.cell);
    if (const auto shifted = std::find_if(shifted_.begin(), shifted_.end(), [&](const auto& shift) { return shift.first == next.cell; });
        shifted != shifted_.end())
        change += shifted->second;
    if (next.before == 0) change += options_.rise_ms * 1e6;  // a rising edge
    return change;
}

double SimulatorLine::ShakenDelivery(double change) {
    double delivery = change;
    if (options_.jitter_ms > 0)
        delivery += std::uniform_real_distribution<double>(-options_.jitter_ms, options_.jitter_ms)(random_) * 1e6;
    if (options_.gauss_ms > 0) delivery += std::normal_distribution<double>(0, options_.gauss_ms)(random_) * 1e6;
    return OnAdapterSteps(delivery);
}

void SimulatorLine::CountPassedChanges(const NextChange& next, long seen) {
    std::uint8_t previous = next.before;
    for (long c = next.cell; c <= seen; ++c) {
        const std::uint8_t at = CellAt(c);
        if (at != previous && !IsLost(c)) ++changes_;
        previous = at;
    }
    while (!glitches_.empty() && glitches_.front().cell < seen) {  // passed unseen, both changes counted
        changes_ += 2;
        glitches_.erase(glitches_.begin());
    }
}

WaitResult SimulatorLine::DeliverChange(const NextChange& next) {
    double delivery = ShakenDelivery(ChangeTime(next));
    // A thread that comes back late sees the line as it is by then; the changes
    // in between are counted by the driver but never reported.
    const double lateness = DrawLateness();
    delivery += lateness;
    long seen = next.cell;
    while (lateness > 0 && CellStart(seen + 1) <= delivery) ++seen;
    const std::int64_t when = std::max(last_delivery_, static_cast<std::int64_t>(std::llround(delivery)));
    if (!SleepUnlessCancelled(when)) return WaitResult::Cancelled;
    last_delivery_ = when;
    due_ = std::min(when, static_cast<std::int64_t>(std::llround(delivery - lateness)));
    // The system may wake this thread late as well: what changed after it was
    // due and before it ran is counted by the driver but never reported.
    const std::int64_t now = clock_.Now();
    while (CellStart(seen + 1) > static_cast<double>(when) && CellStart(seen + 1) <= static_cast<double>(now)) ++seen;
    CountPassedChanges(next, seen);
    cell_ = seen;
    dsr_ = CellAt(cell_) != 0;
    return WaitResult::DsrChanged;
}

WaitResult SimulatorLine::WaitForDsrChange() {
    if (cancel_.exchange(false)) return WaitResult::Cancelled;
    if (!options_.edges.empty()) return WaitForReplayedChange();
    if (!started_) StartSynthetic();
    const std::optional<NextChange> next = FindNextChange();
    if (!next) return RestAfterLastChange();
    // A glitch within the present run comes before the next change: the line
    // flips, then flips back.
    if (GlitchBefore(next->cell)) return DeliverGlitchChange();
    return DeliverChange(*next);
}

void SimulatorLine::CancelWait() {
    cancel_.store(true);
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(wake_fd_, &one, sizeof one);
}

std::optional<int> SimulatorLine::latency_ms() const {
    if (options_.latency_ms <= 0) return std::nullopt;
    return static_cast<int>(std::lround(options_.latency_ms));
}

std::string SimulatorLine::hint() const {
    const std::optional<int> latency = latency_ms();
    if (!latency || *latency <= kLatencyLimitMs) return {};
    return Fill(Tr("Simulator", "Симулятор: адаптер сообщает о фронтах с задержкой %1 мс, кадры будут теряться"),
                {std::to_string(*latency)});
}

std::string SimulatorLine::Description() const {
    std::string text = "симулятор ЭБУ";
    if (!options_.replay.empty()) text += ", запись из " + std::to_string(options_.replay.size()) + " кадров";
    if (!options_.edges.empty()) text += ", изменения линии из файла (" + std::to_string(options_.edges.size()) + ")";
    if (options_.latency_ms > 0) text += ", задержка адаптера " + std::to_string(std::lround(options_.latency_ms)) + " мс";
    return text;
}

}  // namespace kestrovin
