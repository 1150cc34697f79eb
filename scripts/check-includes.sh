#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the include structure of src/:
#  - no window includes another window's header (windows are wired by the
#    program object, which hands each window the pieces it uses);
#  - nothing below shell/ includes a header of shell/;
#  - no cycle between folders, whichever of their files take part in it;
#  - no cycle between the parts of folders either: a folder's Qt files (those
#    including a Qt header) and its plain C++ files count as two parts, since
#    they go into two libraries (files/ holds both), so that a plain file that
#    includes a Qt header of its own folder closes a cycle of the two libraries;
#    shell/ and ui/ are window-library only.
# Exits non-zero and names the offending include otherwise.
set -euo pipefail
cd "$(dirname "$0")/../src"

# Folders whose every file goes into the window library, whatever it includes.
ui_folders=' shell ui '

part_of() {  # folder:qt or folder:core; a source file goes with its header
  local folder=${1%%/*} header=${1%.*}.h
  if [[ $ui_folders == *" $folder "* ]] || grep -q '^#include <Q' "$1" || { [ -f "$header" ] && grep -q '^#include <Q' "$header"; }; then
    echo "$folder:qt"
  else
    echo "$folder:core"
  fi
}

failed=0
windows=$(grep -l -E '^class TForm[0-9]+ ' --include='*.h' -r . | sed 's#^\./##')
edges=$(mktemp)
folder_edges=$(mktemp)
trap 'rm -f "$edges" "$folder_edges"' EXIT
while IFS= read -r file; do
  from=$(part_of "$file")
  stem=${file%.*}
  is_window=0
  grep -q -E '^class TForm[0-9]+ |^TForm[0-9]+::' "$file" && is_window=1
  while IFS= read -r header; do
    [ -f "$header" ] || continue  # generated headers
    if [ "$is_window" = 1 ] && [ "${header%.*}" != "$stem" ] && grep -qx "$header" <<<"$windows"; then
      echo "check-includes: $file includes the window header $header"
      failed=1
    fi
    if [[ $header == shell/* && $file != shell/* ]]; then
      echo "check-includes: $file (below shell/) includes $header"
      failed=1
    fi
    to=$(part_of "$header")
    [ "$from" != "$to" ] && echo "$from $to" >>"$edges"
    [ "${from%%:*}" != "${to%%:*}" ] && echo "${from%%:*} ${to%%:*}" >>"$folder_edges"
  done < <(sed -n 's/^#include "\([a-z_]*\/[^"]*\)".*/\1/p' "$file")
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's#^\./##' | sort)

# Names the folders (or parts) of a cycle in the edges of file $1.
cycle() {
  if ! sort -u "$1" | tsort >/dev/null 2>"$1.loop"; then
    echo "check-includes: $2 include each other:"
    grep -v 'input contains a loop' "$1.loop" | sed 's/^tsort: /  /'
    failed=1
  fi
  rm -f "$1.loop"
}
cycle "$folder_edges" folders
cycle "$edges" "parts of folders"
exit "$failed"
