#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Does an assistive tool's default action on a named menu item of a running program, through
AT-SPI on the accessibility bus, and reports how long the call took to answer.

    atspi_action.py APP-NAME ITEM-NAME TIMEOUT-SECONDS
Exit 0 when the call answered within the timeout, 1 otherwise (or when the item is not found)."""
import ast
import re
import subprocess
import sys
import time


def gdbus(address, dest, path, method, *args, timeout=5):
    out = subprocess.run(
        ["gdbus", "call", "--address", address, "--dest", dest, "--object-path", path,
         "--timeout", str(timeout), "--method", method, *args],
        capture_output=True, text=True)
    if out.returncode != 0:
        raise RuntimeError(out.stderr.strip())
    return out.stdout.strip()


def references(text):
    return re.findall(r"\('([^']*)', (?:objectpath )?'([^']*)'\)", text)


def name_of(address, dest, path):
    text = gdbus(address, dest, path, "org.freedesktop.DBus.Properties.Get",
                 "org.a11y.atspi.Accessible", "Name")
    match = re.match(r"^\(<'(.*)'>,\)$", text, re.S)
    return ast.literal_eval("'" + match.group(1) + "'") if match else ""


def find(address, dest, path, wanted, depth=0):
    if depth > 12:
        return None
    raw = gdbus(address, dest, path, "org.a11y.atspi.Accessible.GetChildren")
    children = references(raw)
    for child_dest, child_path in children:
        name = name_of(address, child_dest, child_path)
        if name == wanted:
            return child_dest, child_path
        found = find(address, child_dest, child_path, wanted, depth + 1)
        if found:
            return found
    return None


def main():
    app, item, timeout = sys.argv[1], sys.argv[2], float(sys.argv[3])
    bus = subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus",
                          "--object-path", "/org/a11y/bus", "--method",
                          "org.a11y.Bus.GetAddress"], capture_output=True, text=True, check=True)
    address = re.match(r"^\('(.*)',\)$", bus.stdout.strip()).group(1)
    root = "/org/a11y/atspi/accessible/root"
    for _ in range(100):
        apps = [a for a in references(gdbus(address, "org.a11y.atspi.Registry", root,
                                            "org.a11y.atspi.Accessible.GetChildren"))
                if name_of(address, *a) == app]
        if apps:
            break
        time.sleep(0.1)
    else:
        print(f"no application {app} on the accessibility bus", file=sys.stderr)
        return 1
    target = find(address, *apps[0], item)
    if not target:
        print(f"no item {item}", file=sys.stderr)
        return 1
    start = time.monotonic()
    try:
        gdbus(address, *target, "org.a11y.atspi.Action.DoAction", "0", timeout=int(timeout) + 1)
    except RuntimeError as error:
        print(f"the action on {item} got no answer: {error}", file=sys.stderr)
        return 1
    took = time.monotonic() - start
    print(f"{item}: answered in {took:.2f} s")
    return 0 if took < timeout else 1


sys.exit(main())
