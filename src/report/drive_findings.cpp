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
};

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The trim marks of the graph window call this trim implausible.
bool TrimAtEdge(int parameter, const FrameFacts& f, const UnitSettings& units) {
    return EndsWith(TrimMarkText(parameter, f.bytes, units, f.coolant, ","), "плохо");
}

// Seconds between two time stamps; a smaller time of day than the one before
// means the day turned (a record file keeps only the time of day).
double SecondsBetween(DateTime earlier, DateTime later) {
    double days = later - earlier;
    if (days < 0) days += std::ceil(-days);
    return days * 86400;
}

ExactNumber Mean(const ExactNumber& sum, int count) { return count > 0 ? sum / ExactNumber(count) : ExactNumber(); }

}  // namespace

int TotalFrames(const std::vector<FrameRange>& ranges) {
    int total = 0;
    for (const FrameRange& r : ranges) total += r.length();
    return total;
}

DriveFindings FindDrive(std::span<const StoredFrame> frames, const UnitSettings& units) {
    DriveFindings d;
    const int n = static_cast<int>(frames.size());
    d.frames = n;
    std::vector<FrameFacts> facts(frames.size());
    const ExactNumber coolant_lowest(static_cast<ExactInt>(kCoolantLowest));
    const ExactNumber coolant_highest(static_cast<ExactInt>(kCoolantHighest));
    std::vector<char> coolant_out(frames.size());
    double speed_sum = 0;
    double fuel_per_hour_sum = 0;
    for (int k = 1; k <= n; ++k) {
        const std::size_t i = static_cast<std::size_t>(k - 1);
        FrameFacts& f = facts[i];
        f.bytes = BytesOf(frames[i]);
        f.coolant = ParameterShownValue(6, f.bytes, units);
        f.turning = f.bytes[3] != 0;
        f.warm = f.coolant > kWarmCoolant && !FlagBit(f.bytes, 11, 1);
        f.throttle_closed = FlagBit(f.bytes, 12, 1);
        f.closed_loop = FlagBit(f.bytes, 11, 5);
        const ExactNumber coolant = CoolantValue(f.bytes[5], units);
        coolant_out[i] = coolant < coolant_lowest || coolant_highest < coolant;

        speed_sum += f.bytes[7];
        fuel_per_hour_sum += EstimateFuel(f.bytes, units, ",").litres_per_hour;
        d.warm_frames += f.warm;
        d.idle_frames += f.throttle_closed && f.bytes[7] == 0 && f.turning;
        d.closed_loop_frames += f.closed_loop;
        d.load_frames += !f.throttle_closed && f.bytes[7] != 0 && f.turning;
        if (f.coolant > d.coolant_max || k == 1) {
            d.coolant_max = f.coolant;
            d.coolant_max_frame = k;
        }
        if (f.warm && !d.first_warm_frame) d.first_warm_frame = k;
        if (k > 1) {
            const double seconds = SecondsBetween(frames[i - 1].time_stamp, frames[i].time_stamp);
            if (seconds > kGapPeriods * kFramePeriodSeconds) d.gaps.push_back({k - 1, seconds});
        }
    }
    d.distance_km = speed_sum * kFramePeriodSeconds / 3600;
    d.fuel_litres = fuel_per_hour_sum * kFramePeriodSeconds / 3600;
    d.starts_warm = n > 0 && facts[0].warm;

    auto at = [&](int k) -> const FrameFacts& { return facts[static_cast<std::size_t>(k - 1)]; };
    const int long_stretch = FramesFor(kLongStretchSeconds);

    d.overheat = Stretches(n, [&](int k) { return at(k).coolant > kOverheatCoolant; });
    d.overheat_frames = TotalFrames(d.overheat);

    auto warm_running = [&](int k) { return at(k).warm && at(k).turning; };
    for (int k = 1; k <= n; ++k) {
        d.warm_running_frames += warm_running(k);
        d.warm_closed_frames += warm_running(k) && at(k).closed_loop;
    }
    d.open_long = Stretches(n, [&](int k) { return warm_running(k) && !at(k).closed_loop; }, long_stretch);

    for (int bank = 0; bank < 2; ++bank) {
        MixtureBank& b = d.banks[bank];
        const int flag_bit = 4 + bank;
        const int trim_parameter = 9 + bank;
        auto closed = [&](int k) { return at(k).closed_loop && at(k).turning; };
        auto rich = [&](int k) { return FlagBit(at(k).bytes, 12, flag_bit); };
        std::vector<char> edge(frames.size());
        b.trim_byte_always_zero = true;
        for (int k = 1; k <= n; ++k) {
            if (!closed(k)) continue;
            ++b.closed_loop_frames;
            b.rich_frames += rich(k);
            edge[static_cast<std::size_t>(k - 1)] = TrimAtEdge(trim_parameter, at(k), units);
            b.trim_edge_frames += edge[static_cast<std::size_t>(k - 1)];
            b.trim_byte_always_zero = b.trim_byte_always_zero && at(k).bytes[static_cast<std::size_t>(trim_parameter - 1)] == 0;
        }
        b.stuck_rich = Stretches(n, [&](int k) { return closed(k) && rich(k); }, long_stretch);
        b.stuck_lean = Stretches(n, [&](int k) { return closed(k) && !rich(k); }, long_stretch);
        b.trim_edge_long = Stretches(n, [&](int k) { return edge[static_cast<std::size_t>(k - 1)] != 0; }, long_stretch);
    }

    IdleFindings& idle = d.idle;
    auto warm_idle = [&](int k) {
        const FrameFacts& f = at(k);
        return f.throttle_closed && f.bytes[7] == 0 && f.turning && f.warm;
    };
    idle.stretches = Stretches(n, warm_idle);
    idle.frames = TotalFrames(idle.stretches);
    idle.enough = idle.frames >= FramesFor(kIdleMinimumSeconds);
    if (idle.frames > 0) {
        double sum = 0;
        double squares = 0;
        ExactNumber valve, intake, ignition;
        idle.speed_min = 1 << 30;
        for (int k = 1; k <= n; ++k) {
            if (!warm_idle(k)) continue;
            const FrameBytes& bytes = at(k).bytes;
            const int rpm = bytes[3] * 25;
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
        idle.speed_mean = sum / idle.frames;
        idle.speed_deviation = std::sqrt(std::max(0.0, squares / idle.frames - idle.speed_mean * idle.speed_mean));
        idle.valve_mean = Mean(valve, idle.frames);
        idle.intake_mean = Mean(intake, idle.frames);
        idle.ignition_mean = Mean(ignition, idle.frames);
        idle.uneven = idle.enough && idle.speed_deviation > kIdleSpreadShare * idle.speed_mean;
    }

    for (const FrameRange& r : Stretches(n, [&](int k) { return FlagBit(at(k).bytes, 11, 4); })) {
        KnockStretch s;
        s.range = r;
        double sum = 0;
        ExactNumber intake;
        for (int k = r.first; k <= r.last; ++k) {
            const int rpm = at(k).bytes[3] * 25;
            sum += rpm;
            s.speed_max = std::max(s.speed_max, rpm);
            intake = intake + ParameterValue(5, at(k).bytes, units);
        }
        s.speed_mean = sum / r.length();
        s.intake_mean = Mean(intake, r.length());
        d.knock.push_back(s);
    }
    d.after_start = Stretches(n, [&](int k) { return FlagBit(at(k).bytes, 11, 0); });
    d.extra_enrichment = Stretches(n, [&](int k) { return FlagBit(at(k).bytes, 11, 6); });

    d.coolant_out = Stretches(n, [&](int k) { return coolant_out[static_cast<std::size_t>(k - 1)] != 0; });
    d.no_injection = Stretches(n, [&](int k) {
        const FrameFacts& f = at(k);
        return f.bytes[0] == 0 && f.turning && !f.throttle_closed;
    });
    d.speed_out = Stretches(n, [&](int k) { return at(k).bytes[7] > kRoadSpeedHighest; });
    return d;
}

}  // namespace kestrovin
