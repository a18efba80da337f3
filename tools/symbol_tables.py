"""The symbols of the built libraries and executables, read with nm (and,
for what nm does not tell, from the object files themselves), and the rank
of each library in the order of subsystems (layers.txt beside this file);
shared by check_links.py and unlinked_code.py."""

import os
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

# nm's letters for a symbol that the object file defines (strong or weak);
# "U" is a reference that another file must define, and lower-case "w" and
# "v" weak references that may stay undefined.
DEFINED = set("TDBRVWuCGSi")
WEAK = set("VW")


def read_layers(path=os.path.join(HERE, "layers.txt")):
    """{folder: rank} of the ranked folders (the "outside" rows left out;
    what follows the rank, a library's start-up functions, is not read)."""
    ranks = {}
    with open(path) as table:
        for line in table:
            # An indented row ranks a sub-folder inside a library, which
            # is no library of its own.
            if line[:1].isspace():
                continue
            line = line.split("#", 1)[0].split()
            if len(line) >= 2 and line[1] != "outside":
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


class ElfObject:
    """The sections, symbols and relocations of an x86-64 ELF object file
    (or the symbols of an executable), read straight from the file: nm
    tells what a file defines and wants, not which of its functions wants
    what.

    sections: [(name, flags, size)] by section index; contents(index) its bytes
    symbols: [(name, value, size, type, binding, section index)] by index
    relocations(index): [(offset, type, symbol index, addend)] of what the
    relocation section for section `index` holds, in the order of offsets
    (read when asked: an object's debug information is most of it). With
    local_symbols false, symbols holds the global ones only (and the
    relocations' symbol indexes do not apply)."""

    ALLOC, EXECUTABLE = 0x2, 0x4
    FUNC, SECTION = 2, 3
    LOCAL, GLOBAL = 0, 1
    UNDEFINED, ABSOLUTE = 0, 0xFFF1

    def __init__(self, path, local_symbols=True):
        self.path = path
        with open(path, "rb") as file:
            header = self._read(file, 0, 64)
            if header[:4] != b"\x7fELF" or header[4] != 2 or header[5] != 1:
                raise ValueError(f"{path}: not a 64-bit little-endian ELF file")
            (kind, machine, _, _, _, section_offset, _, _, _, _, entry_size, count,
             names_index) = struct.unpack_from("<HHIQQQIHHHHHH", header, 16)
            if kind not in (1, 2, 3) or machine != 62 or count == 0 or names_index >= count:
                raise ValueError(f"{path}: not an x86-64 object or executable")
            table = self._read(file, section_offset, entry_size * count)
            headers = [struct.unpack_from("<IIQQQQIIQQ", table, i * entry_size) for i in range(count)]
            names = self._read(file, headers[names_index][4], headers[names_index][5])
            self.sections = [(self._string(names, h[0]), h[2], h[5]) for h in headers]
            self._contents = [(h[4], h[5]) if h[1] != 8 else None for h in headers]  # SHT_NOBITS holds none
            self._places = {}
            self._relocations = {}
            self.symbols = []
            self.dynamic_symbols = []  # of an executable: those that shared libraries see
            for h in headers:
                if h[1] == 4:  # SHT_RELA: sh_info is the section it relocates
                    self._places[h[7]] = (h[4], h[5])
                elif h[1] in (2, 11):  # SHT_SYMTAB, SHT_DYNSYM: sh_info is the first global symbol
                    strings = self._read(file, headers[h[6]][4], headers[h[6]][5])
                    skip = 0 if local_symbols else h[7] * 24
                    table = self.symbols if h[1] == 2 else self.dynamic_symbols
                    for name, info, _, index, value, size in struct.iter_unpack(
                            "<IBBHQQ", self._read(file, h[4] + skip, h[5] - skip)):
                        if index == 0xFFFF:
                            raise ValueError(f"{path}: extended section indexes")
                        table.append((self._string(strings, name), value, size, info & 15, info >> 4, index))

    def relocations(self, index):
        if self._places:
            # At the first call, those of every loaded section and of the
            # line table at once, passing over the other debug sections.
            with open(self.path, "rb") as file:
                for target, place in self._places.items():
                    name, flags, _ = self.sections[target] if target < len(self.sections) else ("", 0, 0)
                    if flags & self.ALLOC or name == ".debug_line":
                        self._relocations[target] = sorted(
                            (offset, info & 0xFFFFFFFF, info >> 32, addend)
                            for offset, info, addend in struct.iter_unpack("<QQq", self._read(file, *place)))
            self._places = {}
        return self._relocations.get(index, [])

    def contents(self, index):
        """The bytes of a section (empty for one that takes no room in the file)."""
        if self._contents[index] is None:
            return b""
        with open(self.path, "rb") as file:
            return self._read(file, *self._contents[index])

    @staticmethod
    def _read(file, offset, size):
        file.seek(offset)
        return file.read(size)

    @staticmethod
    def _string(table, start):
        return table[start:table.index(b"\0", start)].decode("utf-8", "replace")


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
