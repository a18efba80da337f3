#!/usr/bin/env python3
"""Runs every ```prg block of the documentation sources through ostrel, so
an example a page shows is one that works: each block is written to a fresh
temporary folder (its own HOME and settings too, so what one block stores or
changes is never seen by another) and run there as "ostrel example.prg". A
block fails when ostrel ends with a nonzero status, prints an error line
(a message ending in ' in "<the line>"'), or takes longer than the timeout;
the failures name the file, the line of the block's first program line and
what ostrel printed. The blocks run side by side, one ostrel at a time for
each core the test may use.

Usage: run_doc_programs.py OSTREL DOCS_FOLDER [FILE_FILTER]"""

import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile

TIMEOUT_SECONDS = 60
FENCE = re.compile(r"^```prg[ \t]*\n(.*?)^```[ \t]*$", re.M | re.S)
# What the command processor prints for an error: the message, then the line.
ERROR_LINE = re.compile(r' in "[^\n]*"$', re.M)


def blocks(docs):
    for folder, _, names in os.walk(docs):
        # The guides' examples read the sample data: run_guide_examples.py
        # runs them beside it.
        if os.path.relpath(folder, docs).split(os.sep)[0] == "guide":
            continue
        for name in sorted(names):
            if not name.endswith(".md"):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8") as stream:
                text = stream.read()
            for match in FENCE.finditer(text):
                line = text.count("\n", 0, match.start()) + 2
                yield os.path.relpath(path, docs), line, match.group(1)


def run_in(folder, ostrel, where, line, program):
    """Runs the program as example.prg in the folder: the failure's text
    (or None) and what ostrel printed."""
    with open(os.path.join(folder, "example.prg"), "w", encoding="utf-8") as stream:
        stream.write(program)
    environment = dict(os.environ, HOME=folder, XDG_CONFIG_HOME=os.path.join(folder, "config"),
                       OPENBLAS_NUM_THREADS="1", TMPDIR=folder)
    try:
        result = subprocess.run([ostrel, "example.prg"], cwd=folder, env=environment, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=TIMEOUT_SECONDS)
    except subprocess.TimeoutExpired:
        return f"{where}, block at line {line}: no end after {TIMEOUT_SECONDS} seconds", ""
    output = result.stdout.decode("cp1252", errors="replace")
    errors = [found.string[found.string.rfind("\n", 0, found.start()) + 1:found.end()]
              for found in ERROR_LINE.finditer(output)]
    if result.returncode != 0 or errors:
        shown = "\n    ".join(errors or output.strip().splitlines()[-5:])
        return f"{where}, block at line {line}: status {result.returncode}\n    {shown}", output
    return None, output


def run(ostrel, where, line, program):
    with tempfile.TemporaryDirectory(prefix="ostrel-doc-") as folder:
        return run_in(folder, ostrel, where, line, program)[0]


def main():
    ostrel, docs = os.path.abspath(sys.argv[1]), sys.argv[2]
    wanted = sys.argv[3] if len(sys.argv) > 3 else ""
    found = [block for block in blocks(docs) if wanted in block[0]]
    if not found:
        print(f"no ```prg blocks under {docs}")
        return 1
    with concurrent.futures.ThreadPoolExecutor(max_workers=len(os.sched_getaffinity(0)) or 2) as pool:
        failures = [failure for failure in pool.map(lambda block: run(ostrel, *block), found) if failure]
    for failure in sorted(failures):
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
