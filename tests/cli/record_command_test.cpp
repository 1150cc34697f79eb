// SPDX-License-Identifier: GPL-3.0-or-later
// kestrovin-cli record: the output checked before reading, the file complete
// on disk after every frame, after a kill, a stop signal or a closed output,
// recordings longer than a record file holds, and the change file of a run.
#include "cli/ports_command.h"
#include "cli/record_command.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <streambuf>
#include <thread>

#include "capture/edge_file.h"
#include "capture/port_opener.h"
#include "cli/cli_commands.h"
#include "files/record_file.h"
#include "platform/atomic_file.h"
#include "record/date_time.h"
#include "support/file_size_limit.h"
#include "support/temp_path.h"

namespace kestrovin {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The printed frame lines ("k<TAB>time<TAB>values").
std::vector<std::string> FrameLines(const std::string& out) {
    std::vector<std::string> frames;
    for (const std::string& line : Lines(out))
        if (!line.empty() && line[0] >= '1' && line[0] <= '9') frames.push_back(line);
    return frames;
}

std::string Column(const std::string& line, int index) {
    std::istringstream in(line);
    std::string field;
    for (int i = 0; i <= index; ++i) std::getline(in, field, '\t');
    return field;
}

// A standard output that is closed after `lines` lines, as `| head -n lines` does.
class ClosingBuffer final : public std::streambuf {
public:
    explicit ClosingBuffer(int lines) : left_(lines) {}
    const std::string& text() const { return text_; }

protected:
    int sync() override { return left_ < 0 ? -1 : 0; }
    int_type overflow(int_type c) override {  // no put area: every character comes here
        if (left_ < 0 || traits_type::eq_int_type(c, traits_type::eof())) return traits_type::eof();
        text_ += traits_type::to_char_type(c);
        if (c == '\n') --left_;
        return c;
    }

private:
    int left_;
    std::string text_;
};

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome RecordSimulated(const std::vector<std::string>& args, ClosingBuffer* out_buffer = nullptr,
                        const SimulatorOptions& simulator = {}) {
    ManualClock clock;  // frames come as fast as they can be decoded
    PortOpener opener(clock, {}, simulator);
    std::ostringstream plain;
    std::ostream out(out_buffer != nullptr ? static_cast<std::streambuf*>(out_buffer) : plain.rdbuf());
    std::ostringstream err;
    const int status = cli::Record(args, out, err, LocaleFormat{",", "H:mm:ss"}, opener, clock);
    std::string printed = plain.str();
    if (out_buffer != nullptr) printed = out_buffer->text();
    return {status, printed, err.str()};
}

LoadedRecording Loaded(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
    const RecordLoad load = ReadRecordFile(bytes);
    EXPECT_EQ(load.status, RecordLoad::Status::Loaded) << path << ": " << load.error;
    return load.recording;
}

class RecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = testing::ProcessTempPath(
            "record-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    std::string In(const std::string& name) const { return (folder_ / name).string(); }
    fs::path folder_;
};

TEST_F(RecordTest, AfterTwoThousandFramesARecordGoesOnInANewFileATableDoesNot) {
    const Outcome kvr = RecordSimulated({"record", "COM50", "--frames", "2005", "--out", In("x.kvr")});
    ASSERT_EQ(kvr.status, 0) << kvr.err;
    const std::vector<std::string> printed = FrameLines(kvr.out);
    ASSERT_EQ(printed.size(), 2005u);
    const LoadedRecording first = Loaded(In("x.kvr"));
    const LoadedRecording second = Loaded(In("x-2.kvr"));
    EXPECT_EQ(first.frames.size(), 2000u);
    ASSERT_EQ(second.frames.size(), 5u);
    const CivilTime stamp = FromDateTime(second.frames[0].time_stamp);
    EXPECT_EQ(std::to_string(stamp.hour) + ":" + (stamp.minute < 10 ? "0" : "") + std::to_string(stamp.minute),
              Column(printed[2000], 1).substr(0, Column(printed[2000], 1).size() - 3));
    EXPECT_NE(kvr.err.find("x-2.kvr"), std::string::npos) << kvr.err;
    EXPECT_EQ(std::count(kvr.err.begin(), kvr.err.end(), '\n'), 1) << kvr.err;
    EXPECT_FALSE(fs::exists(In("x-3.kvr")));

    const Outcome csv = RecordSimulated({"record", "COM50", "--frames", "2005", "--out", In("x.csv")});
    ASSERT_EQ(csv.status, 0) << csv.err;
    std::string table;
    ASSERT_TRUE(ReadWholeFile(In("x.csv"), table));
    EXPECT_EQ(Lines(table).size(), 2006u);
    EXPECT_FALSE(fs::exists(In("x-2.csv")));
}

TEST_F(RecordTest, AFileThatCannotBeCreatedIsRefusedBeforeReading) {
    for (const char* option : {"--out", "--edges"}) {
        for (const std::string& path : {In("no/such/folder/r.kvr"), folder_.string(), std::string("/proc/r.kvr")}) {
            const Outcome r = RecordSimulated({"record", "COM50", "--frames", "3", option, path});
            EXPECT_EQ(r.status, 2) << option << " " << path;
            EXPECT_EQ(r.out, "") << "nothing was read for " << option << " " << path;
            EXPECT_NE(r.err.find(path), std::string::npos) << r.err;
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        }
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 0) << "no probe left behind";
}

TEST_F(RecordTest, AClosedOutputEndsTheRunWithTheFileComplete) {
    ClosingBuffer head(6);
    const Outcome r = RecordSimulated({"record", "COM50", "--out", In("d.kvr")}, &head);
    EXPECT_EQ(r.status, 0) << r.err;
    const std::size_t printed = FrameLines(r.out).size();
    ASSERT_GE(printed, 1u);
    const std::size_t kept = Loaded(In("d.kvr")).frames.size();
    EXPECT_GE(kept, printed);
    EXPECT_LE(kept, printed + 1);  // the frame whose line could not be printed any more
}

TEST_F(RecordTest, AFullDiskIsReportedOnceReadingGoesOnAndTheLastCompleteFileStays) {
    // A complete file from an earlier run: whether or not the writer, which takes
    // only the newest of the frames waiting, gets a version under the limit before
    // the disk is full, a complete file stays.
    ASSERT_EQ(RecordSimulated({"record", "COM50", "--frames", "3", "--out", In("t.csv")}).status, 0);
    Outcome r;
    {
        const testing::FileSizeLimit full(400);  // the header and about ten frames of the table
        r = RecordSimulated({"record", "COM50", "--frames", "40", "--out", In("t.csv")});
    }
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(FrameLines(r.out).size(), 40u) << "reading went on";
    std::size_t reports = 0;
    for (const std::string& line : Lines(r.err)) reports += line.find("t.csv") != std::string::npos;
    EXPECT_EQ(reports, 1u) << r.err;
    std::string table;
    ASSERT_TRUE(ReadWholeFile(In("t.csv"), table));
    const std::vector<std::string> lines = Lines(table);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_LT(lines.size(), 41u);
    EXPECT_EQ(table.back(), '\n');
    for (const std::string& line : lines) EXPECT_EQ(std::count(line.begin(), line.end(), ';'), 11) << line;
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1) << "no temporary file left";
}

