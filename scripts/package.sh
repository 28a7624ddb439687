#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package quendo_VERSION_ARCH.deb (release, with Debian's hardened flags) and
# prints its path. Without an argument it builds afresh in build-package; given a folder, it
# builds there and keeps what is already built (the test suite does so).
# Usage: package.sh [BUILD]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/deps.sh"
build=${1:-}
if [ -z "$build" ]; then
    build="$root/build-package"
    rm -rf "$build"
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DQUENDO_BENCH=OFF >/dev/null
cmake --build "$build" >&2
(cd "$build" && rm -f quendo_*.deb && cpack -G DEB >&2)
ls "$build"/quendo_*.deb
