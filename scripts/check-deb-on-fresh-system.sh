#!/usr/bin/env bash
# Installs the Debian package into a fresh minimal Debian system (debootstrap,
# as root) and starts both programs from their installed paths. Slow (it
# fetches a base system); not part of the test run.
#   scripts/check-deb-on-fresh-system.sh [FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
root=${1:-build/fresh-system}
[ "$(id -u)" -eq 0 ] || { echo "check-deb: run as root"; exit 2; }
command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -q debootstrap
scripts/package.sh
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
[ -x "$root/usr/bin/apt-get" ] || debootstrap --variant=minbase "$suite" "$root" http://deb.debian.org/debian
cp build/kestrovin_*.deb "$root/tmp/"
cp /etc/resolv.conf "$root/etc/" 2>/dev/null || true
mountpoint -q "$root/proc" || mount -t proc proc "$root/proc"
trap 'umount "$root/proc" 2>/dev/null || true' EXIT
chroot "$root" bash -euc '
  apt-get update -q >/dev/null
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q /tmp/kestrovin_*.deb xvfb xauth >/dev/null
  kestrovin-cli --help >/dev/null
  cd /tmp && rc=0 && HOME=/tmp/home timeout 8 xvfb-run -a kestrovin || rc=$?
  [ "$rc" -eq 124 ] || { echo "check-deb: the program ended with $rc"; exit 1; }
'
echo "check-deb: the package installs and both programs start"