// A standard output that hands every finished line to `seen` on the reading's thread.
class WatchedBuffer final : public std::streambuf {
public:
    explicit WatchedBuffer(std::function<void(const std::string&)> seen) : seen_(std::move(seen)) {}
    const std::string& text() const { return text_; }

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::eof();
        text_ += traits_type::to_char_type(c);
        if (c == '\n') {
            seen_(text_.substr(line_start_));
            line_start_ = text_.size();
        }
        return c;
    }

private:
    std::function<void(const std::string&)> seen_;
    std::string text_;
    std::size_t line_start_ = 0;
};

// x.kvr cannot be written until the run has gone on in x-2.kvr and the writer
// has given up on x.kvr's last version; then room comes back.
TEST_F(RecordTest, AnEarlierRecordFileWhoseWriteFailedIsRetriedUntilWritten) {
    const fs::path room = folder_ / "later";  // x.kvr leads into a folder made only then
    fs::create_symlink(room / "x.kvr", In("x.kvr"));
    WatchedBuffer out([&](const std::string& line) {
        if (line.rfind("2001\t", 0) != 0) return;
        // The writer does files in the order first handed over: x-2.kvr on disk means x.kvr was tried.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!fs::exists(In("x-2.kvr")) && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        fs::create_directory(room);
    });
    ManualClock clock;
    PortOpener opener(clock, {}, {});
    std::ostream stream(&out);
    std::ostringstream err;
    const int status = cli::Record({"record", "COM50", "--frames", "2005", "--out", In("x.kvr")}, stream, err,
                                   LocaleFormat{",", "H:mm:ss"}, opener, clock);
    EXPECT_EQ(status, 1) << "a write failed during the run";
    EXPECT_EQ(FrameLines(out.text()).size(), 2005u);
    EXPECT_EQ(Loaded(In("x.kvr")).frames.size(), 2000u);
    EXPECT_EQ(Loaded(In("x-2.kvr")).frames.size(), 5u);
    std::size_t reports = 0;
    for (const std::string& line : Lines(err.str())) reports += line.find(In("x.kvr") + ":") != std::string::npos;
    EXPECT_EQ(reports, 1u) << err.str();
}

