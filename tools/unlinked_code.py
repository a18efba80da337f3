#!/usr/bin/env python3
"""Lists the source files of the libraries that no executable links: code
that nothing runs and nothing tests reads as done and is not, so each such
file gets a test, a caller, or waits outside the tree until its caller comes.

    unlinked_code.py BUILD_FOLDER EXECUTABLES_FILE [--program PROGRAM] [--functions]

EXECUTABLES_FILE names the executables of the build, one a line (the
program, the tests, the benchmarks, the tools; CMake writes it, leaving out
the link check that takes every archive whole). A library's object file
counts as linked when an executable defines one of the functions or objects
that the file defines strongly: the linker takes an archive member whole or
not at all, and none of our links drops unused sections. The object files of
each library come from compile_commands.json, so that a stale object of a
deleted source is not read, and a file compiled empty (for another
configuration of the build) is left out. Exits 1, naming each file with its
line count (and with --functions the functions it defines), when any is
left. With --program, the files that only tests and benchmarks link, not
that program, are listed too, without failing: tested code whose caller has
not come yet."""

import json
import os
from concurrent.futures import ThreadPoolExecutor
import shlex
import sys

from symbol_tables import DEFINED, WEAK, defined_symbols, demangle, library_name, nm_lines, read_layers

# Strong definitions: what the linker pulls an archive member for.
STRONG = DEFINED - WEAK - {"u"}


def library_objects(build):
    """[(library, source, object path)] of every library source of the
    ranked folders, from the compile commands."""
    folders = {library_name(folder): folder for folder in read_layers()}
    with open(os.path.join(build, "compile_commands.json")) as commands:
        entries = json.load(commands)
    objects = []
    for entry in entries:
        output = entry.get("output")
        if output is None:
            words = shlex.split(entry["command"]) if "command" in entry else entry["arguments"]
            output = words[words.index("-o") + 1] if "-o" in words else None
        if output is None:
            continue
        marker = "/CMakeFiles/"
        if marker not in output:
            continue
        target = output.split(marker, 1)[1].split("/", 1)[0]
        if not target.endswith(".dir") or target[:-4] not in folders:
            continue
        path = output if os.path.isabs(output) else os.path.join(entry.get("directory", build), output)
        objects.append((target[:-4], entry["file"], path))
    return objects


def main(argv):
    arguments, program, show_functions = [], None, False
    rest = argv[1:]
    while rest:
        word = rest.pop(0)
        if word == "--functions":
            show_functions = True
        elif word == "--program" and rest:
            program = rest.pop(0)
        else:
            arguments.append(word)
    if len(arguments) != 2:
        sys.exit(__doc__)
    build, executables_file = arguments
    with open(executables_file) as listing:
        executables = [os.path.abspath(line.strip()) for line in listing if line.strip()]
    if program is not None:
        program = os.path.abspath(program)
    if program is not None and program not in executables:
        executables.append(program)
    missing = [e for e in executables if not os.path.exists(e)]
    benchmarks = os.path.join(os.path.abspath(build), "bench") + os.sep
    if missing and all(e.startswith(benchmarks) for e in missing):
        # The benchmarks are built by their own target (make bench, and CI's
        # main build): without them the set of executables is not whole.
        print("unlinked_code: skipped, the benchmarks are not built (make bench)")
        return 77
    if missing:
        sys.exit("unlinked_code: not built: " + ", ".join(missing))
    # nm runs three at a time: the executables are large.
    with ThreadPoolExecutor(3) as pool:
        sets = pool.map(lambda e: {symbol for _, symbol, kind in nm_lines(e, True) if kind in DEFINED}, executables)
        defined = dict(zip(executables, sets))

    objects = library_objects(build)
    if not objects:
        sys.exit(f"unlinked_code: no library object in {build}/compile_commands.json")
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    unlinked, program_lacks = [], []
    symbols_of = defined_symbols([path for _, _, path in objects])
    for library, source, path in objects:
        symbols = [(symbol, kind) for symbol, kind in symbols_of[path] if kind in DEFINED]
        if not symbols:
            continue  # compiled empty in this build (a file for another configuration)
        # What the linker pulls a member for; a file of inline and template
        # code alone counts by those.
        wanted = [symbol for symbol, kind in symbols if kind in STRONG] or [symbol for symbol, _ in symbols]
        linked_by = [e for e in executables if any(symbol in defined[e] for symbol in wanted)]
        with open(source, "rb") as text:
            lines = text.read().count(b"\n")
        shown = os.path.relpath(source, top) if source.startswith(top + os.sep) else source
        row = (library, shown, lines, wanted, linked_by)
        if not linked_by:
            unlinked.append(row)
        elif program is not None and program not in linked_by:
            program_lacks.append(row)

    readable = demangle({s for row in unlinked for s in row[3]}) if show_functions else {}
    if program_lacks:
        name = os.path.basename(program)
        print(f"Linked by tests or benchmarks but not by {name} (tested, waiting for their caller):")
        for library, source, lines, _, linked_by in sorted(program_lacks, key=lambda r: r[1]):
            print(f"  {source}: {lines} lines ({', '.join(os.path.basename(e) for e in linked_by)})")
        print(f"  {len(program_lacks)} files, {sum(r[2] for r in program_lacks)} lines")
    for library, source, lines, wanted, _ in sorted(unlinked, key=lambda r: r[1]):
        print(f"{source}: {lines} lines, {len(wanted)} functions or objects, linked by no executable ({library})")
        for symbol in sorted(readable.get(s, s) for s in wanted):
            print(f"    {symbol}")
    if unlinked:
        print(f"unlinked code: {len(unlinked)} files, {sum(r[2] for r in unlinked)} lines that no executable links")
        return 1
    print(f"unlinked code: every library file of {len(objects)} is linked by one of {len(executables)} executables")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
