#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file names its licence in an SPDX-License-Identifier line among
# its first lines: the program is GPL-3.0-or-later, the plug-in header and the
# example plug-in are MIT. Lists the files without one (or with the other
# licence) and fails; with --add, adds the line to the files without one.
#   scripts/check-licences.sh [--add]
set -euo pipefail
cd "$(dirname "$0")/.."

add=0
case "${1:-}" in
  "") ;;
  --add) add=1 ;;
  *) echo "usage: scripts/check-licences.sh [--add]" >&2; exit 2 ;;
esac

# C and C++ sources, CMake files and shell scripts; never a build folder.
sources() {
  find . \( -type d \( -name 'build*' -o -name .git \) -prune \) -o -type f \
    \( -name '*.cpp' -o -name '*.h' -o -name '*.c' -o -name '*.h.in' -o -name '*.cmake' \
       -o -name CMakeLists.txt -o -name '*.sh' -o -path ./.ci/run \) -print | sed 's|^\./||' | sort
}

licence_of() {
  case "$1" in
    src/plugins/kestrovin_plugin.h | examples/*) echo MIT ;;
    *) echo GPL-3.0-or-later ;;
  esac
}

# The line in the file's own comment syntax: plain C keeps to /* */.
line_for() {
  local id="SPDX-License-Identifier: $2"
  case "$1" in
    *.c | src/plugins/kestrovin_plugin.h) echo "/* $id */" ;;
    *.cpp | *.h | *.h.in) echo "// $id" ;;
    *) echo "# $id" ;;
  esac
}

# Adds the line at the top, or right after a "#!" line.
add_line() {
  local file=$1 line=$2 tmp
  tmp=$(mktemp "$file.XXXXXX")
  awk -v line="$line" 'NR == 1 && /^#!/ { print; print line; next }
                       NR == 1 { print line } { print }
                       END { if (NR == 0) print line }' "$file" >"$tmp"
  # A new file under the old name: a running script (this one too) keeps
  # reading the old one.
  chmod --reference="$file" "$tmp"
  mv "$tmp" "$file"
}

failed=0
while IFS= read -r file; do
  want=$(licence_of "$file")
  found=$(head -n 5 "$file" | grep -o 'SPDX-License-Identifier: *[^ */]*' | head -n 1 | sed 's/.*: *//' || true)
  if [ -z "$found" ]; then
    if ((add)); then
      add_line "$file" "$(line_for "$file" "$want")"
      echo "licences: $file: added $want"
    else
      echo "licences: $file: no SPDX-License-Identifier line (scripts/check-licences.sh --add adds it)"
      failed=1
    fi
  elif [ "$found" != "$want" ]; then
    echo "licences: $file: names $found, should be $want"
    failed=1
  fi
done < <(sources)
exit "$failed"
