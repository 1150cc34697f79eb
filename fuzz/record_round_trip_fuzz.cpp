// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: whatever the record file loader takes must save and load
// again to the same frames, samples, bookmarks and description, unless the
// save refuses a text read as UTF-8 that Windows-1251 cannot hold (the user is
// told which; nothing is written garbled).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "files/record_file.h"
#include "platform/codec_1251.h"

namespace {

void Check(bool holds) {
    if (!holds) std::abort();
}

void RoundTrip(std::string_view bytes) {
    using namespace kestrovin;
    const RecordLoad first = ReadRecordFile(bytes);
    if (first.status != RecordLoad::Status::Loaded) return;
    FrameStore store;
    PutIntoStore(first.recording, store);
    RecordingExtras extras;
    extras.samples = first.recording.samples;
    if (first.recording.bookmarks) extras.bookmarks = *first.recording.bookmarks;
    extras.description = first.recording.description;
    std::string saved;
    try {
        saved = WriteRecordFile(store, extras, LocaleFormat{",", "H:mm:ss"});
    } catch (const CodecError&) {
        return;
    }
    const RecordLoad second = ReadRecordFile(saved);
    Check(second.status == RecordLoad::Status::Loaded);
    Check(second.warning.empty());
    Check(second.recording.frames == first.recording.frames);
    Check(second.recording.samples == first.recording.samples);
    Check(second.recording.bookmarks == extras.bookmarks);
    Check(second.recording.description == first.recording.description);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // As given and behind a valid header, so the fuzzer reaches the body quickly.
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    RoundTrip(bytes);
    std::string with_header = "File for Kestrovin 1.0.0.3\r\n";
    with_header.append(bytes);
    RoundTrip(with_header);
    return 0;
}
