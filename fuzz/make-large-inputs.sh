#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the seed inputs of a few megabytes that are too large to keep in the
# repository: fuzz/make-large-inputs.sh RECORD_FOLDER RAW_FRAMES_FOLDER
set -euo pipefail
record="$1"
raw="$2"
seed="$(dirname "$0")/corpus/record/two-frames.kvr"
mkdir -p "$record" "$raw"
# A record file whose first time line runs on in 4 MB of blanks.
{ head -n 42 "$seed"; printf '12:00:00'; head -c 4000000 /dev/zero | tr '\0' ' '; printf '\r\n'; tail -n +44 "$seed"; } \
  >"$record/time-line-of-blanks.kvr"
# A valid record file whose additional description is one line of 3 MB.
{ head -n -11 "$seed"; printf '0\r\n'; head -c 3000000 /dev/zero | tr '\0' 'x'; printf '\r\n-1\r\n'; tail -n 9 "$seed"; } \
  >"$record/long-description.kvr"
# 3 MB of digits on one line after the frame count.
{ head -n 2 "$seed"; head -c 3000000 /dev/zero | tr '\0' '7'; printf '\r\n'; } >"$record/long-number.kvr"
# A raw-frame table of 80 000 rows, and one with a line of 3 MB.
{ echo 'b1;b2;b3;b4;b5;b6;b7;b8;b9;b10;b11;b12'; awk 'BEGIN { for (i = 0; i < 80000; ++i) print "255;255;255;255;255;255;255;255;255;255;255;255" }'; } \
  >"$raw/many-rows.csv"
{ echo 'b1;b2;b3;b4;b5;b6;b7;b8;b9;b10;b11;b12'; head -c 3000000 /dev/zero | tr '\0' '1'; echo; } >"$raw/long-line.csv"
