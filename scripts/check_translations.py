#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that every text the sources mark for translation has a finished translation.

Reads the QT_TRANSLATE_NOOP and QT_TRANSLATE_N_NOOP marks of the given source folders and the
.ts file, and fails (exit 1) on a marked text the .ts file lacks, on an unfinished or empty
translation (an English interface would show it in Russian), on a translation whose %1..%9 or
%n differ from its source's, and on a mark whose context is not its folder's (FOLDER=CONTEXT),
which no translation would ever be looked up under.
"""

import argparse
import os
import re
import sys
import xml.etree.ElementTree as ElementTree

MARK = re.compile(r'\bQT_TRANSLATE_(N_)?NOOP\s*\(\s*"([^"]*)"\s*,\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\)')
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')
ESCAPES = {"n": "\n", "t": "\t", '"': '"', "'": "'", "\\": "\\"}
PLACEHOLDER = re.compile(r"%([1-9n])")
# A string or character literal, kept, or a comment, which lupdate does not read either.
COMMENT = re.compile(r'("(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\')|//[^\n]*|/\*.*?\*/', re.S)


def unescape(literal):
    return re.sub(r"\\(.)", lambda m: ESCAPES.get(m.group(1), m.group(0)), literal)


def marked_texts(folder):
    """(context, text, numerus, where) of each mark in the folder's C++ files."""
    for parent, _, files in os.walk(folder):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(parent, name)
            with open(path, encoding="utf-8") as source:
                text = COMMENT.sub(lambda m: m.group(1) or "\n" * m.group(0).count("\n"),
                                   source.read())
            for match in MARK.finditer(text):
                line = text.count("\n", 0, match.start()) + 1
                value = "".join(unescape(part) for part in LITERAL.findall(match.group(3)))
                yield match.group(2), value, bool(match.group(1)), "%s:%d" % (path, line)


def translations(ts_path):
    """(context, source) -> (finished, [translated texts], numerus)."""
    found = {}
    for context in ElementTree.parse(ts_path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            numerus = message.get("numerus") == "yes"
            if numerus:
                texts = [form.text or "" for form in translation.iter("numerusform")]
            else:
                texts = [translation.text or ""]
            finished = translation.get("type") not in ("unfinished", "vanished", "obsolete")
            found[(name, message.findtext("source"))] = (finished, texts, numerus)
    return found


def check(ts_path, folders):
    known = translations(ts_path)
    failures = []
    for folder, context_of_folder in folders:
        for context, text, numerus, where in marked_texts(folder):
            shown = text.splitlines()[0] if text.strip() else repr(text)
            if context != context_of_folder:
                failures.append("%s: context %s, not %s: %s" % (where, context, context_of_folder,
                                                               shown))
                continue
            entry = known.get((context, text))
            if entry is None:
                failures.append("%s: not in %s (run lupdate): %s" % (where, ts_path, shown))
                continue
            finished, texts, is_numerus = entry
            if not finished or any(not t for t in texts) or is_numerus != numerus:
                failures.append("%s: no finished translation: %s" % (where, shown))
                continue
            wanted = sorted(set(PLACEHOLDER.findall(text)) | ({"n"} if numerus else set()))
            for translated in texts:
                if sorted(set(PLACEHOLDER.findall(translated))) != wanted:
                    failures.append("%s: the translation's placeholders differ: %s" %
                                    (where, translated.splitlines()[0]))
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("ts_file")
    parser.add_argument("folders", nargs="+", metavar="FOLDER=CONTEXT")
    arguments = parser.parse_args()
    folders = [tuple(pair.split("=", 1)) for pair in arguments.folders]
    failures = check(arguments.ts_file, folders)
    for failure in failures:
        print(failure)
    if not failures:
        print("every marked text of %s has its translation in %s" %
              (", ".join(folder for folder, _ in folders), arguments.ts_file))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
