#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the desktop program's layers from its #include lines.

A module is X.h and X.cpp together; an edge is an #include of another module's header from
either file. Fails (exit 1) when the module graph of the shell has a cycle, when a Qt Widgets
header is reached from the document's modules through the project's own headers, when a view
header is reached from the dialogs' modules, or when a dialog class derives from an interface
(a class with a pure virtual function) that records/ declares: the records code then calls back
up into a dialog instead of returning its result.
"""

import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
SOURCES = (".h", ".cpp")


def parse_arguments():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(here)
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--shell", default=os.path.join(root, "shell"))
    parser.add_argument("--include-root", action="append", default=None,
                        help="another folder that quoted includes are found in (repeatable)")
    parser.add_argument("--document", default="document",
                        help="the folder under the shell that holds the document's modules")
    parser.add_argument("--dialogs", default="dialogs",
                        help="the folder under the shell that holds the dialogs' modules")
    parser.add_argument("--view", default="view",
                        help="the folder under the shell that holds the view's modules")
    parser.add_argument("--records", default=os.path.join(root, "records"),
                        help="the folder of the client-data code, which calls no dialog")
    parser.add_argument("--widgets-dir", default="/usr/include/x86_64-linux-gnu/qt6/QtWidgets",
                        help="Qt's QtWidgets header folder")
    arguments = parser.parse_args()
    if arguments.include_root is None:
        arguments.include_root = [os.path.join(root, name) for name in ("records", "res",
                                                                        "exchange")]
    return arguments


def includes_of(path):
    with open(path, encoding="utf-8") as source:
        return INCLUDE.findall(source.read())


def resolve(name, including_file, roots):
    """The project file a quoted include names, or None for a file outside the project."""
    for folder in [os.path.dirname(including_file)] + roots:
        candidate = os.path.normpath(os.path.join(folder, name))
        if os.path.isfile(candidate):
            return candidate
    return None


def shell_modules(shell):
    """Module name (path under the shell without the extension) -> its files."""
    modules = {}
    for folder, _, files in os.walk(shell):
        for name in files:
            stem, extension = os.path.splitext(name)
            if extension in SOURCES:
                module = os.path.relpath(os.path.join(folder, stem), shell)
                modules.setdefault(module, []).append(os.path.join(folder, name))
    return modules


def module_of(path, shell):
    relative = os.path.relpath(path, shell)
    if relative.startswith(".."):
        return None
    return os.path.splitext(relative)[0]


def find_cycle(graph):
    """One cycle as a list of modules that starts and ends with the same one, or None."""
    state = {}
    stack = []

    def visit(module):
        state[module] = "open"
        stack.append(module)
        for target in sorted(graph[module]):
            if state.get(target) == "open":
                return stack[stack.index(target):] + [target]
            if target not in state:
                found = visit(target)
                if found:
                    return found
        stack.pop()
        state[module] = "done"
        return None

    for module in sorted(graph):
        if module not in state:
            found = visit(module)
            if found:
                return found
    return None


def include_chain(start, roots, shell, reached):
    """The include chain from start to an include for which reached(kind, name, path) holds,
    following the project's own headers; None when there is none."""
    seen = set()
    pending = [(start, [os.path.relpath(start, shell)])]
    while pending:
        path, chain = pending.pop()
        if path in seen:
            continue
        seen.add(path)
        for kind, name in includes_of(path):
            target = resolve(name, path, roots) if kind == '"' else None
            if reached(kind, name, target):
                return chain + ["<%s>" % name if kind == "<" else name]
            if target is not None:
                pending.append((target, chain + [name]))
    return None


def widget_chain(start, roots, widget_headers, shell):
    """The include chain from start to a Qt Widgets header, or None."""
    def is_widget(kind, name, _):
        parts = name.split("/")
        return kind == "<" and (parts[0] == "QtWidgets" or parts[-1] in widget_headers)
    return include_chain(start, roots, shell, is_widget)


def view_chain(start, roots, shell, view):
    """The include chain from start to a header of the view's folder, or None."""
    def is_view(_, __, target):
        other = module_of(target, shell) if target else None
        return other is not None and other.split(os.sep)[0] == view
    return include_chain(start, roots, shell, is_view)


CLASS = re.compile(r'\b(?:class|struct)\s+(\w+)\s*(?:final\s*)?(:[^{;]*)?\{', re.MULTILINE)


def class_bodies(text):
    """(name, bases, body) of each class defined in text; bodies are found by brace depth."""
    for match in CLASS.finditer(text):
        depth, end = 1, match.end()
        while end < len(text) and depth > 0:
            depth += {"{": 1, "}": -1}.get(text[end], 0)
            end += 1
        bases = re.findall(r'\w+', match.group(2) or "")
        yield match.group(1), bases, text[match.end():end]


def interfaces_in(folder):
    """The classes with a pure virtual function declared in folder's headers."""
    names = set()
    for parent, _, files in os.walk(folder):
        for name in files:
            if name.endswith(".h"):
                with open(os.path.join(parent, name), encoding="utf-8") as header:
                    for cls, _, body in class_bodies(header.read()):
                        if re.search(r'\bvirtual\b[^;]*=\s*0\s*;', body):
                            names.add(cls)
    return names


def main():
    arguments = parse_arguments()
    shell = os.path.abspath(arguments.shell)
    if not os.path.isdir(arguments.widgets_dir):
        print("No Qt Widgets headers at %s (install qt6-base-dev)" % arguments.widgets_dir)
        return 2
    widget_headers = {name for name in os.listdir(arguments.widgets_dir)
                      if os.path.isfile(os.path.join(arguments.widgets_dir, name))}
    roots = [shell] + [os.path.abspath(root) for root in arguments.include_root]

    modules = shell_modules(shell)
    graph = {module: set() for module in modules}
    for module, files in modules.items():
        for path in files:
            for kind, name in includes_of(path):
                target = resolve(name, path, roots) if kind == '"' else None
                other = module_of(target, shell) if target else None
                if other is not None and other != module:
                    graph[module].add(other)

    failures = []
    cycle = find_cycle(graph)
    if cycle:
        failures.append("include cycle: " + " -> ".join(cycle))
    records_interfaces = interfaces_in(arguments.records)
    for module in sorted(modules):
        if module.split(os.sep)[0] == arguments.document:
            for path in sorted(modules[module]):
                chain = widget_chain(path, roots, widget_headers, shell)
                if chain:
                    failures.append("widget header in the document: " + " -> ".join(chain))
        if module.split(os.sep)[0] != arguments.dialogs:
            continue
        for path in sorted(modules[module]):
            chain = view_chain(path, roots, shell, arguments.view)
            if chain:
                failures.append("view header in the dialogs: " + " -> ".join(chain))
            with open(path, encoding="utf-8") as source:
                for cls, bases, _ in class_bodies(source.read()):
                    for base in sorted(set(bases) & records_interfaces):
                        failures.append("dialog %s implements %s of %s/" % (
                            cls, base, os.path.basename(os.path.normpath(arguments.records))))

    for failure in failures:
        print(failure)
    if not failures:
        print("%d modules, no include cycle, no widget header in %s/, no view header in %s/, "
              "no records interface in a dialog" %
              (len(modules), arguments.document, arguments.dialogs))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
