// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/background_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <utility>

#include "platform/atomic_file.h"
#include "platform/translation.h"

namespace kestrovin {

// thread_ is declared last in the class, so the thread starts only after the write function,
// mutex, queue and flags that Run reads are constructed.
BackgroundWriter::BackgroundWriter(WriteFunction write)
    : write_(write ? std::move(write) : WriteFunction(WriteFileAtomically)), thread_([this] { Run(); }) {}

BackgroundWriter::~BackgroundWriter() {
    {
        std::lock_guard lock(mutex_);
        // The flag is set under the lock so Run cannot test its wait condition and miss the
        // change. Run keeps taking tasks while any remain, so join returns only after the queue
        // has drained.
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void BackgroundWriter::Enqueue(Task task) {
    {
        std::lock_guard lock(mutex_);
        // A task for a path that is already queued replaces the waiting task in place and keeps
        // that task's position. The task being done now is no longer in pending_, so a new task
        // for its path is queued behind it instead.
        const auto same = std::find_if(pending_.begin(), pending_.end(),
                                       [&](const Task& waiting) { return waiting.path == task.path; });
        if (same != pending_.end())
            *same = std::move(task);
        else
            pending_.push_back(std::move(task));
    }
    // notify_all is used because both the writer thread and any Flush callers wait on the same
    // condition variable.
    changed_.notify_all();
}

void BackgroundWriter::Write(const std::string& path, Job job) { Enqueue({path, std::move(job)}); }

// An empty job is how Run tells a removal from a write.
void BackgroundWriter::Remove(const std::string& path) { Enqueue({path, {}}); }

void BackgroundWriter::Flush() {
    std::unique_lock lock(mutex_);
    // busy_ is checked too, because a task popped from pending_ is still in progress until Run
    // clears busy_ after it finishes.
    changed_.wait(lock, [this] { return pending_.empty() && !busy_; });
}

std::vector<std::string> BackgroundWriter::TakeReports() {
    std::lock_guard lock(mutex_);
    return std::exchange(reports_, {});
}

bool BackgroundWriter::AllWritten() {
    std::lock_guard lock(mutex_);
    return failing_paths_.empty();
}

BackgroundWriter::PathState BackgroundWriter::StateOf(const std::string& path) {
    std::lock_guard lock(mutex_);
    // Waiting covers a queued task and the task being done right now.
    if ((busy_ && busy_path_ == path) ||
        std::any_of(pending_.begin(), pending_.end(), [&](const Task& waiting) { return waiting.path == path; }))
        return PathState::Waiting;
    if (std::find(failing_paths_.begin(), failing_paths_.end(), path) != failing_paths_.end()) return PathState::Failed;
    return PathState::Written;
}

void BackgroundWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
        // This is reached only with stopping_ set and an empty queue, which is what lets the
        // destructor's join finish.
        if (pending_.empty()) return;  // stopping, and everything is done
        Task task = std::move(pending_.front());
        pending_.pop_front();
        busy_ = true;
        busy_path_ = task.path;
        // The lock is released during the job and the write, so Enqueue, Flush and StateOf never
        // wait for the disk.
        lock.unlock();
        std::string failure;
        try {
            if (task.job) {
                write_(task.path, task.job());
            } else if (std::remove(task.path.c_str()) != 0 && errno != ENOENT) {
                const int error = errno;
                failure = Fill(Tr("FileWrite", "Не удалось удалить файл %1 (%2)"), {task.path, std::strerror(error)});
            }
        } catch (const std::exception& error) {
            failure = error.what();
        }
        const std::string path = std::move(task.path);
        task = {};  // the job's data go before the lock is taken again
        lock.lock();
        busy_ = false;
        busy_path_.clear();
        const auto failing = std::find(failing_paths_.begin(), failing_paths_.end(), path);
        // A success clears the path's failing mark. A failure is reported only if the path was not
        // already failing. For example, fail, fail, succeed, fail gives two reports.
        if (failure.empty()) {
            if (failing != failing_paths_.end()) failing_paths_.erase(failing);
        } else if (failing == failing_paths_.end()) {
            failing_paths_.push_back(path);
            reports_.push_back(std::move(failure));
        }
        // This wakes Flush callers once the queue is empty and busy_ is false.
        changed_.notify_all();
    }
}

}  // namespace kestrovin