// A name the file system allows is taken however long; the parts of a record
// file after it may be too long, which is said when the run gets there.
TEST_F(RecordTest, LongNamesAreTakenUpToTheFileSystemsLimit) {
    for (const std::string& name : {std::string(245, 'a') + ".kvr", std::string(251, 'b') + ".kvr", std::string(251, 'c') + ".csv"}) {
        const Outcome r = RecordSimulated({"record", "COM50", "--frames", "2", "--out", In(name)});
        EXPECT_EQ(r.status, 0) << name.size() << ": " << r.err;
        EXPECT_TRUE(fs::exists(In(name))) << name.size();
    }
    const Outcome too_long = RecordSimulated({"record", "COM50", "--frames", "2", "--out", In(std::string(256, 'd'))});
    EXPECT_EQ(too_long.status, 2);
    EXPECT_EQ(too_long.out, "");

    const std::string longest = std::string(251, 'e') + ".kvr";
    const Outcome split = RecordSimulated({"record", "COM50", "--frames", "2003", "--out", In(longest)});
    EXPECT_EQ(split.status, 1) << "frames after the first file were not kept";
    EXPECT_EQ(FrameLines(split.out).size(), 2003u) << "reading went on";
    EXPECT_EQ(Loaded(In(longest)).frames.size(), 2000u);
    const std::vector<std::string> said = Lines(split.err);
    ASSERT_EQ(said.size(), 1u) << split.err;
    EXPECT_NE(said[0].find(std::string(251, 'e') + "-2.kvr"), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("длиннее"), std::string::npos) << said[0];
}

// The lists a change file holds: after the change that opens the first, each
// change that ends a level-1 run long enough for a frame boundary closes one.
std::size_t ListsIn(const std::vector<LineChange>& changes) {
    std::size_t boundaries = 0;
    for (std::size_t k = 1; k < changes.size(); ++k)
        boundaries += changes[k].level == 0 && changes[k - 1].level == 1 &&
                      changes[k].time_ns - changes[k - 1].time_ns > 14 * 8'200'000;
    return boundaries;
}

