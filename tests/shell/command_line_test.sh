#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# kestrovin --help, -h and --version answer on stdout and end with 0 without a
# display and without writing anything; an unknown option ends with 2 and a
# message on stderr.
# Usage: command_line_test.sh PROGRAM
set -u
program=${1:?program}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME XDG_RUNTIME_DIR
export HOME="$home" LANG=C.UTF-8 LC_ALL= LC_MESSAGES=
folder=$(dirname "$(readlink -f "$program")")  # where a program outside the system folders keeps its settings
status=0
fail() { echo "FAIL: $*"; status=1; }

# Each row: arguments | exit code | text stdout must hold | text stderr must hold
while IFS='|' read -r args code out_text err_text; do
  out_text=${out_text//@FOLDER@/$folder}
  # shellcheck disable=SC2086
  timeout 20 "$program" $args >"$home/out" 2>"$home/err" </dev/null
  got=$?
  [ "$got" = "$code" ] || fail "kestrovin $args: exit $got, not $code; stderr: $(cat "$home/err")"
  [ -z "$out_text" ] || grep -qF -- "$out_text" "$home/out" || fail "kestrovin $args: stdout lacks '$out_text': $(cat "$home/out")"
  [ -z "$err_text" ] || grep -qF -- "$err_text" "$home/err" || fail "kestrovin $args: stderr lacks '$err_text'"
  [ -n "$err_text" ] || [ ! -s "$home/err" ] || fail "kestrovin $args: stderr not empty: $(cat "$home/err")"
  [ -z "$err_text" ] || [ ! -s "$home/out" ] || fail "kestrovin $args: stdout not empty"
done <<'ROWS'
--help|0|--version|
-h|0|@FOLDER@/kestrovin.ini|
x.kvr --help|0|-h, --help|
--version|0|kestrovin 0.|
--bogus|2||--bogus
-style fusion --frobnicate x.kvr|2||--frobnicate
ROWS

left=$(cd "$home" && find . -mindepth 1 ! -name out ! -name err)
[ -z "$left" ] || fail "the answers wrote into the home folder: $left"
exit "$status"
