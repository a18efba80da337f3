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
not come yet.

A unity batch (one object compiled from several sources, see
cmake/OstrelTargets.cmake) is linked whole as soon as one of its files is
wanted, so for its files the question is the one the linker would have
asked of each file compiled alone: does linked code outside the file use
one of its functions or objects? Each function of a batch goes to the
source that its first statement row in the line table names (its
declarator, a row that -g1 keeps too). What a function uses comes from the
object's relocations and from the displacements that the assembler wrote
itself (calls and jumps within a section), the code of another source
inlined into it from the line table, and a small function that another
source of the batch names counts as used by it (-g1 keeps no trace of it
inlined and folded away). The uses are followed from each executable's own
objects (those of its target in the compile commands) and the symbols it
exports. What cannot be told apart (a data object, a function whose first
row is in a header, static initialisation where a header's row stands)
counts for every file of its batch that may have it: it can keep an
unlinked file from being named, never name a linked one. Not
followed: the linker fetching a member only for its copy of a template of
the standard library that an outside archive wants (gtest's want of
std::string's), which runs none of the file's own code."""

import bisect
import itertools
import json
import operator
import os
import re
import shlex
import subprocess
import sys
from concurrent.futures import ProcessPoolExecutor

from symbol_tables import DEFINED, WEAK, ElfObject, demangle, library_name, nm_lines, read_layers

# Strong definitions: what the linker pulls an archive member for.
STRONG = DEFINED - WEAK - {"u"}

# Processes that read objects (and executables) at once: the test runs
# beside others, so it does not take the whole machine.
WORKERS = max(1, min(6, os.cpu_count() or 1))

IDENTIFIER = re.compile(r"[A-Za-z_]\w*")
COMMENT_OR_LITERAL = re.compile(
    r'//[^\n]*|/\*.*?\*/|R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'',
    re.S)
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.M)
# The largest function (in bytes of its own copy) that -O2 inlines into
# a caller of another file of the batch: one it inlines on its own (neither
# declared inline nor called once) has a body of a few statements.
INLINED_SIZE = 128
# Relocation types that address relative to the place (x86-64), whose
# addend in an instruction is the target less the 4 bytes of the field and
# of any immediate after it.
PC_RELATIVE = {2, 4, 9, 24, 41, 42}
R_X86_64_64 = 1  # an address a sequence of the line table sets
# A thunk's name: the adjustment, then the function it adjusts for.
THUNK = re.compile(r"_ZT(?:h(?:n?\d+)_|v(?:n?\d+)_(?:n?\d+)_|c(?:h(?:n?\d+)_|v(?:n?\d+)_(?:n?\d+)_){2})")


def called_names(readable):
    """The names by which other code may call a function (given demangled):
    its own; for an operator, a conversion or a lambda every name in it."""
    if "operator" in readable or "{" in readable:
        return set(IDENTIFIER.findall(readable)) - {"operator", "const", "std"}
    depth, kept = 0, []
    for char in readable:
        if char == "<":
            depth += 1
        elif char == ">":
            depth -= 1
        elif depth == 0:
            kept.append(char)
    head = "".join(kept).split("(", 1)[0].split("::")[-1].split()
    return {head[-1].lstrip("~")} if head else set()


def compiled_objects(build):
    """[(target, source, object path)] of every compile command whose
    object lies in a CMake target's folder."""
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
        if marker not in "/" + output:
            continue
        target = ("/" + output).split(marker, 1)[1].split("/", 1)[0]
        if not target.endswith(".dir"):
            continue
        directory = entry.get("directory", build)
        path = output if os.path.isabs(output) else os.path.join(directory, output)
        objects.append((target[:-4], entry["file"], path))
    return objects


def batch_sources(target, source):
    """The sources a unity batch includes, or None for a file compiled alone."""
    if f"/CMakeFiles/{target}.dir/Unity/unity_" not in source:
        return None
    with open(source) as text:
        names = INCLUDE.findall(text.read())
    folder = os.path.dirname(source)
    return [os.path.normpath(os.path.join(folder, name)) for name in names]


def global_symbols(elf):
    """({defined name: strong}, {undefined name}) of an object: a strong
    definition is what the linker fetches an archive member for."""
    defined, undefined = {}, set()
    for name, _, _, _, binding, section in elf.symbols:
        if binding == ElfObject.LOCAL or not name:
            continue
        if section == ElfObject.UNDEFINED:
            undefined.add(name)
        elif section != ElfObject.ABSOLUTE:  # no code or data
            defined[name] = defined.get(name, False) or binding == ElfObject.GLOBAL
    return defined, undefined


def read_symbols(path):
    return global_symbols(ElfObject(path, local_symbols=False))


# A row of readelf's line table: basename, line, address, the rest (view, stmt).
ROW = re.compile(r"^(\S+)[ \t]+(\d+)[ \t]+(0x[0-9a-f]+|0)\b([^\n]*)$", re.M)
SEQUENCE_END = re.compile(r"^\S+[ \t]+-[ \t]+(?:0x[0-9a-f]+|0)[ \t]*$", re.M)
# The line number of the row ending a sequence, as readelf prints it (a
# search that starts with a literal is fast).
END_MARK = re.compile(r"-(?=[ \t]+0x)")
HEADER = [-1]


def line_rows(path, sources, sequences, function_starts, whole_sections, every_row):
    """The line-table rows of a batch object, through readelf.

    `sequences` gives the section of each sequence of the line program (in
    an object each starts at an address relative to its own section).
    Returns (spans, rows, first):
      spans {(section, sequence): [(first address, last address, file)]}
        of the runs of rows of one of the batch's sources (file is the index
        in `sources`; a section may have several sequences, each of whole
        functions);
      rows {section: [(address, file, line)]} of those rows one by one when
        `every_row` is set, and of every row in `whole_sections` (file -1
        for a header);
      first {(section, address): (file, sequence)} of the first statement
        row of a source at each of `function_starts` {section: {address}}:
        a function's declarator.
    None when the table does not read as expected.

    readelf prints a row a line, the basename of its file first. Most rows
    are of headers: outside `whole_sections` only the rows of the sources'
    basenames are read, so a header's row, passed over, neither ends a run
    nor counts as a function's first (a header function whose first row in
    a source then counts as that source's only adds uses). A basename that
    several sources (or a header) share counts for each of them."""
    result = subprocess.run(["readelf", "-W", "--debug-dump=decodedline", path],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    if result.returncode != 0:
        return None
    text = result.stdout
    top = text.find("\nFile name")
    top = text.find("\n", top + 1) + 1 if top >= 0 else len(text)
    by_basename = {}
    for i, source in enumerate(sources):
        by_basename.setdefault(os.path.basename(source), []).append(i)
    ends = []  # where each sequence's last row ends
    for dash in END_MARK.finditer(text, top):
        end = SEQUENCE_END.match(text, text.rfind("\n", 0, dash.start()) + 1)
        if end is not None:
            ends.append(end.end())
    if len(ends) != len(sequences) or not by_basename:
        return None
    # (The newline before a row, a literal, lets the search skip ahead.)
    source_row = re.compile("\n(" + "|".join(re.escape(name) for name in by_basename)
                            + r")[ \t]+(\d+)[ \t]+(0x[0-9a-f]+|0)\b([^\n]*)")

    spans, rows, first = {}, {}, {}
    sorted_starts = {section: sorted(addresses) for section, addresses in function_starts.items()}
    begin = top - 1
    for sequence, end in enumerate(ends):
        section = sequences[sequence]
        found = (ROW if section in whole_sections else source_row).findall(text, begin, end)
        begin = end
        section_starts = sorted_starts.get(section, [])
        section_rows = rows.setdefault(section, []) if every_row or section in whole_sections else None
        section_spans = spans.setdefault((section, sequence), [])
        # Runs of rows of one file, read whole unless a function starts
        # within one.
        for name, run in itertools.groupby(found, operator.itemgetter(0)):
            files = by_basename.get(name, HEADER)
            run = list(run)
            low, high = int(run[0][2], 16), int(run[-1][2], 16)
            inner = section_starts[bisect.bisect_left(section_starts, low):bisect.bisect_right(section_starts, high)]
            if section_rows is not None:
                section_rows.extend((int(address, 16), owner, int(number))
                                    for _, number, address, _ in run for owner in files)
            if files is HEADER:
                continue
            if not inner:
                section_spans.extend((low, high, owner) for owner in files)
                continue
            # A function that starts here takes the file of its first
            # statement row; one that starts between two rows of the run,
            # with no row of it there, is of another sequence or a header's:
            # the run stops short of it.
            addresses = [int(row[2], 16) for row in run]
            cuts = []
            for start in inner:
                i = bisect.bisect_left(addresses, start)
                if addresses[i] != start:
                    cuts.append(i)
                elif (section, start) not in first:
                    while i < len(addresses) and addresses[i] == start:
                        if run[i][3].rstrip().endswith("x"):
                            first[(section, start)] = (files[0] if len(files) == 1 else -1, sequence)
                            break
                        i += 1
            for i, j in zip([0] + cuts, cuts + [len(addresses)]):
                if i < j:
                    section_spans.extend((addresses[i], addresses[j - 1], owner) for owner in files)
    for section_rows in rows.values():
        section_rows.sort(key=lambda row: row[0])
    return spans, rows, first


class Piece:
    """A function or data object of an object file (aliases together), or a
    stretch of data that no symbol covers."""

    def __init__(self, section, start, end):
        self.section, self.start, self.end = section, start, end
        self.function = False
        self.globals = []      # (name, binding)
        self.locals = []
        self.file = -1         # the source it comes from, -1 when not told
        self.per_site = False  # static initialisation: each place tells its file
        self.node = None       # what its references come from
        self.reaches = []      # what a reference to it reaches
        self.used = False      # something in the object points to it


def analyse_batch(path, sources):
    """The uses inside one batch object, as a graph over its files.

    Nodes: 0..n-1 the files, n "some file of the batch is linked", then
    the pieces whose file cannot be told. Returns (defined, undefined,
    owner, targets, edges, nodes, named): owner {global name: file or -1},
    targets {global name: [node]} (what a use of the name from anywhere
    reaches), edges [(node, node or global name)], named the functions that
    may leave no trace where inlined [(file, symbol)] and the words of each
    file (see named_uses). None for an object whose line table does not
    read (it then counts as a whole)."""
    elf = ElfObject(path)
    defined, undefined = global_symbols(elf)
    n = len(sources)
    any_file = n
    sections, symbols = elf.sections, elf.symbols
    loaded = {i for i, (name, flags, _) in enumerate(sections) if flags & ElfObject.ALLOC and name != ".eh_frame"}
    code = {i for i in loaded if sections[i][1] & ElfObject.EXECUTABLE}
    eh_frame = [i for i, (name, _, _) in enumerate(sections) if name == ".eh_frame"]
    debug_line = [i for i, (name, _, _) in enumerate(sections) if name == ".debug_line"]
    if len(debug_line) != 1:
        return None

    pieces = {}
    for name, value, size, kind, binding, section in symbols:
        if section in loaded and size > 0 and kind != ElfObject.SECTION:
            piece = pieces.get((section, value, size))
            if piece is None:
                piece = pieces[(section, value, size)] = Piece(section, value, value + size)
            piece.function = piece.function or kind == ElfObject.FUNC
            (piece.locals if binding == ElfObject.LOCAL else piece.globals).append((name, binding))
            if kind == ElfObject.FUNC and name.startswith(("_GLOBAL__sub_", "__static_initialization_and_destruction")):
                piece.per_site = True
    pieces = list(pieces.values())
    piece_of_global = {name: piece for piece in pieces for name, _ in piece.globals}

    def places(section, kind, value, addend):
        """Where a relocation against a local symbol points: in code a
        place-relative one is 4 bytes short, more if an immediate follows."""
        base = value + addend
        if section in code and kind in PC_RELATIVE:
            return [base + 4, base + 5, base + 6, base + 8]
        return [base]

    by_section = {}

    def index_pieces():
        by_section.clear()
        for piece in sorted(pieces, key=lambda p: (p.start, -p.end)):
            by_section.setdefault(piece.section, ([], []))
            by_section[piece.section][0].append(piece.start)
            by_section[piece.section][1].append(piece)

    no_pieces = ((), ())

    def piece_at(section, offset):
        starts, ps = by_section.get(section, no_pieces)
        i = bisect.bisect_right(starts, offset) - 1
        if i >= 0:
            if ps[i].end > offset:
                return ps[i]
            for j in range(i - 1, i - 4, -1):  # one holding a smaller one
                if j >= 0 and ps[j].end > offset:
                    return ps[j]
        return None

    # Stretches of data that only a place points to (jump tables, exception
    # tables) are pieces from that place to the next.
    index_pieces()
    chunk_starts = {}
    local_data = {i for i, (_, _, _, _, binding, target) in enumerate(symbols)
                  if binding == ElfObject.LOCAL and target in loaded and target not in code}
    for section in sorted(loaded) + eh_frame:
        for _, kind, s, addend in [r for r in elf.relocations(section) if r[2] in local_data]:
            _, value, _, _, _, target = symbols[s]
            place = places(section, kind, value, addend)[0]
            if piece_at(target, place) is None:
                chunk_starts.setdefault(target, set()).add(place)
    for section, chunk_places in chunk_starts.items():
        starts = by_section.get(section, ([], []))[0]
        ordered = sorted(chunk_places)
        for i, start in enumerate(ordered):
            end = ordered[i + 1] if i + 1 < len(ordered) else max(sections[section][2], start + 1)
            later = bisect.bisect_right(starts, start)
            if later < len(starts):
                end = min(end, starts[later])
            pieces.append(Piece(section, start, end))
    index_pieces()

    functions_in = {}
    for piece in pieces:
        if piece.function:
            functions_in[piece.section] = functions_in.get(piece.section, 0) + 1
    shared_code = {section for section, count in functions_in.items() if count > 1}
    function_starts = {}
    whole_sections = set()
    for piece in pieces:
        if piece.function:
            function_starts.setdefault(piece.section, set()).add(piece.start)
            if piece.per_site:
                whole_sections.add(piece.section)
    # Each sequence of the line program covers one section, and the
    # addresses it sets (at its start, and with -g's location views within
    # it too) are relocated against that section.
    sequences = []
    for _, kind, s, _ in elf.relocations(debug_line[0]):
        if kind == R_X86_64_64 and (not sequences or sequences[-1] != symbols[s][5]):
            sequences.append(symbols[s][5])
    lines = line_rows(path, sources, sequences, function_starts, whole_sections, bool(whole_sections))
    if lines is None:
        return None
    spans, rows, first = lines
    row_addresses = {section: [row[0] for row in section_rows] for section, section_rows in rows.items()}
    sequences_of = {}
    span_starts = {}
    for (section, sequence), section_spans in spans.items():
        sequences_of.setdefault(section, []).append(sequence)
        span_starts[(section, sequence)] = [span[0] for span in section_spans]

    def sources_in(piece):
        """The batch's sources of the rows within a piece (in the sequence
        of its first row, when that is known)."""
        found = set()
        known = first.get((piece.section, piece.start))
        for sequence in [known[1]] if known else sequences_of.get(piece.section, ()):
            section_spans = spans.get((piece.section, sequence), ())
            i = bisect.bisect_left(span_starts.get((piece.section, sequence), ()), piece.end) - 1
            while i >= 0 and section_spans[i][0] >= piece.start:
                found.add(section_spans[i][2])
                i -= 1
            # A run that starts before the piece and reaches into it.
            while i >= 0 and section_spans[i][1] >= piece.start:
                found.add(section_spans[i][2])
                i -= 1
        return found

    def rows_in(piece):
        addresses = row_addresses.get(piece.section, [])
        section_rows = rows.get(piece.section, [])
        return section_rows[bisect.bisect_left(addresses, piece.start):bisect.bisect_left(addresses, piece.end)]

    # A function comes from the file of its first row (its declarator); a
    # thunk from that of the function it adjusts for.
    for piece in pieces:
        if piece.function and not piece.per_site:
            piece.file = first.get((piece.section, piece.start), (-1,))[0]
    for piece in pieces:
        if piece.function and piece.file < 0 and not piece.per_site:
            for name, _ in piece.globals:
                match = THUNK.match(name)
                adjusted = piece_of_global.get("_Z" + name[match.end():]) if match else None
                if adjusted is not None and adjusted.file >= 0:
                    piece.file = adjusted.file
                    break

    nodes = n + 1
    for piece in pieces:
        if piece.per_site:
            continue
        if piece.file >= 0:
            piece.node, piece.reaches = piece.file, [piece.file]
        elif any(binding == ElfObject.GLOBAL for _, binding in piece.globals):
            # A strong definition whose file is not told belongs to each.
            piece.node, piece.reaches = any_file, list(range(n))
        else:
            piece.node, piece.reaches = nodes, [nodes]
            nodes += 1

    edges = set()
    # Code of another file inlined into a function is a use of that file.
    # In static initialisation, a row of a line that the file's own
    # functions hold is such code; other rows are the file's own
    # initialisers.
    body_lines = [set() for _ in range(n)]
    for piece in pieces if whole_sections else ():
        if piece.function and piece.file >= 0:
            body_lines[piece.file].update(number for _, owner, number in rows_in(piece) if owner == piece.file)
    for piece in pieces:
        if not piece.function:
            continue
        if not piece.per_site:
            edges.update((piece.node, owner) for owner in sources_in(piece) if owner != piece.node)
            continue
        for _, owner, number in rows_in(piece):
            if owner >= 0 and number in body_lines[owner]:
                edges.add((any_file, owner))

    # A small function inlined and folded into its caller leaves no trace
    # (no relocation, and in -g1's line table no row of its own): a file
    # that names such a function of another file of the batch counts as
    # using it (named_uses, once the names are demangled).
    functions = [(piece.file, name) for piece in pieces if piece.function and piece.file >= 0
                 and piece.end - piece.start <= INLINED_SIZE for name, _ in piece.globals]
    words = []
    for source in sources:
        try:
            with open(source, encoding="utf-8", errors="replace") as text:
                words.append(set(IDENTIFIER.findall(COMMENT_OR_LITERAL.sub(" ", text.read()))))
        except OSError:
            words.append(None)

    def site_node(section, offset, piece):
        if piece is None:
            return any_file
        if not piece.per_site:
            return piece.node
        # The row in force at the place: the last one at or before it.
        addresses = row_addresses.get(section, [])
        i = bisect.bisect_right(addresses, offset) - 1
        if i >= 0 and addresses[i] >= piece.start and rows[section][i][1] >= 0:
            return rows[section][i][1]
        return any_file

    by_name = {}
    starting = {(piece.section, piece.start): piece for piece in pieces}

    def reached(section, kind, s, addend):
        """The nodes or global names that a relocation points to (of one
        against a global symbol, kept in by_name)."""
        name, value, _, _, binding, target = symbols[s]
        if binding != ElfObject.LOCAL:
            piece = piece_of_global.get(name)
            if piece is not None:
                piece.used = True
            by_name[s] = [name] if name else []
            return by_name[s]
        if kind in PC_RELATIVE and section not in code:
            return []  # in data, the difference of two labels: a jump table's
        found = []
        first_place, *shifted = places(section, kind, value, addend)
        candidates = [piece_at(target, first_place)] + [starting.get((target, place)) for place in shifted]
        for place, piece in zip([first_place] + shifted, candidates):
            if piece is None or piece.per_site or (piece.function and piece.start != place):
                continue  # inside a function: its own jumps
            piece.used = True
            found.extend(piece.reaches)
        return found

    for section in sorted(loaded):
        # The relocations and the pieces, both in the order of offsets.
        starts, ps = by_section.get(section, no_pieces)
        i, low, high, source = -1, 0, 0, any_file
        for offset, kind, s, addend in elf.relocations(section):
            if not low <= offset < high:
                while i + 1 < len(starts) and starts[i + 1] <= offset:
                    i += 1
                piece = ps[i] if i >= 0 and ps[i].end > offset else piece_at(section, offset)
                if piece is None:
                    low, high, source = offset, offset + 1, any_file
                elif piece.per_site:
                    low, high, source = offset, offset + 1, site_node(section, offset, piece)
                else:
                    low, high, source = piece.start, piece.end, piece.node
            targets = by_name.get(s)
            if targets is None:
                targets = reached(section, kind, s, addend)
            if targets:
                edges.update((source, target) for target in targets if target != source)
    # A call of a local function in the same section, a jump to any
    # function there (a tail call) and the address of one taken there have
    # no relocation: the assembler wrote the displacement. Those are read
    # from the code.
    for section in shared_code:
        functions_at = {piece.start: piece for piece in by_section.get(section, no_pieces)[1]
                        if piece.function and not piece.per_site}
        relocated = {offset for offset, _, _, _ in elf.relocations(section)}
        for place, start in resolved_branches(elf.contents(section), functions_at, relocated):
            caller, target = piece_at(section, place), functions_at[start]
            if caller is None or caller is target:
                continue
            source = site_node(section, place, caller)
            target.used = True
            edges.update((source, node) for node in target.reaches if node != source)
    # What a function catches is in its exception table, which only its
    # frame description points to.
    for section in eh_frame:
        function = None
        for _, kind, s, addend in elf.relocations(section):
            name, value, _, _, binding, target = symbols[s]
            if target in code:
                function = piece_of_global.get(name) if binding != ElfObject.LOCAL else piece_at(target, value + addend)
            elif function is not None and binding == ElfObject.LOCAL and target in loaded:
                table = piece_at(target, value + addend)
                if table is not None and not table.function:
                    table.used = True
                    for node in table.reaches:
                        edges.add((any_file if function.per_site else function.node, node))
    # What nothing in the object points to is there for the whole object
    # (an explicit instantiation, a table that only the runtime reads).
    for piece in pieces:
        if piece.node is not None and piece.node > n and not piece.used:
            edges.add((any_file, piece.node))
    edges.update((f, any_file) for f in range(n))

    owner, targets = {}, {}
    for name, strong in defined.items():
        piece = piece_of_global.get(name)
        if piece is None:
            owner[name], targets[name] = -1, (list(range(n)) if strong else [])
        else:
            owner[name], targets[name] = piece.file, piece.reaches
    return defined, undefined, owner, targets, list(edges), nodes, (functions, words)


# The instructions whose displacement the assembler may write: jcc rel32
# and lea disp32(%rip) (after call and jmp rel32, E8 and E9), then jmp and
# jcc rel8.
# (Apart, so that one's match never hides the other's starting within it.)
BRANCH32 = (re.compile(rb"\x0f[\x80-\x8f]"), re.compile(rb"\x8d[\x05\x0d\x15\x1d\x25\x2d\x35\x3d]"))
BRANCH8 = re.compile(rb"[\xeb\x70-\x7f]")


def resolved_branches(code, starts, relocated):
    """(place, start) of the x86-64 instructions in `code` whose displacement,
    written by the assembler (no relocation fills it), reaches one of
    `starts`: a call, jump or address taken within the section, which no
    relocation tells. A byte read as such an instruction that is not one
    only adds a use."""
    found = []
    length = len(code)
    from_bytes = int.from_bytes
    fields = []  # (place, the displacement's place)
    for opcode in (b"\xe8", b"\xe9"):
        place = code.find(opcode)
        while place >= 0:
            fields.append((place, place + 1))
            place = code.find(opcode, place + 1)
    for pattern in BRANCH32:
        fields.extend((match.start(), match.start() + 2) for match in pattern.finditer(code))
    for place, field in fields:
        if field + 4 <= length and field not in relocated:
            target = field + 4 + from_bytes(code[field:field + 4], "little", signed=True)
            if target in starts:
                found.append((place, target))
    # A short jump reaches 128 bytes: only the bytes that near a start.
    windows = []
    for start in sorted(starts):
        low, high = max(0, start - 130), min(length - 1, start + 128)
        if windows and low <= windows[-1][1]:
            windows[-1][1] = high
        else:
            windows.append([low, high])
    for low, high in windows:
        for match in BRANCH8.finditer(code, low, high):
            place = match.start()
            if place + 1 not in relocated:
                displacement = code[place + 1]
                target = place + 2 + (displacement - 256 if displacement > 127 else displacement)
                if target in starts:
                    found.append((place, target))
    return found


def read_object(task):
    """What an object defines and wants, and for a batch the uses among its
    files (see analyse_batch); a batch whose uses do not read counts whole."""
    kind, path, sources = task
    try:
        if kind == "batch":
            analysis = analyse_batch(path, sources)
            if analysis is not None:
                return analysis
        defined, undefined = read_symbols(path)
    except ValueError:  # not an x86-64 object: nm still tells its symbols
        defined, undefined = {}, set()
        for _, symbol, letter in nm_lines(path):
            if letter in "Uwv":  # wanted, strongly or weakly
                undefined.add(symbol)
            elif letter in DEFINED:
                defined[symbol] = defined.get(symbol, False) or letter in STRONG
    if kind == "batch":
        print(f"unlinked_code: {path}: its uses do not read; its files count as one", file=sys.stderr)
    return defined, undefined, None, None, None, None, None


def named_uses(analyses):
    """Adds to each batch's edges the uses by name: a file that names a
    function of another file of the batch that may leave no trace where it
    is inlined counts as using that file. One c++filt run reads the names."""
    readable = demangle({name for analysis in analyses if analysis[6] for _, name in analysis[6][0]})
    for analysis in analyses:
        if not analysis[6]:
            continue
        functions, words = analysis[6]
        names = [set() for _ in words]
        for file, name in functions:
            names[file].update(called_names(readable.get(name, name)))
        for f, named in enumerate(words):
            for g in range(len(words)):
                if g != f and (named is None or not named.isdisjoint(names[g])):
                    analysis[4].append((f, g))


def read_executable(path):
    """(defined global symbols, the symbols it exports to shared libraries,
    which may be what a library wants of it)."""
    try:
        elf = ElfObject(path, local_symbols=False)
    except ValueError:  # not x86-64: nm reads it
        defined = {symbol for _, symbol, kind in nm_lines(path, True) if kind in DEFINED}
        result = subprocess.run(["nm", "-D", "-P", "--defined-only", path], capture_output=True, text=True)
        exported = {line.split()[0] for line in result.stdout.splitlines() if line.split()}
        return defined, (exported if result.returncode == 0 else set())

    def names(table):
        return {name for name, _, _, _, binding, section in table
                if name and binding != ElfObject.LOCAL and section not in (ElfObject.UNDEFINED, ElfObject.ABSOLUTE)}

    return names(elf.symbols), names(elf.dynamic_symbols)


def linked_files(executables, defined, libraries, analyses, others, other_symbols):
    """{(object index, file index): [executables]} of the library files each
    executable links, every file of a batch read on its own."""
    count = len(executables)
    # The objects an executable links: its own (by target name), and those
    # of the libraries that are not ranked when it defines all they define
    # strongly; of a ranked library, those it defines a wanted symbol of.
    names = {}
    for i, executable in enumerate(executables):
        names.setdefault(os.path.basename(executable), []).append(i)
    # The C runtime wants main.
    roots = [{"main"} for _ in executables]
    found_own = [False] * count
    for (target, _, _), (strong_and_weak, undefined) in zip(others, other_symbols):
        if target in names:
            for i in names[target]:
                roots[i].update(undefined)
                found_own[i] = True
            continue
        strong = {s for s, is_strong in strong_and_weak.items() if is_strong}
        if not strong - {"main"}:
            continue
        for i in range(count):
            if strong <= defined[i][0]:
                roots[i].update(undefined)
    for i in range(count):
        roots[i].update(defined[i][1])

    def wanted(symbols):
        strong = [s for s, is_strong in symbols.items() if is_strong]
        return strong or list(symbols)

    links = []  # per library object: the mask of executables that link it
    for analysis in analyses:
        symbols = wanted(analysis[0])
        mask = 0
        for i in range(count):
            if not defined[i][0].isdisjoint(symbols):
                mask |= 1 << i
        links.append(mask)

    # The graph: one node a file, "any file" and each piece of unknown
    # file of a batch, one a global symbol that a batch defines.
    successors = []
    file_node = {}
    symbol_node = {}

    def new_node():
        successors.append(set())
        return len(successors) - 1

    bases = []
    for o, (analysis, (_, _, sources)) in enumerate(zip(analyses, libraries)):
        _, _, _, targets, edges, nodes, _ = analysis
        if edges is None:
            bases.append(None)
            node = new_node()
            for f in range(len(sources) if sources else 1):
                file_node[(o, f)] = node
            continue
        base = len(successors)
        successors.extend(set() for _ in range(nodes))
        bases.append(base)
        for f in range(len(sources)):
            file_node[(o, f)] = base + f
        for name, reached in targets.items():
            if reached:
                node = symbol_node.get(name)
                if node is None:
                    node = symbol_node[name] = new_node()
                successors[node].update(base + r for r in reached)
    for o, analysis in enumerate(analyses):
        base = bases[o]
        if base is None:
            successors[file_node[(o, 0)]].update(symbol_node[u] for u in analysis[1] if u in symbol_node)
            continue
        for source, target in analysis[4]:
            if isinstance(target, str):
                target = symbol_node.get(target)
                if target is None:
                    continue
            else:
                target += base
            successors[base + source].add(target)

    labels = [0] * len(successors)
    work = []

    def seed(node, mask):
        if mask & ~labels[node]:
            labels[node] |= mask
            work.append(node)

    for i in range(count):
        bit = 1 << i
        for name in roots[i]:
            if name in symbol_node:
                seed(symbol_node[name], bit)
        for o, (analysis, (_, _, sources)) in enumerate(zip(analyses, libraries)):
            if not links[o] & bit:
                continue
            if bases[o] is None or not found_own[i]:
                # A file compiled alone is linked or not as the linker
                # said; without the executable's own objects a batch
                # counts whole.
                for f in range(len(sources) if sources else 1):
                    seed(file_node[(o, f)], bit)
    while True:
        while work:
            node = work.pop()
            mask = labels[node]
            for successor in successors[node]:
                if mask & ~labels[successor]:
                    labels[successor] |= mask
                    work.append(successor)
        # A batch that is linked but none of whose files was reached is
        # wanted for a reason not seen here: all its files count.
        for o, (_, _, sources) in enumerate(libraries):
            if bases[o] is None:
                continue
            reached = 0
            for f in range(len(sources)):
                reached |= labels[file_node[(o, f)]]
            for f in range(len(sources)):
                seed(file_node[(o, f)], links[o] & ~reached)
        if not work:
            break
    return {key: [executables[i] for i in range(count) if labels[node] & links[key[0]] & (1 << i)]
            for key, node in file_node.items()}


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

    ranked = {library_name(folder) for folder in read_layers()}
    objects = compiled_objects(build)
    libraries, tasks = [], []
    for target, source, path in objects:
        if target in ranked:
            sources = batch_sources(target, source)
            libraries.append((target, source, sources))
            tasks.append(("batch" if sources else "alone", path, sources))
    if not libraries:
        sys.exit(f"unlinked_code: no library object in {build}/compile_commands.json")
    unbuilt = [path for _, path, _ in tasks if not os.path.exists(path)]
    if unbuilt:
        sys.exit("unlinked_code: not built: " + ", ".join(unbuilt))
    others = [entry for entry in objects if entry[0] not in ranked and os.path.exists(entry[2])]
    tasks.extend(("alone", path, None) for _, _, path in others)
    # A few processes read the objects and the executables, the batches and
    # the largest first, so that none is left running alone at the end.
    weight = [os.path.getsize(path) * (4 if kind == "batch" else 1) for kind, path, _ in tasks]
    order = sorted(range(len(tasks)), key=lambda i: -weight[i])
    with ProcessPoolExecutor(WORKERS) as processes:
        read = {i: processes.submit(read_object, tasks[i]) for i in order}
        defined = list(processes.map(read_executable, executables))
        results = [read[i].result() for i in range(len(tasks))]
    analyses, other_symbols = results[:len(libraries)], [r[:2] for r in results[len(libraries):]]
    named_uses(analyses)
    linked = linked_files(executables, defined, libraries, analyses, others, other_symbols)

    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    unlinked, program_lacks, files = [], [], 0
    for o, ((target, source, sources), analysis) in enumerate(zip(libraries, analyses)):
        symbols, owner = analysis[0], analysis[2]
        for f, file in enumerate(sources or [source]):
            if sources and owner is not None:
                own = {s: strong for s, strong in symbols.items() if owner.get(s) == f}
            else:
                own = symbols  # a file compiled alone, or a batch read whole
            files += 1
            if not own:
                continue  # compiled empty in this build, or no function told to be its own
            # What the linker pulls a member for; a file of inline and
            # template code alone counts by those.
            wanted = [s for s, strong in own.items() if strong] or list(own)
            linked_by = linked[(o, f if sources and owner is not None else 0)]
            with open(file, "rb") as text:
                lines = text.read().count(b"\n")
            shown = os.path.relpath(file, top) if file.startswith(top + os.sep) else file
            row = (target, shown, lines, wanted, linked_by)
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
    print(f"unlinked code: every library file of {files} is linked by one of {len(executables)} executables")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
