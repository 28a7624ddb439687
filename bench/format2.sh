#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The second file format against the first, in one run: loading, opening in the program, the
# name heading, qdo's sorts and peak memory, on qdo-gen's realistic format-2 clients. Prints a
# Markdown section; bench/compare.sh adds it to docs/performance.md.
#
#   bash bench/format2.sh BUILD CLIENTS WORK
#
# BUILD is a release build folder with qdo, qdo-gen and (optionally) desktop_bench built; WORK a
# scratch folder, where WORK/all.qdo, when there, is the format-1 file of CLIENTS clients.
# RUNS the rounds of each comparison (default 5).
set -euo pipefail
build=$1
count=$2
work=$3
runs=${RUNS:-5}
qdo="$build/tools/qdo/qdo"
gen="$build/bench/qdo-gen"
desktop="$build/bench/desktop_bench"
[ -x "$desktop" ] || desktop=
f1="$work/all.qdo"
f2="$work/format2.qdo"
[ -f "$f1" ] || "$gen" "$count" "$f1" >/dev/null
"$gen" --format 2 "$count" "$f2" "$work/format2.tsv" >/dev/null
size1=$(stat -c %s "$f1")
size2=$(stat -c %s "$f2")
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

# Rounds of commands in turn, every other round in the opposite order, after one that is not
# timed: whatever else the machine does falls on all of them alike. Each command's times, in ms,
# one a line, land in $work/f2_NAME.
#   rounds NAME COMMAND NAME COMMAND ...
rounds() {
    local names=() commands=() order i round start end
    while [ $# -gt 0 ]; do
        names+=("$1")
        commands+=("$2")
        shift 2
    done
    for i in "${!names[@]}"; do
        : >"$work/f2_${names[i]}"
        bash -c "${commands[i]}" >/dev/null 2>&1 || true
    done
    for round in $(seq "$runs"); do
        order=$(seq 0 $((${#names[@]} - 1)))
        [ $((round % 2)) -eq 0 ] && order=$(echo "$order" | tac)
        for i in $order; do
            start=${EPOCHREALTIME//[!0-9]/}
            # qdo find exits 1 when no client has the number, as these are meant to.
            bash -c "${commands[i]}" >/dev/null 2>&1 || [ $? -eq 1 ]
            end=${EPOCHREALTIME//[!0-9]/}
            echo "$(((end - start) / 1000)).$(((end - start) % 1000 / 100))" >>"$work/f2_${names[i]}"
        done
    done
}
mid() { sort -n | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
median() { mid <"$work/f2_$1"; }
# The median of the rounds' ratios of a to b, each scaled by factor (default 1).
ratio() {
    paste "$work/f2_$1" "$work/f2_$2" | awk -v f="${3:-1}" '{ print $1 / $2 * f }' | mid |
        awk '{ printf "%.2f", $1 }'
}
per_byte() { awk -v ms="$(median "$1")" -v b="$2" 'BEGIN { printf "%.2f", ms * 1e6 / b }'; }
verdict() { awk -v v="$1" -v limit="$2" 'BEGIN { print (v <= limit ? "met" : "**not met**") }'; }
# GNU time's maximum resident size, in KiB, the middle of three runs (qdo find exits 1 here).
peak_kb() {
    for _ in 1 2 3; do
        { /usr/bin/time -f %M "$@" 2>&1 >/dev/null || true; } | tail -1
    done | sort -n | sed -n 2p
}
against() { awk -v kb="$1" -v b="$2" 'BEGIN { printf "%.2f", kb * 1024 / b }'; }

tab=$'\t'
rounds load1 "'$qdo' find '$f1' -1" load2 "'$qdo' find '$f2' -1"
rounds sort_name "'$qdo' sort '$f2' 1 -o '$work/f2out.qdo'" \
    gnu_sort "env LC_ALL=C sort -s -t '$tab' -k2,2f '$work/format2.tsv' -o '$work/f2out.tsv'"
rounds sort_account "'$qdo' sort '$f2' 3 -o '$work/f2out.qdo'" \
    cp_sync "cp '$f2' '$work/f2copy.qdo' && sync '$work/f2copy.qdo'" \
    sort_account1 "'$qdo' sort '$f1' 3 -o '$work/f2out.qdo'"
peak_open=$(peak_kb "$qdo" find "$f2" -1)
peak_name=$(peak_kb "$qdo" sort "$f2" 1 -o "$work/f2out.qdo")
peak_account=$(peak_kb "$qdo" sort "$f2" 3 -o "$work/f2out.qdo")
# desktop_bench alternately on either file; its "name value" lines, per file.
desk_value() { awk -v key="$1" '$1 == key { print $2 }' "$work/f2_desk$2" | mid; }
if [ -n "$desktop" ]; then
    : >"$work/f2_desk1"
    : >"$work/f2_desk2"
    for round in $(seq "$runs"); do
        for f in $([ $((round % 2)) -eq 0 ] && echo 2 1 || echo 1 2); do
            file=$f1
            [ "$f" = 2 ] && file=$f2
            "$desktop" "$file" >>"$work/f2_desk$f" 2>>"$work/f2_desk.log" || {
                cat "$work/f2_desk.log" >&2
                exit 1
            }
        done
    done
fi
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

r_load=$(ratio load2 load1 "$(awk -v a="$size1" -v b="$size2" 'BEGIN { print a / b }')")
r_name=$(ratio sort_name gnu_sort)
r_account=$(ratio sort_account cp_sync)
r_account1=$(ratio sort_account1 cp_sync)
cat <<EOF
## The second file format

\`bench/format2.sh\` on \`qdo-gen --format 2 $count\` ($size2 bytes: 20-digit accounts keyed to their
БИК, postal details of 40 to 120 characters, contract dates) beside \`qdo-gen $count\` (format 1,
$size1 bytes), in one run: each comparison $runs rounds after one warm-up, every other round in
the opposite order, medians and the median of the rounds' ratios. Load average (1, 5, 15
minutes) $load_before at the start, $load_after at the end.

| what | format 1 | format 2 | target | |
|---|---|---|---|---|
| \`qdo find FILE -1\` (a load and one scan), ms | $(median load1) | $(median load2) | | |
| the same per byte of file, ns | $(per_byte load1 "$size1") | $(per_byte load2 "$size2") | format 2 no slower per byte (ratio $r_load) | $(verdict "$r_load" 1) |
| peak memory of \`qdo find FILE -1\` (the list open), KiB | | $peak_open | at most 1.5 times the file ($(against "$peak_open" "$size2")) | $(verdict "$(against "$peak_open" "$size2")" 1.5) |
| \`qdo sort FILE 1 -o OUT\`, ms | | $(median sort_name) | | |
| \`LC_ALL=C sort -s -t TAB -k2,2f\` on the same clients, its own threads, ms | | $(median gnu_sort) | | |
| ratio | | $r_name | at most 0.5 | $(verdict "$r_name" 0.5) |
| peak memory of \`qdo sort FILE 1 -o OUT\`, KiB | | $peak_name | ($(against "$peak_name" "$size2") times the file) | |
| \`qdo sort FILE 3 -o OUT\`, ms | $(median sort_account1) | $(median sort_account) | | |
| \`cp\` then \`sync\` of the format-2 copy, ms | | $(median cp_sync) | | |
| ratio | $r_account1 | $r_account | at most 1.5 | $(verdict "$r_account" 1.5) |
| peak memory of \`qdo sort FILE 3 -o OUT\`, KiB | | $peak_account | ($(against "$peak_account" "$size2") times the file) | |
EOF
if [ -n "$desktop" ]; then
    open1=$(desk_value open_until_painted_ms 1)
    open2=$(desk_value open_until_painted_ms 2)
    click2=$(desk_value name_click_until_painted_ms 2)
    peak2=$(desk_value peak_after_open_kib 2)
    r_open=$(awk -v a="$open2" -v b="$open1" -v s1="$size1" -v s2="$size2" \
        'BEGIN { printf "%.2f", (a / s2) / (b / s1) }')
    cat <<EOF
| the program (\`desktop_bench\`, $runs runs of each file in turn): open until painted, ms | $open1 | $open2 | at most 150 | $(verdict "$open2" 150) |
| the same per byte of file, format 2 against format 1 | | $r_open | at most 1 | $(verdict "$r_open" 1) |
| click the name heading until painted, ms | $(desk_value name_click_until_painted_ms 1) | $click2 | at most 150 | $(verdict "$click2" 150) |
| peak memory with the list open, KiB | $(desk_value peak_after_open_kib 1) | $peak2 | at most 1.5 times the file ($(against "$peak2" "$size2")) | $(verdict "$(against "$peak2" "$size2")" 1.5) |
EOF
fi
cat <<EOF

Where the time goes. A format-2 load reads each round of 65536 clients' texts straight into the
table on every thread but one, each part's texts into the end of its run and then moved down
behind the numbers, while the last thread adds the round before to the checksum; each thread
reads the entries it measures, and again those it fills, while one more reads them all in order
for the checksum, so no copy of all the entries is held. The checksum runs over the file in order, so on one thread: 126 MB of it take about
20 ms even on an idle machine, the floor of a load; much of the rest is the kernel's page faults
for the table's memory, which per byte of file is half as much again as format 1's (a format-1
record is two-fifths padding that is never kept). \`qdo sort FILE 0, 3, 4 or 5\` needs no table:
it reads the file whole into huge pages, checks each client as its texts arrive, sorts the
values (an account less the smallest account, in two 32-bit passes where they fit), takes the
checksum on a thread of its own beside the sort and writes the entries and texts in sorted
order, one thread writing a round while another adds the next to the new checksum and the rest
gather the one after. The program holds the table and nothing else of the file: a 32-byte row
entry and the texts with the number's digits per client, about 1.2 times the file, besides its
own 33 MB and the 8 MB or so that Qt's table view keeps for a million rows in either format (a
bare QTableView over a model of a million rows holds that much more than over ten).

EOF
