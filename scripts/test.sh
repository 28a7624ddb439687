#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything with warnings as errors under AddressSanitizer and UndefinedBehaviorSanitizer
# and runs the whole test suite.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/deps.sh"
build="$root/build-test"
# Configured every time (it takes a moment), so that a changed CMakeLists.txt always counts.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DQUENDO_WERROR=ON -DQUENDO_SANITIZE=ON -DQUENDO_TEST_HOOKS=ON >/dev/null
cmake --build "$build"
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp
# The expected texts are the Russian interface's, whatever language this machine's user has
# chosen; the tests of another language set their own.
export LANGUAGE=ru
# The real-X tests type through xdotool; on a loaded machine the X server now and then drops a
# typed key, so they alone get a second run before they count as failed.
status=0
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" -LE real_x "$@" || status=$?
ctest --test-dir "$build" --output-on-failure -L real_x --repeat until-pass:2 "$@" || status=$?
exit "$status"
