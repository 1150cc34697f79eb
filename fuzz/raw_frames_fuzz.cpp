// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the raw-frame table reader survives any bytes, and every
// table it takes is written and read again to the same frames.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "capture/raw_frames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<kestrovin::FrameBytes> frames;
    try {
        frames = kestrovin::ParseRawFrames(text);
    } catch (const kestrovin::RawFramesError& error) {
        if (error.line() < 1) std::abort();
        return 0;
    }
    if (frames.empty() || kestrovin::ParseRawFrames(kestrovin::FormatRawFrames(frames)) != frames) std::abort();
    return 0;
}
