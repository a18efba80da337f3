#!/usr/bin/env python3
"""Runs the worked examples of the Users Guides through ostrel, as a reader
runs them in the Example Files folder: each ```prg block of docs/guide/ is
written to a fresh temporary folder that holds a copy of the sample data as
data/ (with its own HOME and settings) and run there as "ostrel
example.prg". A block fails as run_doc_programs.py fails one (a nonzero
status, an error line, no end within the timeout); and when an ```output
block follows it, every line of that block must be a line of what ostrel
printed (blanks at the ends and runs of blanks aside), so that a number the
guide quotes is one the program still prints. A picture line after the
blocks, "![caption](pictures/name.png)", names a graph the program saves
(`graph.save(t=png) name`): the block fails when it writes no such file,
and with --refresh the file written replaces the guide's picture.

Usage: run_guide_examples.py [--refresh] OSTREL GUIDE_FOLDER DATA_FOLDER [FILE_FILTER]"""

import concurrent.futures
import os
import re
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from run_doc_programs import run_in  # noqa: E402

# A program block, and the output block that may follow it (text between
# the two is allowed only when it is blank).
FENCE = re.compile(r"^```prg[ \t]*\n(.*?)^```[ \t]*\n(?:[ \t]*\n)*(?:^```output[ \t]*\n(.*?)^```[ \t]*$)?",
                   re.M | re.S)
# The pictures that follow a block, before any other text.
PICTURES = re.compile(r"\A(?:[ \t]*\n|[ \t]*!\[[^\]]*\]\(([^)]+\.png)\)[ \t]*\n)*")


def fold(line):
    return " ".join(line.split())


def blocks(guide):
    for folder, _, names in os.walk(guide):
        for name in sorted(names):
            if not name.endswith(".md"):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8") as stream:
                text = stream.read()
            for match in FENCE.finditer(text):
                line = text.count("\n", 0, match.start()) + 2
                after = text[match.end():].lstrip("\n")
                following = PICTURES.match(after).group(0)
                pictures = [os.path.join(folder, found) for found in
                            re.findall(r"!\[[^\]]*\]\(([^)]+\.png)\)", following)]
                yield os.path.relpath(path, guide), line, match.group(1), match.group(2), pictures


def run(ostrel, data, refresh, where, line, program, expected, pictures):
    with tempfile.TemporaryDirectory(prefix="ostrel-guide-") as folder:
        shutil.copytree(data, os.path.join(folder, "data"))
        failure, output = run_in(folder, ostrel, where, line, program)
        if failure:
            return failure
        if expected:
            printed = {fold(printed_line) for printed_line in output.splitlines()}
            missing = [wanted for wanted in expected.splitlines() if fold(wanted) and fold(wanted) not in printed]
            if missing:
                shown = "\n    ".join(missing[:5])
                return f"{where}, block at line {line}: the program no longer prints\n    {shown}"
        for picture in pictures:
            drawn = os.path.join(folder, os.path.basename(picture))
            if not os.path.isfile(drawn):
                return f"{where}, block at line {line}: the program draws no {os.path.basename(picture)}"
            if refresh:
                os.makedirs(os.path.dirname(picture), exist_ok=True)
                shutil.copyfile(drawn, picture)
    return None


def main():
    arguments = sys.argv[1:]
    refresh = bool(arguments) and arguments[0] == "--refresh"
    if refresh:
        arguments = arguments[1:]
    ostrel, guide, data = os.path.abspath(arguments[0]), arguments[1], os.path.abspath(arguments[2])
    wanted = arguments[3] if len(arguments) > 3 else ""
    found = [block for block in blocks(guide) if wanted in block[0]]
    if not found:
        print(f"no ```prg blocks under {guide}")
        return 1
    with concurrent.futures.ThreadPoolExecutor(max_workers=len(os.sched_getaffinity(0)) or 2) as pool:
        failures = [failure for failure in pool.map(lambda block: run(ostrel, data, refresh, *block), found)
                    if failure]
    for failure in sorted(failures):
        print(failure)
    checked = sum(1 for block in found if block[3])
    print(f"{len(found)} examples run, {checked} with their output checked, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
