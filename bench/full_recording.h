// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A full recording for the file benchmarks: 2000 frames of random bytes, a
// sample column and a description.
#include <random>
#include <string>
#include <vector>

#include "files/record_file.h"
#include "record/frame_store.h"

namespace kestrovin {

inline void FillStore(FrameStore& store, RecordingExtras& extras) {
    std::mt19937 random(1);
    for (int k = 1; k <= kStoreCapacity; ++k) {
        StoredFrame& f = store.frame(k);
        for (auto& b : f.analogue) b = static_cast<std::uint8_t>(random() % 256);
        for (auto& b : f.identifier_bits) b = random() % 2;
        for (auto& b : f.flags11) b = random() % 2;
        for (auto& b : f.flags12) b = random() % 2;
        f.time_stamp = 46000.25 + k * 1.34 / 86400;
    }
    store.SetFrameCount(kStoreCapacity);
    extras.samples[0] = std::vector<std::string>(28, "12,500 мс.");
    extras.description = DefaultDescription();
    extras.description.additional = "Запись поездки\nвторая строка";
}

}  // namespace kestrovin
