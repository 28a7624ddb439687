#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian package into a clean Debian 12 system, runs both programs there, purges it
# and checks that nothing of it is left; then piuparts does its own install, remove and purge
# in a copy of the same system, with adequate checking the installed package.
# Usage: install-test.sh [DEB]   (without DEB, scripts/package.sh makes one)
# Needs root and Debian's package archive; without them it says so and exits 77 (skipped).
# The clean system is made once with debootstrap and kept in $QUENDO_DEBROOT (by default
# ~/.cache/quendo/bookworm); reruns copy it. $QUENDO_MIRROR names another archive.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mirror=${QUENDO_MIRROR:-http://deb.debian.org/debian}
cache=${QUENDO_DEBROOT:-${XDG_CACHE_HOME:-$HOME/.cache}/quendo/bookworm}

skip() {
    echo "SKIPPED: $*"
    exit 77
}
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

[ "$(id -u)" -eq 0 ] || skip "debootstrap, chroot and piuparts need root"
python3 -c 'import sys, urllib.request; urllib.request.urlopen(sys.argv[1], timeout=20)' \
    "$mirror/dists/bookworm/Release" 2>/dev/null || skip "the archive $mirror cannot be reached"
source "$root/scripts/deps.sh"
quendo_install_missing debootstrap piuparts adequate

deb=${1:-$(bash "$root/scripts/package.sh")}
deb=$(realpath "$deb")
version=$(dpkg-deb -f "$deb" Version)

if [ ! -x "$cache/usr/bin/apt-get" ]; then
    echo "Making a clean Debian 12 system in $cache"
    rm -rf "$cache.new"
    mkdir -p "$(dirname "$cache")"
    debootstrap --variant=minbase bookworm "$cache.new" "$mirror" >"$cache.log" 2>&1 ||
        fail "debootstrap, see $cache.log"
    mv "$cache.new" "$cache"
fi

system=$(mktemp -d "$(dirname "$cache")/install-test.XXXXXX")
cleanup() {
    mountpoint -q "$system/proc" && umount "$system/proc"
    rm -rf "$system"
}
trap cleanup EXIT
cp -a "$cache/." "$system/"
cp /etc/resolv.conf "$system/etc/resolv.conf"
mount -t proc proc "$system/proc"
in_system() {
    chroot "$system" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive "$@"
}

echo "Installing $(basename "$deb") and what it needs"
cp "$deb" "$system/tmp/quendo.deb"
in_system apt-get update -qq
in_system apt-get install -y -qq /tmp/quendo.deb >"$system/tmp/apt.log" 2>&1 ||
    fail "apt-get install: $(tail -20 "$system/tmp/apt.log")"

[ "$(in_system qdo --version)" = "qdo $version" ] || fail "qdo --version"
[ "$(in_system QT_QPA_PLATFORM=offscreen quendo --version)" = "Quendo $version" ] ||
    fail "quendo --version"
client=$'7\tЁлкина Анна Сергеевна\tг. Москва, ул. Ленина, д. 1\t40702810\t20260201'
IFS=$'\t' read -ra fields <<<"$client"
in_system qdo add /tmp/clients.qdo "${fields[@]}" || fail "qdo add"
listed=$(in_system qdo list /tmp/clients.qdo) || fail "qdo list"
[ "$(sed -n 2p <<<"$listed")" = "$client" ] && [ "$(wc -l <<<"$listed")" -eq 2 ] ||
    fail "qdo list printed:"$'\n'"$listed"
# What the dependencies bring: Qt's Russian texts, and the MIME type known through the triggers.
[ -f "$system/usr/share/qt6/translations/qtbase_ru.qm" ] || fail "Qt's Russian texts"
[ -f "$system/usr/share/mime/application/x-quendo.xml" ] || fail "the MIME database lacks .qdo"

files=$(in_system dpkg-query -L quendo)
in_system apt-get purge -y -qq quendo >>"$system/tmp/apt.log" 2>&1 || fail "apt-get purge"
status=$(in_system dpkg-query -W -f='${db:Status-Abbrev}' quendo 2>/dev/null || true)
[ -z "$status" ] || [ "$status" = "un " ] || fail "quendo is still known to dpkg as '$status'"
# Every file of the package is gone; of its folders, those others share may stay.
while read -r path; do
    [ -d "$system$path" ] || [ ! -e "$system$path" ] || fail "$path is left after the purge"
done <<<"$files"
left=$(cd "$system" && find . -xdev \( -path ./proc -o -path ./tmp \) -prune -o \
    \( -iname '*quendo*' -o -name 'qdo*' \) -print)
[ -z "$left" ] || fail "left after the purge:"$'\n'"$left"
echo "PASS: installed, ran, purged, nothing left"

echo "Running piuparts (install, remove, purge) in a copy of $cache"
log=$(dirname "$cache")/piuparts.log
rm -f "$log"
piuparts --existing-chroot="$cache" --mirror="$mirror" --distribution=bookworm \
    --fail-if-inadequate --log-file="$log" "$deb" >/dev/null 2>&1 || fail "piuparts, see $log"
grep -q 'Running adequate version' "$log" || fail "piuparts did not run adequate, see $log"
grep -q 'Inadequate results' "$log" && fail "adequate found faults, see $log"
echo "PASS: piuparts, adequate found nothing (log: $log)"
