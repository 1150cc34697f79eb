#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian package without what it only recommends into a fresh
# minimal Debian system (debootstrap, as root), checks that the font the
# windows are laid out for came along, and uses the package there as an
# ordinary user who is not in group dialout: starts the program under Xvfb
# and checks that a start writes only under the user's own XDG folders
# (nothing in /usr or /etc), that a .kvr file is the program's type and
# xdg-open starts the program with it, that a port the
# user may not open is listed as such and the command line says how to get
# access (and no more so once the user is in dialout), and that after
# `apt-get remove` no per-user desktop entry points at a missing program.
# Slow (it fetches a base system and the Qt libraries); not part of the test
# run. The device is a pseudo-terminal of group dialout, mode 660, that the
# user's settings map to COM5: no real serial line can be driven here.
#   scripts/check-deb-on-fresh-system.sh [FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
root=${1:-build/fresh-system}
[ "$(id -u)" -eq 0 ] || { echo "check-deb: run as root"; exit 2; }
command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -q debootstrap
scripts/package.sh
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
mirror=http://deb.debian.org/debian
[ -x "$root/usr/bin/apt-get" ] || debootstrap --variant=minbase "$suite" "$root" "$mirror"
# With the updates the package's libraries were built against.
cat >"$root/etc/apt/sources.list" <<SOURCES
deb $mirror $suite main
deb $mirror $suite-updates main
deb http://deb.debian.org/debian-security $suite-security main
SOURCES
rm -f "$root"/tmp/kestrovin_*.deb
cp build/kestrovin_*.deb "$root/tmp/"
cp /etc/resolv.conf "$root/etc/" 2>/dev/null || true
cleanup() {
  umount -R "$root/dev" 2>/dev/null || true
  umount "$root/sys" "$root/proc" 2>/dev/null || true
}
trap cleanup EXIT
mountpoint -q "$root/proc" || mount -t proc proc "$root/proc"
mountpoint -q "$root/sys" || mount -t sysfs sysfs "$root/sys"
# The host's devices: the pseudo-terminal the check makes lives there.
mountpoint -q "$root/dev" || mount --rbind /dev "$root/dev"

cat >"$root/tmp/check-as-user.sh" <<'INNER'
set -euo pipefail
user=driver
home=/home/$user
# A failed check is told and the others still run; the end says how many failed.
failures=0
fail() { echo "check-deb: FAILED: $*"; failures=$((failures + 1)); }
die() { echo "check-deb: $*"; exit 1; }
as_user() { su - "$user" -c "$1"; }
# Ends what is left of the user's copies of the program (no procps in a
# minimal system; the host's processes are visible, so only the user's).
stop_program() {
  local process uid
  uid=$(id -u "$user")
  for process in /proc/[0-9]*; do
    [ "$(cat "$process/comm" 2>/dev/null)" = kestrovin ] || continue
    [ "$(awk '/^Uid:/ { print $2 }' "$process/status" 2>/dev/null)" = "$uid" ] || continue
    kill "${process#/proc/}" 2>/dev/null || true
  done
}

export DEBIAN_FRONTEND=noninteractive
apt-get update -q >/dev/null
# A run again in the same folder starts from a system without the package and the user.
apt-get purge -y -q kestrovin >/dev/null 2>&1 || true
apt-get autoremove --purge -y -q >/dev/null 2>&1 || true
# (autoremove keeps a font that is one alternative of another dependency)
apt-get purge -y -q fonts-liberation fonts-liberation2 >/dev/null 2>&1 || true
userdel -r "$user" >/dev/null 2>&1 || true
# Without what it only recommends, the package brings the font its windows
# are laid out for.
apt-get install -y -q --no-install-recommends /tmp/kestrovin_*.deb >/dev/null
compgen -G '/usr/share/fonts/truetype/liberation*/LiberationSans-Regular.ttf' >/dev/null ||
  fail "installed without recommended packages, Liberation Sans is missing"
# What a desktop system has besides: Xvfb to draw on, the MIME and desktop
# entry databases and xdg-utils to open files with; python3 makes the device.
apt-get install -y -q xvfb xauth xdg-utils shared-mime-info desktop-file-utils libfile-mimeinfo-perl \
  python3-minimal >/dev/null
kestrovin-cli --help >/dev/null
useradd -m -s /bin/bash "$user"
! id -nG "$user" | grep -qw dialout || die "the new user is in dialout"

# A record file, made by the simulated port.
as_user "timeout 120 kestrovin-cli record COM50 --frames 2 --out ~/drive.kvr >/dev/null"
[ -s "$home/drive.kvr" ] || die "kestrovin-cli record COM50 wrote no record file"

