// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/drive_findings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "params/conversions.h"
#include "report/report_thresholds.h"

namespace kestrovin {
namespace {

using namespace report_limit;

// The little every question asks of a frame, read once.
struct FrameFacts {
    FrameBytes bytes{};
    double coolant = 0;  // as the windows show it
    bool turning = false;
    bool warm = false;
    bool throttle_closed = false;
    bool closed_loop = false;
    bool coolant_impossible = false;  // outside the characteristic's plausible range
};

// Checks the sizes first, so the offset text.size() - end.size() can never wrap around when the
// end is longer than the text.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The trim marks of the graph window call this trim implausible.
bool TrimAtEdge(int parameter, const FrameFacts& f, const UnitSettings& units) {
    // Judges by the ending of the same mark text the graph window shows, so this finding and the
    // window always agree on which trims count as implausible.
    return EndsWith(TrimMarkText(parameter, f.bytes, units, f.coolant, ","), "плохо");
}

// Seconds between two time stamps; a smaller time of day than the one before
// means the day turned (a record file keeps only the time of day).
double SecondsBetween(DateTime earlier, DateTime later) {
    // The difference is in days, as the factor 86400 shows; a negative one, such as 0.1 - 0.9 =
    // -0.8 across midnight, is lifted by whole days to 0.2, which is 17280 seconds.
    double days = later - earlier;
    if (days < 0) days += std::ceil(-days);
    return days * 86400;
}

// A zero or negative count gives a default ExactNumber instead of dividing by zero.
ExactNumber Mean(const ExactNumber& sum, int count) { return count > 0 ? sum / ExactNumber(count) : ExactNumber(); }

// Engine speed comes in steps of 25 rpm, so a byte of 32 means 800 rpm.
int EngineSpeed(const FrameBytes& bytes) { return bytes[3] * 25; }

FrameFacts ReadFacts(const StoredFrame& frame, const UnitSettings& units) {
    FrameFacts f;
    f.bytes = BytesOf(frame);
    // The shown coolant value, in the user's units, drives the warm, overheat and maximum
    // findings.
    f.coolant = ParameterShownValue(6, f.bytes, units);
    f.turning = f.bytes[3] != 0;
    // Warm needs both the shown coolant above the warm limit and flag 11.1 clear; either one alone
    // is not enough.
    f.warm = f.coolant > kWarmCoolant && !FlagBit(f.bytes, 11, 1);
    f.throttle_closed = FlagBit(f.bytes, 12, 1);
    f.closed_loop = FlagBit(f.bytes, 11, 5);
    // The plausibility test uses the exact value of byte 5 and its limits as exact numbers, not
    // the rounded shown value.
    const ExactNumber coolant = CoolantValue(f.bytes[5], units);
    f.coolant_impossible = coolant < ExactNumber(static_cast<ExactInt>(kCoolantLowest)) ||
                           ExactNumber(static_cast<ExactInt>(kCoolantHighest)) < coolant;
    return f;
}

// Throttle closed, standing, engine turning.
bool Idling(const FrameFacts& f) { return f.throttle_closed && f.bytes[7] == 0 && f.turning; }
// Throttle open while moving.
bool UnderLoad(const FrameFacts& f) { return !f.throttle_closed && f.bytes[7] != 0 && f.turning; }
// Both warm-idle tests build on the shared facts, so a change to Idling or warm reaches every
// finding that uses them.
bool WarmIdling(const FrameFacts& f) { return Idling(f) && f.warm; }
bool WarmRunning(const FrameFacts& f) { return f.warm && f.turning; }

// The facts of every frame, by the program's frame numbers 1..count().
class DriveFacts {
public:
    // Reads every frame once up front; each question afterwards works from these facts rather than
    // the stored frames.
    DriveFacts(std::span<const StoredFrame> frames, const UnitSettings& units) {
        facts_.reserve(frames.size());
        for (const StoredFrame& frame : frames) facts_.push_back(ReadFacts(frame, units));
    }
    int count() const { return static_cast<int>(facts_.size()); }
    // Takes the program's 1-based frame number, so k must lie in 1..count(); there is no bounds
    // check.
    const FrameFacts& at(int k) const { return facts_[static_cast<std::size_t>(k - 1)]; }

