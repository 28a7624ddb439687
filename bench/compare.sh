#!/usr/bin/env bash
# Times whole processes on generated clients: qdo against GNU sort, SQLite and cp, qdo's peak
# memory, and the growth from a quarter of the clients to all of them. Writes the figures, as
# ratios, to docs/performance.md.
#
#   bash bench/compare.sh [CLIENTS]        (default 1000000)
#
# QUENDO_BENCH_BUILD names the release build folder (default build-bench); RUNS the timed runs of
# each command (default 5).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
count=${1:-1000000}
quarter=$((count / 4))
runs=${RUNS:-5}
build=${QUENDO_BENCH_BUILD:-$root/build-bench}
out_md="$root/docs/performance.md"

# The build's packages, then the comparison tools, which are needed here only.
source "$root/scripts/deps.sh"
quendo_install_missing hyperfine sqlite3 time

[ -f "$build/build.ninja" ] ||
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target qdo qdo-gen >/dev/null
qdo="$build/tools/qdo/qdo"
gen="$build/bench/qdo-gen"
# The desktop program's figures, where the build has the desktop program.
desktop="$build/bench/desktop_bench"
cmake --build "$build" --target desktop_bench >/dev/null 2>&1 || desktop=

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$gen" "$count" "$work/all.qdo" "$work/all.tsv"
"$gen" "$quarter" "$work/quarter.qdo" "$work/quarter.tsv"
file_bytes=$(stat -c %s "$work/all.qdo")

cat >"$work/sqlite.sql" <<EOF
CREATE TABLE clients(number INTEGER, name TEXT, postal TEXT, account INTEGER, date INTEGER);
.mode tabs
.import $work/all.tsv clients
.output $work/sqlite.out
SELECT * FROM clients ORDER BY name COLLATE NOCASE, rowid;
EOF

# The CSV the default export writes, for the import; the clients as Windows-1251 text for iconv.
"$qdo" export "$work/all.qdo" "$work/all.csv"
iconv -f utf-8 -t cp1251 "$work/all.tsv" >"$work/all-cp1251.tsv"
cat >"$work/sqlite-import.sql" <<EOF
CREATE TABLE clients(number INTEGER, name TEXT, postal TEXT, account INTEGER, date INTEGER);
.mode csv
.separator ;
.import $work/all.csv clients
EOF

# Each measurement: a name and a command; hyperfine's median, in seconds, lands in $work/NAME.
measure() {
    local name=$1 command=$2
    hyperfine --style basic --warmup 1 --runs "$runs" --command-name "$name" \
        --export-csv "$work/$name.csv" "$command" >&2
    awk -F, 'NR == 2 { print $4 }' "$work/$name.csv" >"$work/$name"
}
median() { cat "$work/$1"; }

tab=$'\t'
measure qdo_sort_name "'$qdo' sort '$work/all.qdo' 1 -o '$work/out.qdo'"
measure gnu_sort_one "LC_ALL=C sort --parallel=1 -s -t '$tab' -k2,2f '$work/all.tsv' -o '$work/out.tsv'"
measure gnu_sort "LC_ALL=C sort -s -t '$tab' -k2,2f '$work/all.tsv' -o '$work/out.tsv'"
measure sqlite "sqlite3 :memory: < '$work/sqlite.sql'"
measure cp "cp '$work/all.qdo' '$work/copy.qdo'"
measure cp_sync "cp '$work/all.qdo' '$work/copy.qdo' && sync '$work/copy.qdo'"
measure qdo_sort_number "'$qdo' sort '$work/all.qdo' 0 -o '$work/out.qdo'"
measure qdo_list "'$qdo' list '$work/all.qdo' >/dev/null"
measure qdo_import "rm -f '$work/imported.qdo' && '$qdo' import '$work/imported.qdo' '$work/all.csv' 2>/dev/null"
measure sqlite_import "rm -f '$work/imported.db' && sqlite3 '$work/imported.db' < '$work/sqlite-import.sql'"
measure qdo_export "'$qdo' export '$work/all.qdo' '$work/exported.csv'"
measure iconv "iconv -f cp1251 -t utf-8 '$work/all-cp1251.tsv' >'$work/iconv.out'"
measure quarter_sort_name "'$qdo' sort '$work/quarter.qdo' 1 -o '$work/out.qdo'"
measure quarter_sort_number "'$qdo' sort '$work/quarter.qdo' 0 -o '$work/out.qdo'"
measure quarter_list "'$qdo' list '$work/quarter.qdo' >/dev/null"

