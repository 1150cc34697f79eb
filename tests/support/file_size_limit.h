// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file size limit for the life of the object: writes past it fail as they
// would on a full disk (the signal the kernel sends for it is ignored).
#include <signal.h>
#include <sys/resource.h>

namespace kestrovin::testing {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &previous_); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
};

}  // namespace kestrovin::testing
