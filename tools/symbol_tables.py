"""The symbols of the built libraries and executables, read with nm, and the
rank of each library in the order of subsystems (layers.txt beside this
file); shared by check_links.py and unlinked_code.py."""

import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

# nm's letters for a symbol that the object file defines (strong or weak);
# "U" is a reference that another file must define, and lower-case "w" and
# "v" weak references that may stay undefined.
DEFINED = set("TDBRVWuCGSi")
WEAK = set("VW")


def read_layers(path=os.path.join(HERE, "layers.txt")):
    """{folder: rank} of the ranked folders (the "outside" rows left out)."""
    ranks = {}
    with open(path) as table:
        for line in table:
            line = line.split("#", 1)[0].split()
            if len(line) == 2 and line[1] != "outside":
                ranks[line[0]] = int(line[1])
    return ranks


def library_name(folder):
    """The CMake target of a folder's library: ostrel_ and the path with _."""
    return "ostrel_" + folder.replace("/", "_")


def find_archives(build):
    """{library: archive path} of the libraries of ranked folders in a build
    tree, and {library: rank}."""
    ranks = {library_name(folder): rank for folder, rank in read_layers().items()}
    archives = {}
    for root, dirs, files in os.walk(build):
        dirs[:] = [d for d in dirs if d != "CMakeFiles" and not d.startswith(".")]
        for name in files:
            if name.startswith("lib") and name.endswith(".a") and name[3:-2] in ranks:
                archives[name[3:-2]] = os.path.join(root, name)
    return archives, ranks


def nm_lines(path, defined_only=False):
    """(member, symbol, type letter) of every external symbol of an archive
    or executable (or only of those it defines); member is None for an
    executable."""
    command = ["nm", "-A", "-P", "-g"] + (["--defined-only"] if defined_only else [])
    result = subprocess.run(command + [path], capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"nm failed on {path}: {result.stderr.strip()}")
    for line in result.stdout.splitlines():
        where, _, rest = line.partition(": ")
        fields = rest.split()
        if len(fields) < 2:
            continue
        member = None
        if where.endswith("]") and "[" in where:
            member = where[where.rindex("[") + 1:-1]
        yield member, fields[0], fields[1]


def defined_symbols(paths):
    """{path: [(symbol, type letter)]} of what each object file defines,
    through one nm run for a batch of files."""
    found = {path: [] for path in paths}
    for start in range(0, len(paths), 200):
        batch = paths[start:start + 200]
        result = subprocess.run(["nm", "-A", "-P", "-g", "--defined-only"] + batch, capture_output=True, text=True)
        if result.returncode != 0:
            sys.exit(f"nm failed: {result.stderr.strip()}")
        for line in result.stdout.splitlines():
            where, _, rest = line.rpartition(": ")
            fields = rest.split()
            if where in found and len(fields) >= 2:
                found[where].append((fields[0], fields[1]))
    return found


def demangle(symbols):
    """{mangled: readable} through one c++filt run."""
    symbols = list(symbols)
    if not symbols:
        return {}
    result = subprocess.run(["c++filt"], input="\n".join(symbols) + "\n", capture_output=True, text=True)
    readable = result.stdout.splitlines()
    if result.returncode != 0 or len(readable) != len(symbols):
        return {symbol: symbol for symbol in symbols}
    return dict(zip(symbols, readable))