std::vector<LineChange> ChangesIn(const std::string& path) {
    std::string text;
    EXPECT_TRUE(ReadWholeFile(path, text)) << path;
    try {
        return ParseChangeFile(text);
    } catch (const ChangeFileError& error) {
        ADD_FAILURE() << path << ":" << error.line() << ": " << error.what();
        return {};
    }
}

TEST_F(RecordTest, TheChangeFileHoldsEveryListReadBadOnesToo) {
    SimulatorOptions simulator;
    simulator.bad_share = 0.5;
    const Outcome r = RecordSimulated({"record", "COM50", "--frames", "6", "--edges", In("run.edges")}, nullptr, simulator);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_FALSE(lines.empty());
    const std::size_t bad = static_cast<std::size_t>(std::count(lines.begin(), lines.end(), "bad"));
    EXPECT_GT(bad, 0u);
    std::string text;
    ASSERT_TRUE(ReadWholeFile(In("run.edges"), text));
    EXPECT_EQ(text.rfind("# COM50, начало 20", 0), 0u) << text.substr(0, 80);
    EXPECT_EQ(ListsIn(ChangesIn(In("run.edges"))), FrameLines(r.out).size() + bad);
}

TEST_F(RecordTest, APortThatDoesNotOpenLeavesNoChangeFile) {
    const Outcome r = RecordSimulated({"record", "COM49", "--edges", In("none.edges")});
    EXPECT_EQ(r.status, cli::kExitCannotOpenPort);
    EXPECT_FALSE(fs::exists(In("none.edges")));
}

// The command as started from a shell with KESTROVIN_SIMULATOR set.
Outcome RecordWithSimulator(const std::string& simulator, const std::vector<std::string>& args) {
    setenv("KESTROVIN_SIMULATOR", simulator.c_str(), 1);
    std::istringstream in;
    std::ostringstream out, err;
    const int status = cli::Run(args, in, out, err, LocaleFormat{",", "H:mm:ss"});
    unsetenv("KESTROVIN_SIMULATOR");
    return {status, out.str(), err.str()};
}

// A run kept as a change file and replayed gives the same frames, good and bad,
// on a clean line, a jittered one and one that spoils frames.
TEST_F(RecordTest, AChangeFileReplayedReadsAsTheRunItCameFrom) {
    for (const std::string shape : {"clock=virtual", "clock=virtual,jitter=1.5", "clock=virtual,bad=0.2"}) {
        const Outcome run = RecordWithSimulator(
            shape, {"record", "COM50", "--frames", "150", "--edges", In("run.edges"), "--out", In("a.csv")});
        ASSERT_EQ(run.status, 0) << shape << ": " << run.err;
        if (shape.find("bad") != std::string::npos) {
            EXPECT_NE(run.out.find("\nbad\n"), std::string::npos) << "a run with spoilt frames";
        }
        const Outcome replay = RecordWithSimulator("edges=" + In("run.edges") + ",clock=virtual,loop=0",
                                                   {"record", "COM50", "--out", In("b.csv")});
        ASSERT_EQ(replay.status, 0) << shape << ": " << replay.err;
        std::string first, again;
        ASSERT_TRUE(ReadWholeFile(In("a.csv"), first));
        ASSERT_TRUE(ReadWholeFile(In("b.csv"), again));
        EXPECT_EQ(Lines(first).size(), 151u) << shape;
        EXPECT_EQ(again, first) << shape;
        EXPECT_EQ(Lines(replay.out).back(), Lines(run.out).back()) << shape << ": the same good and bad lists";
    }
}

