#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The licence-line check finds the files that lack the line, in each comment syntax, leaves
# build folders and data alone, and its --fix puts the line where the check then accepts it.
set -euo pipefail
check=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
tree=$scratch/tree
want=$scratch/want

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Each file as written, then as --fix must leave it ("|" stands for a line break).
while IFS='|' read -r name before after; do
    mkdir -p "$tree/$(dirname "$name")" "$want/$(dirname "$name")"
    printf '%b' "$before" >"$tree/$name"
    printf '%b' "$after" >"$want/$name"
done <<'CASES'
records/A.h|#pragma once\n|// SPDX-License-Identifier: GPL-3.0-or-later\n#pragma once\n
records/A.cpp|// Why A is.\nint a;\n|// SPDX-License-Identifier: GPL-3.0-or-later\n// Why A is.\nint a;\n
scripts/run.sh|#!/bin/sh\n# Runs.\n|#!/bin/sh\n# SPDX-License-Identifier: GPL-3.0-or-later\n# Runs.\n
.ci/run|#!/bin/sh\ntrue\n|#!/bin/sh\n# SPDX-License-Identifier: GPL-3.0-or-later\ntrue\n
cmake/X.cmake|set(x 1)\n|# SPDX-License-Identifier: GPL-3.0-or-later\nset(x 1)\n
tools/CMakeLists.txt|add_subdirectory(x)\n|# SPDX-License-Identifier: GPL-3.0-or-later\nadd_subdirectory(x)\n
docs/man/man1/q.1.in|.TH Q 1\n|.\\" SPDX-License-Identifier: GPL-3.0-or-later\n.TH Q 1\n
res/m.xml|<?xml version="1.0"?>\n<a/>\n|<?xml version="1.0"?>\n<!-- SPDX-License-Identifier: GPL-3.0-or-later -->\n<a/>\n
res/q.desktop|[Desktop Entry]\n|# SPDX-License-Identifier: GPL-3.0-or-later\n[Desktop Entry]\n
CASES
# Right already, under the other licence the copyright file names; and files that are no source.
printf '<?xml version="1.0"?>\n<!-- SPDX-License-Identifier: CC0-1.0 -->\n<a/>\n' >"$tree/res/meta.xml"
mkdir -p "$tree/build-test/x" "$tree/fuzz/corpus" "$tree/.git"
printf 'int b;\n' >"$tree/build-test/x/B.cpp"
printf 'int g;\n' >"$tree/.git/G.cpp"
printf 'raw bytes\n' >"$tree/fuzz/corpus/one-record"
printf 'text\n' >"$tree/README.md"
# The line misplaced: reported, and left for a person to put right.
printf 'int c;\n// SPDX-License-Identifier: GPL-3.0-or-later\n' >"$tree/records/C.cpp"

lacking=$(cd "$want" && find . -type f | sed 's|^\./||' | sort)
cp "$tree/records/C.cpp" "$want/records/C.cpp"
out=$(python3 "$check" "$tree" 2>&1) && fail "passed a tree that lacks licence lines"
got=$(sed -n 's/: has no licence line$//p' <<<"$out" | sort)
[ "$got" = "$lacking" ] || fail "reported"$'\n'"$got"$'\n'"instead of"$'\n'"$lacking"
grep -qx 'records/C.cpp: names its licence, but not in the first comment' <<<"$out" ||
    fail "the misplaced line was not reported: $out"

python3 "$check" --fix "$tree" >/dev/null 2>&1 && fail "--fix passed with a misplaced line left"
for name in $(cd "$want" && find . -type f); do
    cmp -s "$tree/$name" "$want/$name" || fail "$name after --fix:"$'\n'"$(cat "$tree/$name")"
done
printf 'int c;\n' >"$tree/records/C.cpp"
python3 "$check" --fix "$tree" >/dev/null || fail "--fix left faults"
out=$(python3 "$check" "$tree" 2>&1) || fail "the fixed tree fails: $out"
[ "$(cat "$tree/build-test/x/B.cpp" "$tree/.git/G.cpp")" = $'int b;\nint g;' ] ||
    fail "--fix changed a build folder"