# GNU time's maximum resident size, in kilobytes; the middle of three runs.
peak_kb() {
    for _ in 1 2 3; do
        /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1
    done | sort -n | sed -n 2p
}
peak_name=$(peak_kb "$qdo" sort "$work/all.qdo" 1 -o "$work/out.qdo")
peak_number=$(peak_kb "$qdo" sort "$work/all.qdo" 0 -o "$work/out.qdo")
peak_import() {
    for _ in 1 2 3; do
        rm -f "$work/imported.qdo"
        /usr/bin/time -f %M "$qdo" import "$work/imported.qdo" "$work/all.csv" 2>&1 >/dev/null | tail -1
    done | sort -n | sed -n 2p
}
peak_import_kb=$(peak_import)

# desktop_bench prints "name value" lines; each file is run $runs times and the medians kept.
desktop_figures() {
    local file=$1 tag=$2
    for _ in $(seq "$runs"); do
        "$desktop" "$file" >>"$work/desktop_$tag" 2>>"$work/desktop.log" || {
            cat "$work/desktop.log" >&2
            exit 1
        }
    done
}
desk() {
    awk -v key="$1" '$1 == key { print $2 }' "$work/desktop_$2" | sort -n |
        awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
if [ -n "$desktop" ]; then
    desktop_figures "$work/all.qdo" all
    desktop_figures "$work/quarter.qdo" quarter
fi

ms() { awk -v s="$(median "$1")" 'BEGIN { printf "%.0f", s * 1000 }'; }
ratio() { awk -v a="$(median "$1")" -v b="$(median "$2")" 'BEGIN { printf "%.2f", a / b }'; }
verdict() { awk -v v="$1" -v limit="$2" 'BEGIN { print (v <= limit ? "met" : "**not met**") }'; }
memory_ratio() { awk -v kb="$1" -v bytes="$file_bytes" 'BEGIN { printf "%.2f", kb * 1024 / bytes }'; }

r_gnu_one=$(ratio qdo_sort_name gnu_sort_one)
r_gnu=$(ratio qdo_sort_name gnu_sort)
r_sqlite=$(ratio qdo_sort_name sqlite)
r_cp=$(ratio qdo_sort_number cp)
r_cp_sync=$(ratio qdo_sort_number cp_sync)
m_name=$(memory_ratio "$peak_name")
m_number=$(memory_ratio "$peak_number")
r_import=$(ratio qdo_import sqlite_import)
r_export=$(ratio qdo_export iconv)
m_import=$(memory_ratio "$peak_import_kb")
g_name=$(ratio qdo_sort_name quarter_sort_name)
g_number=$(ratio qdo_sort_number quarter_sort_number)
g_list=$(ratio qdo_list quarter_list)

mkdir -p "$(dirname "$out_md")"
cat >"$out_md" <<EOF
# Performance

One run of \`bench/compare.sh\` on $(date -u +%Y-%m-%d): $count generated clients, a client file of
$file_bytes bytes and the same clients as tab-separated UTF-8 text; $quarter clients for the growth.
Whole processes timed by hyperfine ($runs runs after one warm-up, medians), files in the page cache.

Machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) threads, $(awk '/MemTotal/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo),
Linux $(uname -r), $(df -T "$work" | awk 'NR == 2 { print $2 }') for the files.
Tools: $(hyperfine --version), $(sort --version | head -1), SQLite $(sqlite3 --version | cut -d' ' -f1).

## Against the tools people would use instead

| what | median, ms |
|---|---|
| \`qdo sort FILE 1 -o OUT\` (load, sort by full name, save) | $(ms qdo_sort_name) |
| \`LC_ALL=C sort --parallel=1 -s -t TAB -k2,2f\` on the text, one thread | $(ms gnu_sort_one) |
| \`LC_ALL=C sort -s -t TAB -k2,2f\` on the text, as many threads as it likes | $(ms gnu_sort) |
| \`sqlite3\`: import the text, \`SELECT * ... ORDER BY name COLLATE NOCASE, rowid\` into a file | $(ms sqlite) |
| \`qdo sort FILE 0 -o OUT\` (load, sort by number, save) | $(ms qdo_sort_number) |
| \`cp FILE OUT\` | $(ms cp) |
| \`cp FILE OUT && sync OUT\` (the copy on disk, as every qdo save is) | $(ms cp_sync) |
| \`qdo list FILE\` | $(ms qdo_list) |

| ratio | figure | target | |
|---|---|---|---|
| qdo sort by name / GNU sort, one thread | $r_gnu_one | at most 0.5 | $(verdict "$r_gnu_one" 0.5) |
| qdo sort by name / GNU sort, its own threads | $r_gnu | (for comparison) | |
| qdo sort by name / sqlite3 | $r_sqlite | at most 0.1 | $(verdict "$r_sqlite" 0.1) |
| qdo sort by number / cp | $r_cp | at most 2.5 | $(verdict "$r_cp" 2.5) |
| qdo sort by number / cp and sync | $r_cp_sync | (for comparison) | |

Every qdo save is flushed to disk before it replaces the old file. Flushing a copy of the file
here (\`cp && sync\` less \`cp\`) takes $(awk -v a="$(median cp_sync)" -v b="$(median cp)" 'BEGIN { printf "%.0f ms, %.2f", (a - b) * 1000, (a - b) / b }') times a plain copy.

## CSV import and export

| what | median, ms |
|---|---|
| \`qdo import NEW.qdo FILE.csv\` (UTF-8 with a mark, ";", a header; read, check, save) | $(ms qdo_import) |
| \`sqlite3 NEW.db\` with \`.import\` of the same CSV | $(ms sqlite_import) |
| \`qdo export FILE OUT.csv\` (UTF-8 with a mark, ";", a header, saved atomically) | $(ms qdo_export) |
| \`iconv -f cp1251 -t utf-8\` of the same clients as tab-separated text | $(ms iconv) |

| ratio | figure | target | |
|---|---|---|---|
| qdo import / sqlite3 .import | $r_import | at most 0.5 | $(verdict "$r_import" 0.5) |
| qdo export / iconv | $r_export | at most 1.0 | $(verdict "$r_export" 1.0) |

## Peak memory (GNU time, maximum resident size)

| what | KiB | / file size | target | |
|---|---|---|---|---|
| \`qdo sort FILE 1 -o OUT\` | $peak_name | $m_name | at most 2 | $(verdict "$m_name" 2) |
| \`qdo sort FILE 0 -o OUT\` | $peak_number | $m_number | at most 2 | $(verdict "$m_number" 2) |
| \`qdo import NEW.qdo FILE.csv\` (against the file it makes) | $peak_import_kb | $m_import | at most 2.5 | $(verdict "$m_import" 2.5) |

## Growth from $quarter to $count clients

| what | $quarter, ms | $count, ms | growth | target | |
|---|---|---|---|---|---|
| \`qdo sort FILE 1 -o OUT\` | $(ms quarter_sort_name) | $(ms qdo_sort_name) | $g_name | at most 4.5 | $(verdict "$g_name" 4.5) |
| \`qdo sort FILE 0 -o OUT\` | $(ms quarter_sort_number) | $(ms qdo_sort_number) | $g_number | at most 4.5 | $(verdict "$g_number" 4.5) |
| \`qdo list FILE\` | $(ms quarter_list) | $(ms qdo_list) | $g_list | at most 4.5 | $(verdict "$g_list" 4.5) |

EOF

if [ -n "$desktop" ]; then
    d_row() { # name, what, target in ms
        local all quarter growth
        all=$(desk "$1" all)
        quarter=$(desk "$1" quarter)
        growth=$(awk -v a="$all" -v q="$quarter" 'BEGIN { printf "%.2f", a / q }')
        echo "| $2 | $all | at most $3 | $(verdict "$all" "$3") | $quarter | $growth | $(verdict "$growth" 4.5) |"
    }
    d_peak=$(desk peak_after_open_kib all)
    d_memory=$(memory_ratio "$d_peak")
    cat >>"$out_md" <<EOF
## The desktop program

\`desktop_bench\` ($runs runs, medians) drives the program itself on Qt's offscreen platform: it
opens the file through the document, clicks the name heading, scrolls a page at a time, and adds,
finds and deletes a client through the client commands, each until the view has painted the
result; then it exports every client to CSV, imports that file until the preview is painted, and
adds the rows until the list is painted, with the real preview and progress box.

| what | $count, ms | target | | $quarter, ms | growth (at most 4.5) | |
|---|---|---|---|---|---|---|
$(d_row open_until_painted_ms "open the file until the first rows are painted" 1500)
$(d_row name_click_until_painted_ms "click the name heading until the sorted rows are painted" 1000)
$(d_row page_scroll_until_painted_ms "scroll a page until it is painted (one frame at 60 Hz)" 17)
$(d_row add_until_painted_ms "add a client until it is painted" 50)
$(d_row search_until_painted_ms "find a client until the selection is painted" 50)
$(d_row delete_until_painted_ms "delete a client until the list is painted" 50)
$(d_row csv_export_ms "export every client to CSV (UTF-8 with a mark, \";\", a header)" 2000)
$(d_row csv_preview_until_painted_ms "import that CSV until its preview is painted" 1000)
$(d_row csv_import_until_painted_ms "add the previewed rows until the list is painted" 2000)

| peak memory with the file open | KiB | / file size | target | |
|---|---|---|---|---|
| the desktop program | $d_peak | $d_memory | at most 3 | $(verdict "$d_memory" 3) |

EOF
fi

# The client file lock: what taking it costs a command, and forty adds racing on one file of a
# thousand clients against forty times one add.
cmake --build "$build" --target lock_bench >/dev/null
lock_us() {
    "$build/bench/lock_bench" --benchmark_filter="/$1\$" --benchmark_repetitions=5 \
        --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
        awk -F, '$1 ~ /_median/ { printf "%.1f", $3 / 1000 }'
}
"$gen" 1000 "$work/thousand.qdo" "$work/thousand.tsv"
cat >"$work/forty.sh" <<EOF
for i in \$(seq 40); do '$qdo' add '$work/race.qdo' \$i a b 1 2 & done
wait
EOF
hyperfine --style basic --warmup 1 --runs "$runs" --export-csv "$work/adds.csv" \
    --prepare "cp '$work/thousand.qdo' '$work/race.qdo'" \
    --command-name one_add "'$qdo' add '$work/race.qdo' 1 a b 1 2" \
    --command-name forty_adds "bash '$work/forty.sh'" >&2
for name in one_add forty_adds; do
    awk -F, -v name="$name" '$1 == name { print $4 }' "$work/adds.csv" >"$work/$name"
done
forty_limit=$(awk -v one="$(median one_add)" 'BEGIN { printf "%.0f", (40 * one + 1) * 1000 }')
lock_shared=$(lock_us Shared)
lock_exclusive=$(lock_us Exclusive)
cat >>"$out_md" <<EOF
## The client file lock

| what | figure | target | |
|---|---|---|---|
| take and drop the shared lock of a small file, µs (\`lock_bench\`, median of 5) | $lock_shared | at most 1000 | $(verdict "$lock_shared" 1000) |
| take and drop the exclusive lock, µs | $lock_exclusive | at most 1000 | $(verdict "$lock_exclusive" 1000) |
| one \`qdo add\` on 1000 clients, ms | $(ms one_add) | | |
| 40 \`qdo add\` started together on 1000 clients, all landing, ms | $(ms forty_adds) | at most $forty_limit | $(verdict "$(ms forty_adds)" "$forty_limit") |

EOF

cat >>"$out_md" <<EOF
## How to reproduce

    bash bench/compare.sh            # builds qdo, qdo-gen and desktop_bench (release), then
                                     # about two minutes
    bash bench/compare.sh 250000     # another number of clients

The clients come from \`qdo-gen N FILE.qdo FILE.tsv\` (seeded: the same N gives the same files).
EOF
echo "Wrote $out_md" >&2
