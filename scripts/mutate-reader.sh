#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Disables each guard of the frame reader and zeroes or doubles each of its
# constants in turn, rebuilds the reading tests and runs them, and reports the
# mutations that no test notices. Run by hand (it rebuilds many times); it
# restores the sources when it ends, also on Ctrl-C.
#
#   scripts/mutate-reader.sh [build-dir]     (default: build-mutants)
#
# Output: one line per mutation, "caught" or "SURVIVES", then a summary.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-mutants}
files=(src/capture/frame_fit.h src/capture/frame_fit.cpp src/capture/frame_grid.cpp src/capture/frame_decoder.cpp)
tests='FrameGrid*:FrameReader*:FrameFit*:FrameDecoder*:LineFamily*:Simulator.*'

backup=$(mktemp -d)
for f in "${files[@]}"; do cp "$f" "$backup/$(basename "$f")"; done
restore() { for f in "${files[@]}"; do cp "$backup/$(basename "$f")" "$f"; done; }
trap 'restore; rm -rf "$backup"' EXIT

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTROVIN_BUILD_UI=OFF \
  -DKESTROVIN_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target capture_test >/dev/null
"$build"/tests/capture_test --gtest_filter="$tests" >/dev/null || { echo "the tests fail before any mutation"; exit 1; }

survivors=()
count=0
# try FILE DESCRIPTION PYTHON-REPLACEMENT: applies one mutation (a Python
# expression over the file's text `s`), rebuilds and runs the tests.
try() {
  local file=$1 what=$2 expression=$3
  restore
  if ! python3 - "$file" "$expression" <<'EOF'
import sys
path, expression = sys.argv[1], sys.argv[2]
s = open(path).read()
t = eval(expression)
if t == s:
    sys.exit(1)
open(path, "w").write(t)
EOF
  then
    echo "not applied: $what"
    return
  fi
  count=$((count + 1))
  if ! cmake --build "$build" --target capture_test >/dev/null 2>&1; then
    echo "caught (does not build): $what"
  elif "$build"/tests/capture_test --gtest_filter="$tests" >/dev/null 2>&1; then
    echo "SURVIVES: $what"
    survivors+=("$what")
  else
    echo "caught: $what"
  fi
}

# Every named constant of the reader, zeroed and doubled.
for file in src/capture/frame_fit.h src/capture/frame_fit.cpp src/capture/frame_grid.cpp; do
  while IFS= read -r name; do
    for factor in 0 2; do
      try "$file" "$name x$factor in $(basename "$file")" \
        "__import__('re').sub(r'(constexpr [a-z:_0-9 ]+ $name = )([^;]+);', lambda m: m.group(1) + '($factor) * (' + m.group(2) + ');', s, count=1)"
    done
  done < <(grep -oE 'constexpr [a-z:_0-9 ]+ k[A-Za-z]+ = ' "$file" | grep -oE 'k[A-Za-z]+')
done

# Every guard, switched off.
guard() { try "$1" "$2" "s.replace($3, $4, 1)"; }
guard src/capture/frame_fit.cpp "a late edge needs one boundary within reach" "'holds = fitting == 1;'" "'holds = fitting >= 1;'"
guard src/capture/frame_fit.cpp "cells must rise edge by edge" "'if (cells[k] <= last) holds = false;'" "''"
guard src/capture/frame_fit.cpp "a glitch only where no cell could shrink so far" "'if (list.glitches && '" "'if (false && list.glitches && '"
guard src/capture/frame_fit.cpp "glitches at the list's ends" "'if (k == 0 || last + 1 == n) return false;'" "''"
guard src/capture/frame_fit.cpp "the opening edge is cell 0 and the rise offset bounded" "'bool holds = cells[0] == 0 && std::abs(grid.d) <= kRiseLimitCells * period;'" "'bool holds = true;'"
guard src/capture/frame_fit.cpp "a flat spread is always hard-ended" "'spread.hard_ended = kurtosis < kHardEndedKurtosis;'" "'spread.hard_ended = true;'"
guard src/capture/frame_fit.cpp "no spread is hard-ended" "'spread.hard_ended = kurtosis < kHardEndedKurtosis;'" "'spread.hard_ended = false;'"
guard src/capture/frame_fit.cpp "two readings that disagree make the frame bad" "'if (chosen && chosen->cells != reading.cells) {'" "'if (false) {'"
guard src/capture/frame_fit.cpp "the grid's own error is allowed for" "'const double unsure = kGridErrors'" "'const double unsure = 0 * kGridErrors'"
guard src/capture/frame_fit.cpp "the outlier limit on lines without a sharp end" "'spread.hard_ended ? 0.5 - kMiddleMarginCells : kOutlierCells'" "'0.5 - kMiddleMarginCells'"
guard src/capture/frame_fit.cpp "the closing edge near boundary 163" "'<= kClosingReachCells * period;'" "'<= 1e9;'"
guard src/capture/frame_fit.cpp "too few punctual edges for the own grid" "'const bool own_grid = list.punctual >= kFewestEdges;'" "'const bool own_grid = list.punctual >= 3;'"
guard src/capture/frame_fit.cpp "the own grid bends only where that is significant" "'bent && Better(*plain, *bent, edges)'" "'bent'"
guard src/capture/frame_fit.cpp "the own grid offsets rising edges only where that is significant" "'risen && Better(*plain, *risen, edges)'" "'risen'"
guard src/capture/frame_grid.cpp "a timer step no shorter than the cell" "'if (timer_step_ > OwnPeriod(edge_ms) - kStepRoomMs) {'" "'if (false) {'"
guard src/capture/frame_grid.cpp "whole-millisecond steps are an adapter's" "' || std::abs(*step - std::round(*step)) < kStepToleranceMs)'" "')'"
guard src/capture/frame_grid.cpp "a short step read as jitter" "'if (timer_step_ <= kShortStepCells * OwnPeriod(edge_ms)) {'" "'if (false) {'"
guard src/capture/frame_grid.cpp "changes the driver counted but the thread missed" "'missed_changes_ = list.missed_changes != 0;'" "'missed_changes_ = false;'"
guard src/capture/frame_grid.cpp "two runs of one level in a row in the reader" "'if ((records[k].level != 0) == (records[k - 1].level != 0)) missed_changes_ = true;'" "''"
guard src/capture/frame_decoder.cpp "two runs of one level in a row in the decoder" "'if (level_at(r) == level_at(r - 1)) return DecodeOutcome::Bad;'" "''"

echo
echo "$count mutations, ${#survivors[@]} not noticed by any test:"
for s in "${survivors[@]}"; do echo "  $s"; done
