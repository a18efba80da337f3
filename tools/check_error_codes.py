#!/usr/bin/env python3
"""Holds the names of the error codes to the rows of core/text/error_codes.def.

The table's rows are read only by the message table and its test; the names
are constants where they are used: the enum of core/text/error_codes.h (the
rows up to the last fold) and, for a code added since, a
`constexpr int kErrorSomething = number;` beside the code that raises it.
Fails, naming file and line, when a declared name has no row or another
number than its row, when a name is declared twice, or when a row's name is
declared nowhere.

    check_error_codes.py ROOT
"""

import os
import re
import sys

from symbol_tables import read_layers

ROW = re.compile(r"^ERROR_CODE\((\d+), (\w+), ")
DECLARATION = re.compile(r"^\s*(?:inline\s+)?constexpr\s+int\s+(kError\w+)\s*=\s*(\d+)\s*;")
ENUM_ENTRY = re.compile(r"^\s+(kError\w+) = (\d+),$")
TABLE = "core/text/error_codes.def"
ENUM = "core/text/error_codes.h"


def main(root):
    rows = {}
    with open(os.path.join(root, TABLE), encoding="utf-8") as f:
        for line in f:
            match = ROW.match(line)
            if match:
                rows[match.group(2)] = int(match.group(1))
    if not rows:
        print("check_error_codes: no rows read from %s" % TABLE)
        return 2

    # The library folders (and the program's), from the order of layers.
    folders = {folder.split("/")[0] for folder in read_layers()}
    declared = {}
    findings = []

    def note(name, number, where):
        if name not in rows:
            findings.append("%s: %s = %d has no row in %s" % (where, name, number, TABLE))
        elif rows[name] != number:
            findings.append("%s: %s = %d, but its row in %s is %d" % (where, name, number, TABLE, rows[name]))
        if name in declared:
            findings.append("%s: %s is declared again (first at %s)" % (where, name, declared[name]))
        else:
            declared[name] = where

    for folder in sorted(folders):
        for directory, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(directory, name)
                relative = os.path.relpath(path, root)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        match = (ENUM_ENTRY if relative == ENUM else DECLARATION).match(line)
                        if match:
                            note(match.group(1), int(match.group(2)), "%s:%d" % (relative, number))
    for name in sorted(set(rows) - set(declared), key=rows.get):
        findings.append("%s: the row of %s (%d) is declared nowhere; declare it in %s or beside its use"
                        % (TABLE, name, rows[name], ENUM))
    if findings:
        print("\n".join(findings))
        return 1
    print("error codes: %d rows, each declared once with its number" % len(rows))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
