// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The inversion check thread: a reduced capture thread that shows the raw
// level of the DSR line. The inverted-adapter setting is not applied: the
// check is there to find out whether the cable inverts.
//
// Threads: RunInversionCheck runs on the check's worker; it reads only the
// stop flag and hands every level to the sink, whose implementation passes it
// to the user-interface thread.
#include <atomic>

#include "platform/serial_line.h"

namespace kestrovin {

class InversionCheckSink {
public:
    virtual ~InversionCheckSink() = default;
    // DSR changed; it is now on (digit "1") or off ("0").
    virtual void ShowLevel(bool dsr_on) = 0;
    // The line failed (adapter pulled): the worker has ended.
    virtual void LineLost() = 0;
};

void RunInversionCheck(SerialLine& line, const std::atomic<bool>& stop, InversionCheckSink& sink);

inline const char* LevelDigit(bool dsr_on) { return dsr_on ? "1" : "0"; }

}  // namespace kestrovin
