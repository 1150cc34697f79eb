#!/usr/bin/env bash
# Builds the Debian package into build/ and checks it with lintian (errors
# fail; warnings are shown). Run after scripts/setup.sh.
#   scripts/package.sh            -> build/kestrovin_VERSION_ARCH.deb
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build
rm -f build/kestrovin_*.deb
(cd build && cpack -G DEB >/dev/null)
deb=$(ls build/kestrovin_*.deb)
echo "package: $deb"
if command -v lintian >/dev/null; then
  report=$(lintian --allow-root "$deb" 2>&1 || true)
  [ -z "$report" ] || echo "$report"
  if grep -q '^E:' <<<"$report"; then
    echo "package: lintian reports errors"
    exit 1
  fi
else
  echo "package: lintian missing, package not checked"
fi
