#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Esc meant for the open port list closes only the list, with a real window
# manager: under Xvfb and openbox the list is a popup that grabs the keyboard,
# which the offscreen platform of the tests does not have. The port list is
# opened with a click on its arrow, Esc is typed as a real key, and 3 s later
# the program must still run. Then Esc in the main window must still end it.
# Usage: scripts/check-keys-under-wm.sh BUILD_DIR [ROUNDS] [DISPLAY_NUMBER]
# (exit 77: skipped)
set -u
build=$(cd "${1:?build folder}" && pwd)
rounds=${2:-5}
display=:${3:-81}
program="$build/bin/kestrovin"

for tool in Xvfb openbox xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done

home=$(mktemp -d)
xvfb= wm= pid=
stop() { [ -n "$1" ] && kill "$1" 2>/dev/null && wait "$1" 2>/dev/null; }
finish() {
  stop "$pid"
  stop "$wm"
  stop "$xvfb"
  rm -rf "$home"
}
trap finish EXIT

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$home/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY="$display"
for _ in $(seq 1 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.2; done
openbox >"$home/openbox.log" 2>&1 &
wm=$!
sleep 1

export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_STATE_HOME="$home/state" XDG_DATA_HOME="$home/data"
export XDG_RUNTIME_DIR="$home/run" KESTROVIN_PORT=COM50 QT_QPA_PLATFORM=xcb
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

# The main window: the one whose title is the program's, of the program's pid.
main_window() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    [ "$(xdotool getwindowname "$id" 2>/dev/null)" = Kestrovin ] && { echo "$id"; return 0; }
  done
  return 1
}

start() {
  (cd "$home" && exec "$program") >>"$home/program.log" 2>&1 &
  pid=$!
  window=
  for _ in $(seq 1 100); do
    window=$(main_window) && break
    sleep 0.2
  done
  [ -n "$window" ] || return 1
  sleep 1  # past the deferred start: Esc may now close the window
  xdotool windowactivate --sync "$window" 2>/dev/null
  return 0
}

passed=0
for round in $(seq 1 "$rounds"); do
  if ! start; then
    echo "round $round: FAIL: the main window did not appear"
    continue
  fi
  # The port list's arrow: the right end of the port field, below the menu bar.
  xdotool mousemove --window "$window" 62 29 click 1
  sleep 1
  before=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)
  if [ "$before" -lt 2 ]; then
    echo "round $round: FAIL: the click did not open the port list"
    stop "$pid"; pid=
    continue
  fi
  xdotool key Escape
  sleep 3
  if kill -0 "$pid" 2>/dev/null; then
    after=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)
    echo "round $round: the program still runs (windows shown: $before with the list open, $after after Esc)"
    passed=$((passed + 1))
  else
    echo "round $round: FAIL: Esc for the open port list ended the program"
  fi
  # With no list open, Esc ends the program as before.
  xdotool windowactivate --sync "$window" 2>/dev/null
  xdotool key Escape
  for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
  if kill -0 "$pid" 2>/dev/null; then
    echo "round $round: note: Esc in the main window did not end the program"
    stop "$pid"
  fi
  wait "$pid" 2>/dev/null
  pid=
done

echo "$passed of $rounds: the program survived Esc in the open port list"
[ "$passed" -eq "$rounds" ] || { echo "--- program output"; cat "$home/program.log"; exit 1; }
