#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# After the first start of the program for a user with an empty home folder, the
# desktop opens ".kvr" files with the program: xdg-mime names its desktop entry
# for the record type and gives that type to a file named *.kvr.
# Usage: scripts/check-first-start.sh BUILD_DIR   (exit 77: skipped)
set -u
build=$(cd "${1:?build folder}" && pwd)
program="$build/bin/kestrovin"
type=application/x-kestrovin-record

if ! command -v xdg-mime >/dev/null; then
  echo "skipped: xdg-mime is not installed (package xdg-utils)"
  exit 77
fi
if ! command -v mimetype >/dev/null; then
  echo "skipped: xdg-mime needs the mimetype tool to read file types (package libfile-mimeinfo-perl)"
  exit 77
fi

home=$(mktemp -d)
pid=
finish() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$home"
}
trap finish EXIT

export HOME="$home"
unset XDG_DATA_HOME XDG_CONFIG_HOME
export XDG_RUNTIME_DIR="$home/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=offscreen
touch "$home/x.kvr"

(cd "$home" && exec "$program") >"$home/program.log" 2>&1 &
pid=$!

# The association is written while the main window is made; the limit only
# stops a program that never gets there.
default= filetype=
for _ in $(seq 1 120); do
  default=$(xdg-mime query default "$type" 2>/dev/null)
  filetype=$(cd "$home" && xdg-mime query filetype x.kvr 2>/dev/null)
  [ "$default" = kestrovin.desktop ] && [ "$filetype" = "$type" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.5
done

status=0
if [ "$default" != kestrovin.desktop ]; then
  echo "FAIL: xdg-mime query default $type gives '$default', not kestrovin.desktop"
  status=1
fi
if [ "$filetype" != "$type" ]; then
  echo "FAIL: xdg-mime query filetype x.kvr gives '$filetype', not $type"
  status=1
fi
entry="$home/.local/share/applications/kestrovin.desktop"
exec_line=$(grep '^Exec=' "$entry" 2>/dev/null)
case "$exec_line" in
  *"$(readlink -f "$program")"*%f*) ;;
  *) echo "FAIL: the desktop entry does not open %f with the program: '$exec_line'"; status=1 ;;
esac
if [ "$status" -ne 0 ]; then
  echo "--- program output"; cat "$home/program.log"
else
  echo "first start: .kvr opens with kestrovin.desktop"
fi
exit "$status"