#ifdef KESTROVIN_CLI
// The real command on the simulator in real time (about 1.34 s a frame), ended
// four ways at once. Whatever the load of the machine, the file must hold every
// frame printed at least a second before the end, with its time.
TEST_F(RecordTest, KilledStoppedOrCutOffTheFileHoldsEveryFramePrintedASecondBefore) {
    using Clock = std::chrono::steady_clock;
    struct Child {
        int how = 0;  // a signal, or 0 for a closed output
        std::string path;
        std::string edges;
        pid_t pid = -1;
        int fd = -1;
        std::string pending;
        std::vector<std::pair<std::string, Clock::time_point>> printed;
        Clock::time_point ended{};
        bool done = false;
    };
    std::vector<Child> children;
    for (int how : {SIGKILL, SIGTERM, SIGHUP, 0}) {
        Child child;
        child.how = how;
        child.path = In("drive-" + std::to_string(how) + ".kvr");
        child.edges = In("drive-" + std::to_string(how) + ".edges");
        int out[2];
        ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
        child.pid = fork();
        ASSERT_GE(child.pid, 0);
        if (child.pid == 0) {
            dup2(out[1], 1);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 2);
            execl(KESTROVIN_CLI, "kestrovin-cli", "record", "COM50", "--out", child.path.c_str(), "--edges",
                  child.edges.c_str(), nullptr);
            _exit(127);
        }
        close(out[1]);
        child.fd = out[0];
        children.push_back(std::move(child));
    }
    // Generous: on a busy machine many real-time frames come out bad, and only good ones count.
    const Clock::time_point give_up = Clock::now() + std::chrono::seconds(200);
    for (;;) {
        bool waiting = false;
        for (Child& child : children) {
            if (child.done) continue;
            waiting = true;
            pollfd ready{child.fd, POLLIN, 0};
            if (poll(&ready, 1, 20) > 0) {
                char buffer[4096];
                const ssize_t n = read(child.fd, buffer, sizeof buffer);
                if (n > 0) child.pending.append(buffer, static_cast<std::size_t>(n));
                for (std::size_t end; (end = child.pending.find('\n')) != std::string::npos;) {
                    const std::string line = child.pending.substr(0, end);
                    child.pending.erase(0, end + 1);
                    if (!FrameLines(line).empty()) child.printed.emplace_back(line, Clock::now());
                }
            }
            // Three frames, the last of them printed more than a second ago: end it.
            if (child.printed.size() >= 3 && Clock::now() - child.printed[2].second > std::chrono::milliseconds(1200)) {
                child.ended = Clock::now();
                if (child.how != 0)
                    kill(child.pid, child.how);
                else
                    close(child.fd);
                int status = 0;
                waitpid(child.pid, &status, 0);
                if (child.how != 0) close(child.fd);
                child.done = true;
                if (child.how == SIGKILL) {
                    EXPECT_TRUE(WIFSIGNALED(status));
                } else {
                    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "ended by " << child.how;
                }
            }
        }
        if (!waiting) break;
        ASSERT_LT(Clock::now(), give_up) << "the simulator printed too few frames";
    }
    for (const Child& child : children) {
        const LoadedRecording kept = Loaded(child.path);
        std::size_t due = 0;
        for (const auto& [line, when] : child.printed) due += child.ended - when >= std::chrono::seconds(1);
        if (child.how != SIGKILL) due = child.printed.size();  // a clean end writes everything it printed
        EXPECT_GE(kept.frames.size(), due) << "ended by " << child.how;
        EXPECT_GE(ListsIn(ChangesIn(child.edges)), due) << "ended by " << child.how;
        const LocaleFormat locale;  // the child's time texts, as the file keeps them
        for (std::size_t i = 0; i < std::min(kept.frames.size(), child.printed.size()); ++i) {
            const CivilTime stamp = FromDateTime(kept.frames[i].time_stamp);
            const std::string printed_time = Column(child.printed[i].first, 1);
            std::string seconds = (stamp.second < 10 ? "0" : "") + std::to_string(stamp.second);
            EXPECT_EQ(printed_time.substr(printed_time.size() - 2), seconds) << "frame " << i + 1;
        }
    }
}
#endif

}  // namespace
}  // namespace kestrovin