    // The frames whose facts satisfy `holds`, as runs of at least `min_length`.
    template <typename Predicate>
    std::vector<FrameRange> Where(Predicate holds, int min_length = 1) const {
        // Turns the predicate on facts into one on frame numbers, as Stretches expects.
        return Stretches(count(), [&](int k) { return holds(at(k)); }, min_length);
    }

private:
    std::vector<FrameFacts> facts_;
};

// Time gaps, distance, fuel and how long the engine spent in each state.
void FindTimeAndTotals(std::span<const StoredFrame> frames, const DriveFacts& facts, const UnitSettings& units,
                       DriveFindings& d) {
    double speed_sum = 0;
    double fuel_per_hour_sum = 0;
    for (int k = 1; k <= facts.count(); ++k) {
        const FrameFacts& f = facts.at(k);
        // Road speed is summed once per frame, so each frame stands for one frame period at that
        // speed.
        speed_sum += f.bytes[7];
        fuel_per_hour_sum += EstimateFuel(f.bytes, units, ",").litres_per_hour;
        d.warm_frames += f.warm;
        d.idle_frames += Idling(f);
        d.closed_loop_frames += f.closed_loop;
        d.load_frames += UnderLoad(f);
        if (k > 1) {
            const std::size_t i = static_cast<std::size_t>(k - 1);
            // Frame k is at index k - 1, so this compares frame k with the frame before it.
            const double seconds = SecondsBetween(frames[i - 1].time_stamp, frames[i].time_stamp);
            // The gap is stored under the earlier frame's number, k - 1, so it lies between that
            // frame and the next.
            if (seconds > kGapPeriods * kFramePeriodSeconds) d.gaps.push_back({k - 1, seconds});
        }
    }
    // Integrates speed over time: a frame at 60 with a one-second period adds 60 / 3600 km.
    d.distance_km = speed_sum * kFramePeriodSeconds / 3600;
    d.fuel_litres = fuel_per_hour_sum * kFramePeriodSeconds / 3600;
}

// When the engine got warm, how hot it got, and where it ran too hot.
void FindWarmUp(const DriveFacts& facts, DriveFindings& d) {
    for (int k = 1; k <= facts.count(); ++k) {
        const FrameFacts& f = facts.at(k);
        // Frame 1 always seeds the maximum, so a drive that stays below zero still reports its own
        // highest coolant and not the default 0.
        if (f.coolant > d.coolant_max || k == 1) {
            d.coolant_max = f.coolant;
            d.coolant_max_frame = k;
        }
        // Only the first warm frame is kept; it stays empty when the engine never got warm.
        if (f.warm && !d.first_warm_frame) d.first_warm_frame = k;
    }
    d.starts_warm = facts.count() > 0 && facts.at(1).warm;
    d.overheat = facts.Where([](const FrameFacts& f) { return f.coolant > kOverheatCoolant; });
    d.overheat_frames = TotalFrames(d.overheat);
}

// How much of the warm running was in closed loop, and the long stretches out of it.
void FindClosedLoop(const DriveFacts& facts, DriveFindings& d) {
    for (int k = 1; k <= facts.count(); ++k) {
        d.warm_running_frames += WarmRunning(facts.at(k));
        // Counts closed loop only among warm running frames, so the share is warm_closed_frames
        // out of warm_running_frames.
        d.warm_closed_frames += WarmRunning(facts.at(k)) && facts.at(k).closed_loop;
    }
    d.open_long = facts.Where([](const FrameFacts& f) { return WarmRunning(f) && !f.closed_loop; },
                              FramesFor(kLongStretchSeconds));
}

// One bank's mixture flag and trim over the closed loop: bank 0 left, 1 right.
MixtureBank FindMixtureBank(const DriveFacts& facts, int bank, const UnitSettings& units) {
    MixtureBank b;
    // Bank 0 reads flag bit 12.4 and parameter 9; bank 1 reads 12.5 and parameter 10.
    const int flag_bit = 4 + bank;
    const int trim_parameter = 9 + bank;
    const int long_stretch = FramesFor(kLongStretchSeconds);
    auto closed = [](const FrameFacts& f) { return f.closed_loop && f.turning; };
    auto rich = [&](const FrameFacts& f) { return FlagBit(f.bytes, 12, flag_bit); };
    // Frames outside closed loop keep 0 here, so a long trim-edge stretch ends wherever the closed
    // loop is left.
    std::vector<char> edge(static_cast<std::size_t>(facts.count()));
    // Starts true and can only turn false; with no closed-loop frames it stays true, which
    // looks_absent rules out by its frame count.
    b.trim_byte_always_zero = true;
    for (int k = 1; k <= facts.count(); ++k) {
        const FrameFacts& f = facts.at(k);
        if (!closed(f)) continue;
        ++b.closed_loop_frames;
        b.rich_frames += rich(f);
        edge[static_cast<std::size_t>(k - 1)] = TrimAtEdge(trim_parameter, f, units);
        b.trim_edge_frames += edge[static_cast<std::size_t>(k - 1)];
        // The raw trim byte sits at index trim_parameter - 1, which is byte 8 or 9 counting from
        // 0.
        b.trim_byte_always_zero = b.trim_byte_always_zero && f.bytes[static_cast<std::size_t>(trim_parameter - 1)] == 0;
    }
    // Stuck stretches must stay in closed loop the whole time; a frame out of it breaks the run.
    b.stuck_rich = facts.Where([&](const FrameFacts& f) { return closed(f) && rich(f); }, long_stretch);
    b.stuck_lean = facts.Where([&](const FrameFacts& f) { return closed(f) && !rich(f); }, long_stretch);
    b.trim_edge_long = Stretches(
        facts.count(), [&](int k) { return edge[static_cast<std::size_t>(k - 1)] != 0; }, long_stretch);
    return b;
}

// Engine speed, idle valve, intake and ignition over the warm idle frames.
void MeasureWarmIdle(const DriveFacts& facts, const UnitSettings& units, IdleFindings& idle) {
    double sum = 0;
    double squares = 0;
    ExactNumber valve, intake, ignition;
    // A value above any rpm a byte can give, so the first warm idle frame always sets the minimum;
    // the maximum starts from 0.
    idle.speed_min = 1 << 30;
    for (int k = 1; k <= facts.count(); ++k) {
        if (!WarmIdling(facts.at(k))) continue;
        const FrameBytes& bytes = facts.at(k).bytes;
        const int rpm = EngineSpeed(bytes);
        sum += rpm;
        squares += static_cast<double>(rpm) * rpm;
        if (rpm < idle.speed_min) {
            idle.speed_min = rpm;
            idle.speed_min_frame = k;
        }
        if (rpm > idle.speed_max) {
            idle.speed_max = rpm;
            idle.speed_max_frame = k;
        }
        valve = valve + ParameterValue(3, bytes, units);
        intake = intake + ParameterValue(5, bytes, units);
        ignition = ignition + ParameterValue(2, bytes, units);
    }
    // Relies on idle.frames already counting every warm idle frame; FindIdle sets it before
    // calling this and only calls it when it is above zero.
    idle.speed_mean = sum / idle.frames;
    // Variance as the mean of squares minus the square of the mean: 800 and 900 rpm give 725000 -
    // 722500 = 2500, so a deviation of 50; max(0) stops rounding from giving a negative.
    idle.speed_deviation = std::sqrt(std::max(0.0, squares / idle.frames - idle.speed_mean * idle.speed_mean));
    idle.valve_mean = Mean(valve, idle.frames);
    idle.intake_mean = Mean(intake, idle.frames);
    idle.ignition_mean = Mean(ignition, idle.frames);
}

IdleFindings FindIdle(const DriveFacts& facts, const UnitSettings& units) {
    IdleFindings idle;
    idle.stretches = facts.Where(WarmIdling);
    idle.frames = TotalFrames(idle.stretches);
    // Enough data is reckoned by the total of warm idle frames, not by any single stretch.
    idle.enough = idle.frames >= FramesFor(kIdleMinimumSeconds);
    if (idle.frames > 0) {
        MeasureWarmIdle(facts, units, idle);
        // Unevenness is judged only when there is enough idle, so a few frames cannot produce the
        // finding.
        idle.uneven = idle.enough && idle.speed_deviation > kIdleSpreadShare * idle.speed_mean;
    }
    return idle;
}

KnockStretch MeasureKnock(const DriveFacts& facts, FrameRange range, const UnitSettings& units) {
    KnockStretch s;
    s.range = range;
    double sum = 0;
    ExactNumber intake;
    for (int k = range.first; k <= range.last; ++k) {
        const int rpm = EngineSpeed(facts.at(k).bytes);
        sum += rpm;
        s.speed_max = std::max(s.speed_max, rpm);
        intake = intake + ParameterValue(5, facts.at(k).bytes, units);
    }
    // Every range comes from Stretches and holds at least one frame, so the length is never zero.
    s.speed_mean = sum / range.length();
    s.intake_mean = Mean(intake, range.length());
    return s;
}

std::vector<KnockStretch> FindKnock(const DriveFacts& facts, const UnitSettings& units) {
    std::vector<KnockStretch> knock;
    // Each stretch where flag 11.4 is set becomes one entry, measured over its own frames only.
    for (const FrameRange& r : facts.Where([](const FrameFacts& f) { return FlagBit(f.bytes, 11, 4); }))
        knock.push_back(MeasureKnock(facts, r, units));
    return knock;
}

void FindEnrichment(const DriveFacts& facts, DriveFindings& d) {
    d.after_start = facts.Where([](const FrameFacts& f) { return FlagBit(f.bytes, 11, 0); });
    d.extra_enrichment = facts.Where([](const FrameFacts& f) { return FlagBit(f.bytes, 11, 6); });
}

// Values no working engine and sound frame can show.
void FindImpossibleValues(const DriveFacts& facts, DriveFindings& d) {
    d.coolant_out = facts.Where([](const FrameFacts& f) { return f.coolant_impossible; });
    d.no_injection =
        facts.Where([](const FrameFacts& f) { return f.bytes[0] == 0 && f.turning && !f.throttle_closed; });
    d.speed_out = facts.Where([](const FrameFacts& f) { return f.bytes[7] > kRoadSpeedHighest; });
}

}  // namespace

int TotalFrames(const std::vector<FrameRange>& ranges) {
    int total = 0;
    // Ranges from one Stretches call never overlap, so their lengths add up to the number of
    // frames.
    for (const FrameRange& r : ranges) total += r.length();
    return total;
}

DriveFindings FindDrive(std::span<const StoredFrame> frames, const UnitSettings& units) {
    // The facts are read once here and shared by every step below; each step fills its own fields
    // of d, so their order does not change the result.
    const DriveFacts facts(frames, units);
    DriveFindings d;
    d.frames = facts.count();
    FindTimeAndTotals(frames, facts, units, d);
    FindWarmUp(facts, d);
    FindClosedLoop(facts, d);
    for (int bank = 0; bank < 2; ++bank) d.banks[bank] = FindMixtureBank(facts, bank, units);
    d.idle = FindIdle(facts, units);
    d.knock = FindKnock(facts, units);
    FindEnrichment(facts, d);
    FindImpossibleValues(facts, d);
    return d;
}

}  // namespace kestrovin
