#!/usr/bin/env python3
"""Fails when a library of the build references a symbol that only a library
of a higher layer defines: check_layers.sh sees the includes, this sees what
the linker would have to fetch from above (a declaration written by hand, a
template or inline function emitted only up there).

    check_links.py BUILD_FOLDER

Each library's archive (lib<target>.a anywhere in the build folder) is read
with nm; a symbol one of its object files leaves undefined, that none of its
own files nor any library of its rank or below defines, but a higher library
does, is printed with the library, the object file that wants it, the
demangled symbol and the libraries that define it."""

import sys

from symbol_tables import DEFINED, demangle, find_archives, nm_lines


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__)
    archives, ranks = find_archives(argv[1])
    if not archives:
        sys.exit(f"check_links: no library archive under {argv[1]}")
    defined_by = {}   # symbol -> libraries that define it
    wanted = {}       # library -> {symbol: first object file that wants it}
    for library, path in archives.items():
        own, missing = set(), {}
        for member, symbol, kind in nm_lines(path):
            if kind in DEFINED:
                own.add(symbol)
            elif kind == "U":
                missing.setdefault(symbol, member)
        for symbol in own:
            defined_by.setdefault(symbol, set()).add(library)
        wanted[library] = {s: m for s, m in missing.items() if s not in own}

    faults = []
    for library, missing in wanted.items():
        for symbol, member in missing.items():
            definers = defined_by.get(symbol)
            if definers and all(ranks[d] > ranks[library] for d in definers):
                faults.append((library, member, symbol, sorted(definers, key=ranks.get)))
    readable = demangle(sorted({fault[2] for fault in faults}))
    for library, member, symbol, definers in sorted(faults, key=lambda f: (ranks[f[0]], f[1], readable[f[2]])):
        print(f"{library} ({member}) references {readable[symbol]}, defined only in {', '.join(definers)}, a higher layer")
    if faults:
        return 1
    print(f"link layering: no library of {len(archives)} references a symbol defined only above it")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
