#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds every target, the libFuzzer one included, with clang and warnings as errors in
# build-clang/ (Debug, no sanitizers), so that the code stays clean under both compilers. The
# tests are not run here; scripts/test.sh runs them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/deps.sh"
build="$root/build-clang"
[ -f "$build/build.ninja" ] ||
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_CXX_COMPILER=clang++ -DQUENDO_WERROR=ON -DQUENDO_FUZZ=ON >/dev/null
cmake --build "$build"
