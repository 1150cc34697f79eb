// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole files written on a thread of their own, so that nobody who produces
// data ever waits for the disk. A job owns everything it needs and turns it into
// the file's bytes on the writer thread; a newer job for the same path replaces
// one that has not started yet (only the latest content of a file matters).
// Jobs for different paths are done in the order they were first handed over.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace kestrovin {

class BackgroundWriter {
public:
    using Job = std::function<std::string()>;
    using WriteFunction = std::function<void(const std::string& path, std::string_view bytes)>;

    // `write` replaces a file as a whole and throws on failure (by default atomically).
    explicit BackgroundWriter(WriteFunction write = {});
    // Finishes every job handed over, then ends the thread.
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    void Write(const std::string& path, Job job);
    // Deletes the file (after any write handed over before).
    void Remove(const std::string& path);
    // Waits until every job handed over so far is done.
    void Flush();
    // Failure messages, oldest first: one when writing a path starts failing,
    // none for the retries that fail the same way after it.
    std::vector<std::string> TakeReports();
    // True unless the last attempt at some path failed.
    bool AllWritten();
    // Where the latest job for `path` stands: waiting or being done, failed at
    // its last attempt, or written (also for a path never handed over).
    enum class PathState { Waiting, Failed, Written };
    PathState StateOf(const std::string& path);

private:
    struct Task {
        std::string path;
        Job job;  // empty: remove the file
    };
    void Run();
    void Enqueue(Task task);

    WriteFunction write_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Task> pending_;
    std::vector<std::string> reports_;
    std::vector<std::string> failing_paths_;
    bool busy_ = false;
    std::string busy_path_;  // the path of the job being done
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace kestrovin
