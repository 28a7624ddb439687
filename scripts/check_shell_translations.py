#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Finds the program texts that would show untranslated.

Usage: check_shell_translations.py --lupdate LUPDATE --sources DIR... --ts FILE... [--literals]

Reads the sources under each DIR (.cpp and .h) into a copy of each translation file, as
`lupdate -source-language ru -locations none -no-obsolete` does, so that a text added to the
sources since the file was last updated counts too, and lists every text whose translation is
missing or unfinished, every form after a count included, or whose %1..%9 and %n are not the
source's. With --literals it also lists each
Cyrillic string literal that is no translated text: one that never went through tr(),
QCoreApplication::translate() or QT_TRANSLATE_NOOP(), and is no Russian form of a text with a
count after its marked first form (a PluralText). A literal that is the same in every language
stays on a line whose comment says "not translated". Exits 1 when anything is listed.

To translate a new text: `cmake --build BUILD --target quendo_shell_lupdate` (or the target of
the .ts file's own program), then write the English in the file's <translation> for it and drop
type="unfinished"; a text with a count gets an English form for one and one for more.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

CYRILLIC = re.compile("[\u0400-\u04ff]")
EXEMPT = "not translated"


def sources_under(dirs):
    files = []
    for top in dirs:
        for folder, subdirs, names in os.walk(top):
            subdirs[:] = sorted(d for d in subdirs if d != "translations")
            # Headers first, so that lupdate knows each class before its functions.
            files += [os.path.join(folder, n) for n in sorted(names, key=lambda n: (n.endswith(".cpp"), n))
                      if n.endswith((".cpp", ".h"))]
    return files


def updated_copy(lupdate, ts, files, scratch):
    copy = os.path.join(scratch, os.path.basename(ts))
    shutil.copyfile(ts, copy)
    command = [lupdate, "-source-language", "ru", "-locations", "none", "-no-obsolete", "-silent"]
    listing = os.path.join(scratch, "sources.lst")
    with open(listing, "w", encoding="utf-8") as out:
        out.write("\n".join(files) + "\n")
    run = subprocess.run(command + ["@" + listing, "-ts", copy], capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f"lupdate failed on {ts}:\n{run.stderr}")
    return copy


PLACEHOLDER = re.compile(r"%([1-9n])")


def unfinished(ts):
    """(context, source, what is wrong) of each message without a whole translation, or with
    other placeholders than its source has, which the program would fill wrong."""
    missing = []
    for context in ET.parse(ts).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source") or ""
            translation = message.find("translation")
            if translation is None or translation.get("type") in ("unfinished", "vanished",
                                                                  "obsolete"):
                missing.append((name, source, "has no translation"))
                continue
            if message.get("numerus") == "yes":
                texts = [f.text or "" for f in translation.iter("numerusform")]
            else:
                texts = [translation.text or ""]
            if not texts or not all(t.strip() for t in texts):
                missing.append((name, source, "has no translation"))
            elif any(set(PLACEHOLDER.findall(t)) != set(PLACEHOLDER.findall(source)) for t in texts):
                missing.append((name, source, "has other placeholders in its translation"))
    return missing


# What comes right before a text that lupdate reads: tr( or QT_TR_NOOP(, or translate( and
# QT_TRANSLATE_NOOP( after their context.
MARKED = re.compile(r'(\b(tr|QT_TR_N?_?NOOP)\s*\(|\b(translate|QT_TRANSLATE_N?_?NOOP)\s*\(\s*"[^"]*"\s*,)\s*$')
# The Russian forms after a marked first form: {QT_TRANSLATE_N_NOOP("C", "…"), "…", "…"}.
LITERAL = r'"(?:[^"\\]|\\.)*"'
PLURAL_FORM = re.compile(r'\bQT_TRANSLATE_N_NOOP\s*\(\s*"[^"]*"\s*,\s*(%s\s*)+\)\s*,\s*((%s\s*)+,\s*)?$'
                         % (LITERAL, LITERAL))


def literals(path):
    """(line, text) of each Cyrillic string literal that is no piece of a marked text, outside
    comments and outside lines whose comment says the text is not translated."""
    text = open(path, encoding="utf-8").read()
    spans, i, line = [], 0, 1
    exempt_lines = {n for n, l in enumerate(text.split("\n"), 1) if "//" in l and EXEMPT in l}
    while i < len(text):
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            i = len(text) if end < 0 else end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = len(text) if end < 0 else end + 2
            line += text.count("\n", i, end)
            i = end
        elif c in "\"'":
            j = i + 1
            while j < len(text) and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            if c == '"':
                spans.append((i, j + 1, line))
            line += text.count("\n", i, j)
            i = j + 1
        else:
            line += c == "\n"
            i += 1
    starts = {end: start for start, end, _ in spans}
    found = []
    for start, end, line in spans:
        value = text[start + 1:end - 1]
        if not CYRILLIC.search(value) or line in exempt_lines:
            continue
        # Back over the literals this one is joined to.
        before = start
        while text[:before].rstrip().endswith('"') and len(text[:before].rstrip()) in starts:
            before = starts[len(text[:before].rstrip())]
        preceding = text[max(0, before - 400):before]
        if not MARKED.search(preceding) and not PLURAL_FORM.search(preceding):
            found.append((line, value))
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lupdate", required=True)
    parser.add_argument("--sources", nargs="+", required=True)
    parser.add_argument("--ts", nargs="+", required=True)
    parser.add_argument("--literals", action="store_true")
    args = parser.parse_args()
    files = sources_under(args.sources)
    problems = []
    with tempfile.TemporaryDirectory() as scratch:
        for ts in args.ts:
            missing = unfinished(updated_copy(args.lupdate, ts, files, scratch))
            problems += [f"{os.path.basename(ts)}: {context}: «{source}» {what}"
                         for context, source, what in missing]
    if args.literals:
        for path in files:
            problems += [f"{path}:{line}: «{value}» is not marked for translation"
                         for line, value in literals(path)]
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
