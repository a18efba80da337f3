#!/usr/bin/env python3
"""Holds the two places the documentation spells the order of layers to
tools/layers.txt: the Layout list of the top README (one item a library
folder, from platform/ up to app/) and the "in the order a < b < ..." line
of tools/README.md. Fails naming the first folder out of place."""

import os
import re
import sys

top = sys.argv[1]
sys.path.insert(0, os.path.join(top, "tools"))
from symbol_tables import read_layers  # noqa: E402

ranks = read_layers(os.path.join(top, "tools", "layers.txt"))
order = sorted(ranks, key=lambda folder: ranks[folder])
failures = []


def compare(where, written):
    if written != order:
        for index, (found, wanted) in enumerate(zip(written + [None] * len(order), order)):
            if found != wanted:
                failures.append(f"{where}: item {index + 1} is {found or 'missing'}, where tools/layers.txt has {wanted}"
                                f" (the order is {' < '.join(order)})")
                return
        failures.append(f"{where}: {written[len(order)]} has no row in tools/layers.txt")


with open(os.path.join(top, "README.md")) as stream:
    readme = stream.read()
layout = re.search(r"^## Layout\n(.*?)^## ", readme, re.M | re.S)
if not layout:
    failures.append("README.md: no Layout section")
else:
    compare("README.md, Layout", re.findall(r"^- `([^`]+)/`", layout.group(1), re.M))

with open(os.path.join(top, "tools", "README.md")) as stream:
    tools_readme = " ".join(stream.read().split())
line = re.search(r"in the order (\S+(?: < \S+)+)", tools_readme)
if not line:
    failures.append("tools/README.md: no line \"in the order a < b < ...\"")
else:
    compare("tools/README.md, the order line", line.group(1).split(" < "))

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
