#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up, builds and runs every test: a short fuzzing run of each fuzz target
# (clang, libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer), the
# core tests under those two sanitizers, the threaded tests under
# ThreadSanitizer, then the whole suite (core tests and window tests on the
# offscreen platform), and last the threaded and window tests once more while
# stress-ng keeps both cores busy. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

echo "test: include structure"
scripts/check-includes.sh

echo "test: licence lines"
scripts/check-licences.sh

echo "test: fuzzing every reader for ${KESTROVIN_FUZZ_SECONDS:-60} s each"
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTROVIN_FUZZ=ON \
  -DKESTROVIN_BUILD_UI=OFF -DKESTROVIN_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz --target record_file_fuzz record_round_trip_fuzz raw_frames_fuzz
# Three quarters of the time on the small seeds, where the fuzzer runs fast,
# then a quarter with the inputs of a few megabytes as well.
seeds=$(mktemp -d)
fuzz/make-large-inputs.sh "$seeds/large/record" "$seeds/large/raw_frames"
seconds=${KESTROVIN_FUZZ_SECONDS:-60}
for target in record_file_fuzz:record record_round_trip_fuzz:record raw_frames_fuzz:raw_frames; do
  name=${target%%:*}
  kind=${target#*:}
  corpus=$(mktemp -d)
  cp fuzz/corpus/"$kind"/* "$corpus"/
  for phase in "$((seconds * 3 / 4)) 0" "$((seconds - seconds * 3 / 4)) 4200000"; do
    set -- $phase
    extra=()
    if [ "$2" != 0 ]; then extra=(-max_len="$2" "$seeds/large/$kind"); fi
    if ! build-fuzz/fuzz/"$name" -max_total_time="$1" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
        "$corpus" "${extra[@]}" >build-fuzz/"$name".log 2>&1; then
      tail -n 60 build-fuzz/"$name".log
      echo "test: the fuzzer $name found a fault (see above)"
      exit 1
    fi
    echo "test: $name ($1 s): $(grep -E '^stat::number_of_executed_units' build-fuzz/"$name".log || true)"
  done
  rm -rf "$corpus"
done
rm -rf "$seeds"

echo "test: core tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTROVIN_SANITIZE=address,undefined \
  -DKESTROVIN_BUILD_UI=OFF -DKESTROVIN_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan
ctest --test-dir build-asan --output-on-failure --timeout 600

echo "test: capture, platform, command-line, setup check and plug-in tests under ThreadSanitizer"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTROVIN_SANITIZE=thread \
  -DKESTROVIN_BUILD_UI=OFF -DKESTROVIN_BUILD_BENCH=OFF >/dev/null
cmake --build build-tsan --target capture_test platform_test cli_test checks_test plugins_test
ctest --test-dir build-tsan --output-on-failure --timeout 600 -R '^(capture|platform|cli|checks|plugins)_test$'

echo "test: the whole suite"
ctest --test-dir build --output-on-failure --timeout 600

echo "test: threaded and window tests again while stress-ng loads two cores"
stress_pid=""
stop_stress() {
  if [ -n "$stress_pid" ]; then
    kill -TERM -- -"$stress_pid" 2>/dev/null || true
    wait "$stress_pid" 2>/dev/null || true
    stress_pid=""
  fi
}
trap stop_stress EXIT
trap 'stop_stress; exit 130' INT TERM
# Its own process group, so that the workers go with it; the time limit is a
# last guard should this script be killed outright.
setsid stress-ng --cpu 2 --timeout 3600s --quiet >build/stress-ng.log 2>&1 &
stress_pid=$!
ctest --test-dir build --output-on-failure --timeout 600 \
  -R '^(capture|platform|cli|checks|program|main_window|reading|files_window|settings_dialog|checks_window|plugin_menu)_test$'
stop_stress
