#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a text the program shows has no finished English: lupdate collects
# the texts of today's code into copies of the catalogues in translations/,
# which must come out unchanged (no text added, changed or gone) and hold no
# unfinished or empty translation.
set -euo pipefail
cd "$(dirname "$0")/.."
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cp translations/*.ts "$copy"/
scripts/update-translations.sh "$copy"
status=0
for ts in translations/*.ts; do
  fresh="$copy/$(basename "$ts")"
  if ! diff -u "$ts" "$fresh" >&2; then
    echo "check-translations: the texts of the code differ from $ts (run scripts/update-translations.sh and translate)" >&2
    status=1
  fi
  unfinished=$(grep -c -E 'type="unfinished"|<translation></translation>|<translation/>' "$fresh" || true)
  if [ "$unfinished" != 0 ]; then
    grep -B2 -E 'type="unfinished"|<translation></translation>|<translation/>' "$fresh" | grep '<source>' | head -20 >&2
    echo "check-translations: $ts: $unfinished text(s) without English" >&2
    status=1
  fi
done
if ls "$copy"/*.ts | grep -v -F -f <(ls translations/*.ts | xargs -n1 basename) >/dev/null; then
  echo "check-translations: a catalogue is missing from translations/" >&2
  status=1
fi
exit $status
