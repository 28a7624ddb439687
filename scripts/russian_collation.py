#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes records/RussianCollationTable.inc: the four-level weights of every Windows-1251
character as Debian 12's glibc 2.36 collates ru_RU.UTF-8.

ru_RU's LC_COLLATE copies iso14651_t1, which copies iso14651_t1_common: the weights come from
that file (package "locales"). A weight is the place of its symbol in the file's order; the
places actually used are renumbered per level from 1, 0 meaning "nothing". The program then
needs no locale at run time. Run it again only when the locale sources change; the tests check
the table against the live locale.

Usage: scripts/russian_collation.py [LOCALES_DIR] > records/RussianCollationTable.inc
"""

import re
import sys

# Letter + MIDDLE DOT: the locale's one contraction that Windows-1251 can spell.
CONTRACTIONS = [(b"l\xb7", "<U006C_00B7>"), (b"L\xb7", "<U004C_00B7>")]


def read_common(path):
    """The place of every ordered symbol, and the weights and section of each element."""
    place, weights, section, names = {}, {}, {}, {}
    current, skipping = None, False
    with open(path, encoding="utf-8") as source:
        for raw in source:
            line, _, comment = raw.partition("%")
            line = line.strip()
            if not line:
                continue
            word = line.split()[0]
            # DIACRIT_BACKWARD is not defined for ru_RU: take the "else" branch.
            if word == "ifdef":
                skipping = True
                continue
            if word in ("else", "endif"):
                skipping = False
                continue
            if skipping:
                continue
            if word == "order_start":
                current = line.split()[1].split(";")[0]
                continue
            if word == "order_end":
                current = None
                continue
            if not line.startswith("<"):
                continue
            match = re.match(r"(<[^>]+>)\s*(.*)$", line)
            symbol, rest = match.group(1), match.group(2)
            if symbol in place:
                sys.exit(f"{symbol} is ordered twice")
            place[symbol] = len(place)
            if rest:
                levels = rest.split(";")
                if len(levels) != 4:
                    sys.exit(f"{symbol}: {len(levels)} levels")
                weights[symbol] = [
                    [] if w == "IGNORE" else re.findall(r"<[^>]+>", w) for w in levels
                ]
                section[symbol] = current
                names[symbol] = comment.strip()
    return place, weights, section, names


def check_copies(locales):
    with open(f"{locales}/ru_RU", encoding="utf-8") as f:
        ru = f.read()
    collate = ru[ru.index("\nLC_COLLATE") : ru.index("\nEND LC_COLLATE")]
    body = [l for l in collate.splitlines()[2:] if l.strip() and not l.startswith("%")]
    if body != ['copy "iso14651_t1"']:
        sys.exit("ru_RU no longer just copies iso14651_t1")


def symbol_of(byte):
    if byte == 0x98:
        return "<U0098>"  # undefined in Windows-1251; the program reads it as U+0098
    return "<U%04X>" % ord(bytes([byte]).decode("cp1251"))


def main():
    locales = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/i18n/locales"
    check_copies(locales)
    place, weights, section, names = read_common(f"{locales}/iso14651_t1_common")
    elements = [symbol_of(b) for b in range(256)] + [s for _, s in CONTRACTIONS]
    for s in elements:
        if s not in weights:
            sys.exit(f"{s} has no weights")
    # The second level runs backward in <SPECIAL>. glibc reverses such a run, and when a
    # forward element follows it, it loses the run's last element but one. The program takes
    # the run forward and drops that element: the same only while every such element has no
    # second-level weight or just <BASE>, and every other element has some, so that no
    # element passed over comes before a run.
    backward = [section[s] == "<SPECIAL>" for s in elements]
    for s, back in zip(elements, backward):
        if back and weights[s][1] not in ([], ["<BASE>"]):
            sys.exit(f"{s}: second level {weights[s][1]} in a backward section")
        if not back and not weights[s][1]:
            sys.exit(f"{s}: no second level in a forward section")
    # The sort's keys read level 1 byte by byte: a contraction must weigh what its parts do.
    for text, s in CONTRACTIONS:
        parts = sum((weights[symbol_of(b)][0] for b in text), [])
        if weights[s][0] != parts:
            sys.exit(f"{s}: level 1 differs from its parts")

    tables = []
    for level in range(4):
        used = sorted({place[w] for s in elements for w in weights[s][level]}, key=int)
        rank = {p: i + 1 for i, p in enumerate(used)}
        width = 1 if level == 3 else 2
        limit = 0xFFFF if level == 3 else 0xFF
        if len(used) > limit:
            sys.exit(f"level {level + 1}: {len(used)} weights")
        rows = []
        for s in elements:
            ws = [rank[place[w]] for w in weights[s][level]]
            if len(ws) > width or (level == 3 and len(ws) != 1):
                sys.exit(f"{s}: {len(ws)} weights at level {level + 1}")
            # Two byte-sized weights packed first in the low byte; level 4 is one 16-bit weight.
            rows.append(ws[0] if level == 3 else sum(w << (8 * i) for i, w in enumerate(ws)))
        tables.append(rows)

    out = sys.stdout
    out.write("// SPDX-License-Identifier: GPL-3.0-or-later\n")
    out.write("// Written by scripts/russian_collation.py from Debian 12's glibc 2.36 locale\n")
    out.write("// sources (ru_RU, iso14651_t1_common); do not edit.\n\n")
    out.write("// Included by RussianCollation.cpp.\n\n")
    out.write("// clang-format off\n")
    out.write("const std::array<RussianWeights, kRussianElementCount> kRussianWeights = {{\n")
    for i, s in enumerate(elements):
        row = ", ".join(str(tables[level][i]) for level in range(4))
        row += ", true" if backward[i] else ", false"
        what = f"0x{i:02X}" if i < 256 else CONTRACTIONS[i - 256][0].decode("cp1251")
        out.write(f"    {{{row}}}, // {what} {names[s]}\n")
    out.write("}};\n")
    out.write("// clang-format on\n")


main()
