#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Finds source files whose first comment does not name their licence in an SPDX line.

Usage: check_spdx.py [--fix] [ROOT]

The line is the file's first line, or its second after a "#!" line or an XML declaration, in the
file's own comment syntax: "// SPDX-License-Identifier: GPL-3.0-or-later" in C++, "# ..." in
shell, Python and CMake, '.\\" ...' in manual pages, "<!-- ... -->" in XML. Exits 1 and lists the
files that lack it; with --fix it adds the line to them instead (a file that names a licence
elsewhere near its top is only reported, for a person to look at). Build folders are skipped.
"""
import os
import re
import sys

LICENCE = "GPL-3.0-or-later"
# The licences the copyright file names; the metadata of the metainfo file is CC0-1.0.
KNOWN = ("GPL-3.0-or-later", "CC0-1.0")
TAG = "SPDX-License-Identifier: "

CPP = ("//", "")
HASH = ("#", "")
ROFF = ('.\\"', "")
XML = ("<!--", " -->")
SUFFIXES = {
    ".cpp": CPP, ".h": CPP, ".hpp": CPP, ".cc": CPP,
    ".sh": HASH, ".bash": HASH, ".py": HASH, ".cmake": HASH, ".supp": HASH, ".desktop": HASH,
    ".xml": XML,
}
MAN_PAGE = re.compile(r"\.[1-9]$")


def comment_style(path):
    name = os.path.basename(path)
    if name.endswith(".in"):
        name = name[:-3]
    if name == "CMakeLists.txt":
        return HASH
    if MAN_PAGE.search(name):
        return ROFF
    style = SUFFIXES.get(os.path.splitext(name)[1])
    if style:
        return style
    with open(path, "rb") as file:
        return HASH if file.read(2) == b"#!" else None


def is_build_folder(path):
    name = os.path.basename(path)
    return name.startswith((".", "build")) and name != ".ci" or os.path.exists(
        os.path.join(path, "CMakeCache.txt"))


def source_files(root):
    for folder, folders, files in os.walk(root):
        folders[:] = sorted(f for f in folders if not is_build_folder(os.path.join(folder, f)))
        for name in sorted(files):
            path = os.path.join(folder, name)
            style = comment_style(path)
            if style:
                yield path, style


def licence_line(style, licence):
    return f"{style[0]} {TAG}{licence}{style[1]}\n"


def place(lines):
    """The index the licence line belongs at: after a #! line or an XML declaration."""
    return 1 if lines and lines[0].startswith(("#!", "<?xml")) else 0


def check(path, style, fix):
    """None when the file is right (or was fixed), else what is wrong."""
    with open(path, encoding="utf-8") as file:
        lines = file.readlines()
    at = place(lines)
    if at < len(lines) and lines[at] in (licence_line(style, known) for known in KNOWN):
        return None
    if any(TAG in line for line in lines[:10]):
        return "names its licence, but not in the first comment"
    if not fix:
        return "has no licence line"
    lines.insert(at, licence_line(style, LICENCE))
    with open(path, "w", encoding="utf-8") as file:
        file.writelines(lines)
    print(f"{path}: licence line added")
    return None


def main(args):
    fix = "--fix" in args
    rest = [a for a in args if a != "--fix"]
    root = rest[0] if rest else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    faults = [(p, fault) for p, style in source_files(root)
              if (fault := check(p, style, fix)) is not None]
    for path, fault in faults:
        print(f"{os.path.relpath(path, root)}: {fault}", file=sys.stderr)
    if faults:
        print(f'Each source file starts with "{TAG}{LICENCE}" in a comment;'
              f" {sys.argv[0]} --fix adds it.", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
