#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the seed corpus of the client file fuzzer into fuzz/corpus: a few small client files,
# sound and damaged, built byte by byte.
set -eu
export LC_ALL=C
cd "$(dirname "$0")"
mkdir -p corpus

le32() { # a signed 32-bit number, little-endian
    local v=$(($1 & 0xFFFFFFFF)) i
    for i in 0 8 16 24; do
        printf "\\x$(printf %02x $(((v >> i) & 0xFF)))"
    done
}
field() { # text, then zero bytes up to the width
    printf '%s' "$1"
    head -c $(($2 - ${#1})) /dev/zero
}
record() { # number, full name, postal details, account, contract date
    le32 "$1"
    field "$2" 100
    field "$3" 32
    le32 "$4"
    le32 "$5"
}

ivanov=$(printf '\xc8\xe2\xe0\xed\xee\xe2 \xc8.\xc8.')
lenina=$(printf '\xf3\xeb. \xcb\xe5\xed\xe8\xed\xe0 5')

: >corpus/empty
le32 0 >corpus/zero-count
printf '\x01\x00' >corpus/short-count
le32 -1 >corpus/negative-count
le32 2147483647 >corpus/huge-count
le32 2147483647 >>corpus/huge-count
{ le32 1; record 12 "N. N." "Street 5" 100 99; } >corpus/one-record
{ le32 2; record -2147483648 "$ivanov" "$lenina" -1 2147483647; record 7 "" "" 0 0; } \
    >corpus/two-records
{ le32 2; record 1 a b 2 3; record 4 c d 5 6 | head -c 100; } >corpus/truncated-record
{ le32 1; record 5 x y 6 7; printf 'trailing bytes'; } >corpus/trailing-bytes
{
    le32 1
    le32 7
    head -c 100 /dev/zero | tr '\0' 'A'
    head -c 32 /dev/zero | tr '\0' 'B'
    le32 8
    le32 9
} >corpus/no-terminators
{ le32 1; le32 3; field "name" 5; printf 'junk after the zero'; head -c 76 /dev/zero;
  field "post" 6; printf '\xff%.0s' {1..26}; le32 4; le32 5; } >corpus/junk-after-zero
