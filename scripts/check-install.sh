#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs a build into a temporary prefix and checks the desktop files with
# the desktop's own validators (each skipped with a note where missing).
#   scripts/check-install.sh BUILD_DIR
set -euo pipefail
build=${1:?build folder}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" --strip >/dev/null
for file in bin/kestrovin-cli share/applications/kestrovin.desktop share/mime/packages/kestrovin.xml \
            share/icons/hicolor/scalable/apps/kestrovin.svg share/metainfo/org.kestrovin.Kestrovin.metainfo.xml \
            share/doc/kestrovin/copyright include/kestrovin_plugin.h share/man/man1/kestrovin.1.gz; do
  [ -e "$prefix/$file" ] || { echo "check-install: $file is not installed"; exit 1; }
done
"$prefix/bin/kestrovin-cli" --help >/dev/null
# Without sanitizers the programs are hardened as the package ships them:
# relocations read-only once resolved at start, and stripped of the
# compiler's .comment and the .note section.
if ! grep -q '^KESTROVIN_SANITIZE:STRING=.' "$build/CMakeCache.txt"; then
  elf=$(readelf -d -lW -SW "$prefix/bin/kestrovin-cli")
  grep -q BIND_NOW <<<"$elf" || { echo "check-install: kestrovin-cli is not linked with -z now"; exit 1; }
  grep -q GNU_RELRO <<<"$elf" || { echo "check-install: kestrovin-cli is not linked with -z relro"; exit 1; }
  if grep -qE ' \.(comment|note) ' <<<"$elf"; then
    echo "check-install: the stripped kestrovin-cli keeps a .comment or .note section"; exit 1
  fi
fi
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/kestrovin.desktop"
else
  echo "check-install: desktop-file-validate missing, entry not validated"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/org.kestrovin.Kestrovin.metainfo.xml"
else
  echo "check-install: appstreamcli missing, metainfo not validated"
fi
if command -v update-mime-database >/dev/null; then
  update-mime-database "$prefix/share/mime"
  grep -q 'application/x-kestrovin-record' "$prefix/share/mime/globs2"
fi
echo "check-install: OK"
