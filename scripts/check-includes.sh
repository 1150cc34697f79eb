#!/usr/bin/env bash
# Checks the include structure of src/:
#  - no window includes another window's header (windows are wired by the
#    program object, which hands each window the pieces it uses);
#  - nothing below shell/ includes a header of shell/;
#  - no cycle between folders. A folder's Qt files (those including a Qt
#    header) and its plain C++ files count as two parts, since they go into two
#    libraries (files/ holds both); shell/ and ui/ are window-library only.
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

# Known and not yet untied: the simulator's synthetic drive (capture/) finds
# coolant bytes through the conversions (params/), which take capture's frame type.
allowed='capture:core params:core'

failed=0
windows=$(grep -l -E '^class TForm[0-9]+ ' --include='*.h' -r . | sed 's#^\./##')
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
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
    [ "$from" != "$to" ] && ! grep -qx "$from $to" <<<"$allowed" && echo "$from $to" >>"$edges"
  done < <(sed -n 's/^#include "\([a-z_]*\/[^"]*\)".*/\1/p' "$file")
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's#^\./##' | sort)

if ! sort -u "$edges" | tsort >/dev/null 2>"$edges.loop"; then
  echo "check-includes: folders include each other:"
  grep -v 'input contains a loop' "$edges.loop" | sed 's/^tsort: /  /'
  failed=1
fi
rm -f "$edges.loop"
exit "$failed"
