#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package into build/ and checks it with lintian, pedantic
# and informational tags included: a tag that packaging/lintian-explained.txt
# does not explain fails the script. In a fresh clone it first sets up and
# builds, as scripts/setup.sh does (build/ with a release build).
#   scripts/package.sh            -> build/kestrovin_VERSION_ARCH.deb
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -f build/CMakeCache.txt ]; then
  cmake --build build
else
  scripts/setup.sh
fi
rm -f build/kestrovin_*.deb
(cd build && cpack -G DEB >/dev/null)
deb=$(ls build/kestrovin_*.deb)
echo "package: $deb"

if ! command -v lintian >/dev/null; then
  echo "package: installing lintian"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends lintian >/dev/null
fi
rc=0
report=$(lintian -i -I --pedantic --allow-root "$deb" 2>&1) || rc=$?
if [ "$rc" -gt 1 ]; then
  echo "$report"
  echo "package: lintian failed ($rc)"
  exit 1
fi
# "E: kestrovin: tag-name context" (E, W, I, P, X); N: lines explain them.
tags=$(sed -n -E 's/^[EWIPX]: [^ ]+: ([^ ]+).*/\1/p' <<<"$report" | sort -u)
explained=$(sed -e 's/#.*//' packaging/lintian-explained.txt | awk 'NF { print $1 }' | sort -u)
unexplained=$(comm -23 <(echo "$tags") <(echo "$explained") | sed '/^$/d')
if [ -n "$report" ]; then echo "$report"; fi
if [ -n "$unexplained" ]; then
  echo "package: lintian tags not explained in packaging/lintian-explained.txt:" $unexplained
  exit 1
fi
echo "package: lintian reports nothing unexplained"