# What a start writes: only under the user's XDG folders.
find /usr /etc /opt -xdev | sort >/tmp/system-before
find "$home" | sort >/tmp/home-before
rc=0
as_user "timeout 8 xvfb-run -a kestrovin" || rc=$?
[ "$rc" -eq 124 ] || fail "the program ended with $rc instead of running"
find /usr /etc /opt -xdev | sort >/tmp/system-after
diff /tmp/system-before /tmp/system-after || fail "a start as $user changed the system folders (above)"
find "$home" | sort >/tmp/home-after
written=$(comm -13 /tmp/home-before /tmp/home-after)
echo "check-deb: a start wrote:"; echo "${written:-  (nothing)}"
outside=$(grep -v -E "^$home/(\.config|\.local|\.cache)(/|\$)" <<<"$written" || true)
[ -z "$outside" ] || fail "a start wrote outside the XDG folders: $outside"

# A .kvr file is the program's; with no desktop running, xdg-open takes the
# program from the desktop entry and starts it with the file.
type=$(as_user "xdg-mime query filetype ~/drive.kvr" || true)
[ "$type" = application/x-kestrovin-record ] || fail "a .kvr file is of type '$type'"
entry=$(as_user "xdg-mime query default application/x-kestrovin-record" || true)
[ "$entry" = kestrovin.desktop ] || fail "the record type opens with '$entry', not kestrovin.desktop"
cat >/tmp/open-record.sh <<'OPEN'
xdg-open "$HOME/drive.kvr" &
sleep 6
for command in /proc/[0-9]*/cmdline; do tr '\0' ' ' <"$command" 2>/dev/null; echo; done >/tmp/commands
OPEN
rm -f /tmp/commands
as_user "xvfb-run -a sh /tmp/open-record.sh" || true
grep -q -E "^([^ ]*/)?kestrovin $home/drive.kvr" /tmp/commands || fail "xdg-open ~/drive.kvr did not start the program with the file"
stop_program

# A device the user may not open: a pseudo-terminal of group dialout, mode 660,
# mapped to COM5 in the user's settings (the program's and the command line's).
python3 -c 'import os, pty, time
master, slave = pty.openpty()
print(os.ttyname(slave), flush=True)
time.sleep(600)' >/tmp/pty-name &
holder=$!
trap 'kill $holder 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -s /tmp/pty-name ] && break; sleep 0.1; done
device=$(cat /tmp/pty-name)
[ -c "$device" ] || die "no pseudo-terminal made"
chgrp dialout "$device"
chmod 660 "$device"
for ini in kestrovin.ini kestrovin-cli.ini; do
  as_user "mkdir -p ~/.config/kestrovin && printf '[Ports]\nCOM5=%s\n' '$device' >>~/.config/kestrovin/$ini"
done
listed=$(as_user "kestrovin-cli ports" | grep -E "^COM5\b" || true)
echo "check-deb: outside dialout: $listed"
grep -qF "$device" <<<"$listed" || fail "kestrovin-cli ports does not list COM5 with $device"
rc=0
message=$(as_user "timeout 10 kestrovin-cli record COM5 --frames 1 --out /tmp/com5.kvr" 2>&1) || rc=$?
echo "check-deb: record COM5 outside dialout ($rc): $message"
[ "$rc" -ne 0 ] || fail "record COM5 succeeded without access"
grep -q dialout <<<"$message" || fail "record COM5 does not say how to get access (dialout)"

usermod -aG dialout "$user"
member_listed=$(as_user "kestrovin-cli ports" | grep -E "^COM5\b" || true)
echo "check-deb: in dialout: $member_listed"
grep -qF "$device" <<<"$member_listed" || fail "kestrovin-cli ports does not list COM5 with $device"
[ "$member_listed" != "$listed" ] || fail "COM5 is listed the same for a member of dialout"
rc=0
message=$(as_user "timeout 5 kestrovin-cli record COM5 --frames 1 --out /tmp/com5.kvr" 2>&1) || rc=$?
echo "check-deb: record COM5 in dialout ($rc): $message"
! grep -q dialout <<<"$message" || fail "record COM5 still asks for dialout"

# Removed, the package leaves no per-user entry that starts a missing program.
apt-get remove -y -q kestrovin >/dev/null
for entry in "$home"/.local/share/applications/*.desktop; do
  [ -e "$entry" ] || continue
  program=$(sed -n 's/^Exec=//p' "$entry" | head -n 1)
  program=${program%% *}
  program=${program//\"/}
  command -v "$program" >/dev/null || [ -x "$program" ] || fail "$entry starts $program, which no longer exists"
done
entry=$(as_user "xdg-mime query default application/x-kestrovin-record" || true)
[ -z "$entry" ] || [ -e "$home/.local/share/applications/$entry" ] || [ -e "/usr/share/applications/$entry" ] ||
  fail "after removal the record type still opens with $entry, which no longer exists"
[ "$failures" -eq 0 ] || die "$failures checks failed"
INNER
start=$(date +%s)
chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 bash /tmp/check-as-user.sh
echo "check-deb: the package installs and works for an ordinary user ($(($(date +%s) - start)) s in the fresh system)"
