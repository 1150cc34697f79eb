#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Collects every text marked for translation (Tr(context, text) and
# KV_TEXT(context, text) in src/) into the English catalogues of
# translations/, one per part of the program, with Qt's lupdate: a new or
# changed text shows up there as unfinished until its English is written; a
# text gone from the code is dropped. The build compiles them all into one
# kestrovin_en.qm. With a folder, writes the catalogues there instead (the
# tests compare).
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=${LUPDATE:-$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)}
out=${1:-translations}
# catalogue: the folders of src/ whose texts it holds
parts=(
  "views:views ui params"
  "files:files plugins"
  "windows:graph checks shell"
  "core:cli capture platform record"
  "report:report"
)
for part in "${parts[@]}"; do
  name=${part%%:*}
  folders=()
  for folder in ${part#*:}; do folders+=("src/$folder"); done
  "$lupdate" -silent -no-obsolete -locations none -source-language ru_RU -target-language en_GB \
    -tr-function-alias translate+=Tr,QT_TRANSLATE_NOOP+=KV_TEXT \
    -extensions cpp,h "${folders[@]}" -ts "$out/kestrovin_en_$name.ts"
done
