#!/usr/bin/env python3
"""Sorts a target's sources into unity batches whose files can share a compile.

A unity batch is one compile of several .cpp files included one after the
other, so that what one file declares at file scope is seen by the files
after it: two files that both define a helper `Near` in an anonymous
namespace, or one that defines a local `Mean` beside another that calls a
library's `Mean`, cannot share a batch. The script reads each file's
file-local names (what an anonymous namespace declares at its own level, the
static and constant definitions, types, aliases, using-declarations and
macros at namespace scope) and the unqualified names it uses, and puts two
files in one batch only when neither's local names are used by the other.
A file with a `using namespace` at file scope brings a whole namespace into
the files after it, so it goes last in its batch and a batch has one.

Files are taken in the order given (paths sort neighbours together, and
neighbours share headers); each goes into the first of the last few open
batches it fits, so that a change in one file moves few others.

    unity_batches.py ROOT CACHE BATCH_SIZE TARGET OUTPUT.cmake SOURCE...

CACHE keeps what each file's reading found, by its time and size, for
the next target and the next configure.

writes `set(<TARGET>_unity_sources ...)` (the sources, each batch's files
together and in their order) and one `set_source_files_properties` line a
batch naming its group; an unchanged output is left alone.
"""

import marshal
import os
import re
import sys

OPEN_BATCHES = 4

TOKEN = re.compile(r"[A-Za-z_]\w*|::|->|\S")
COMMENT_OR_LITERAL = re.compile(
    r'//[^\n]*|/\*.*?\*/|R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'',
    re.S)
DEFINE = re.compile(r"^[ \t]*#[ \t]*define[ \t]+(\w+)", re.M)
DIRECTIVE = re.compile(r"^[ \t]*#.*?(?<!\\)$", re.M | re.S)
KEYWORDS = {
    "namespace", "struct", "class", "enum", "union", "using", "typedef", "template", "typename",
    "static", "constexpr", "const", "inline", "extern", "operator", "return", "if", "for", "while",
    "switch", "case", "default", "sizeof", "decltype", "auto", "void", "int", "double", "float",
    "char", "bool", "long", "short", "unsigned", "signed", "true", "false", "nullptr", "this",
    "public", "private", "protected", "virtual", "override", "final", "noexcept", "new", "delete",
    "static_assert", "alignas", "thread_local", "volatile", "mutable", "explicit", "friend", "do",
    "else", "break", "continue", "goto", "try", "catch", "throw", "concept", "requires",
    "constinit", "consteval", "std",
}


def strip(text):
    return COMMENT_OR_LITERAL.sub(lambda m: '""' if m.group(0).startswith(('"', 'R')) else " ", text)


# What a file's scan found, kept between runs (the build runs the script once
# a target, and most targets read the same headers): path -> [mtime, size,
# [local, used, tail], includes, forward declarations].
CACHE = {}
CHANGED = []
SCAN, INCLUDES, FORWARD_DECLARATIONS = 2, 3, 4
# Raised when a reading changes what it finds in an unchanged file, so that
# a kept cache of the earlier readings is dropped.
CACHE_FORMAT = 2


def cached(path, key, compute):
    status = os.stat(path)
    entry = CACHE.get(path)
    if not entry or entry[0] != status.st_mtime_ns or entry[1] != status.st_size:
        entry = CACHE[path] = [status.st_mtime_ns, status.st_size, None, None, None]
    if entry[key] is None:
        entry[key] = compute()
        CHANGED.append(path)
    return entry[key]


def fresh(path):
    """Whether the kept reading of a file is of its present state."""
    entry = CACHE.get(path)
    if not entry:
        return False
    status = os.stat(path)
    return entry[0] == status.st_mtime_ns and entry[1] == status.st_size and entry[SCAN] is not None


def scan(path, header=False):
    def compute():
        local, used, tail = scan_text(path, header)
        # Of a header only its declarations are asked for.
        return [sorted(local), [] if header else sorted(used), tail]
    local, used, tail = cached(path, SCAN, compute)
    return set(local), set(used), tail


def scan_text(path, header=False):
    """Returns (local names, used names, has using-namespace) of one file;
    of a header, the local names are every name it declares at namespace
    scope."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = strip(f.read())
    local = set(DEFINE.findall(text))
    text = DIRECTIVE.sub(" ", text)
    tokens = TOKEN.findall(text)
    used = set()
    for i, token in enumerate(tokens):
        if (token[0].isalpha() or token[0] == "_") and token not in KEYWORDS:
            if i == 0 or tokens[i - 1] not in (".", "->", "::"):
                used.add(token)

    # Block kinds: "anon" and "ns" are namespaces, "enum" an unscoped
    # enum's body (its enumerators are names of the enclosing scope),
    # anything else a body whose names stay inside.
    stack = []
    statement = []
    paren = 0
    tail = False

    def at_namespace_scope():
        return all(kind in ("anon", "ns") for kind in stack)

    def in_anonymous():
        return "anon" in stack

    def declared(words):
        """The names one namespace-scope declaration gives the file."""
        names = set()
        if not words:
            return names
        first = words[0]
        file_local = header or in_anonymous() or first in ("static", "constexpr", "const", "inline")
        for j, word in enumerate(words):
            if word in ("struct", "class", "enum", "union") and j + 1 < len(words):
                following = words[j + 1]
                if following in ("class", "struct") and j + 2 < len(words):
                    following = words[j + 2]
                if following not in KEYWORDS and re.match(r"[A-Za-z_]", following):
                    names.add(following)
                return names
        if first == "using":
            if len(words) > 1 and words[1] == "namespace":
                return names
            for j in range(len(words) - 1, 0, -1):
                if re.match(r"[A-Za-z_]", words[j]) and words[j] not in KEYWORDS:
                    names.add(words[j] if "=" not in words else words[1])
                    break
            return names
        if first == "typedef":
            for word in reversed(words):
                if re.match(r"[A-Za-z_]", word) and word not in KEYWORDS:
                    names.add(word)
                    break
            return names
        if first == "namespace" and "=" in words:
            names.add(words[1])
            return names
        if not file_local:
            return names
        # A function or a variable: the name before the first "(", "=",
        # "{" or "[" outside angle brackets, unless it is qualified.
        # Every declarator of a list (`constexpr int kRows = 10, kColumns = 4;`).
        depth = 0
        for j, word in enumerate(words[:-1]):
            if word in ("(", "[", "{", "<"):
                depth += 1
            elif word in (")", "]", "}", ">") and depth:
                depth -= 1
            elif depth == 0 and j > 0 and words[j - 1] == "," and re.match(r"[A-Za-z_]", word) \
                    and words[j + 1] in ("=", ",", ";", "[", "{"):
                names.add(word)
        angle = 0
        for j, word in enumerate(words):
            if word == "<":
                angle += 1
            elif word == ">" and angle:
                angle -= 1
            elif angle == 0 and word in ("(", "=", "{", "[", ";") and j > 0:
                name = words[j - 1]
                qualified = j > 1 and words[j - 2] == "::"
                # A statement that starts with its name is a macro's use
                # (TEST, INSTANTIATE_TEST_SUITE_P), not a declaration.
                if re.match(r"[A-Za-z_]", name) and name not in KEYWORDS and not qualified and j > 1:
                    names.add(name)
                break
        return names

    for token in tokens:
        if token == "(":
            paren += 1
        elif token == ")":
            paren = max(0, paren - 1)
        if paren:
            if at_namespace_scope():
                statement.append(token)
            continue
        if token == "{":
            if at_namespace_scope():
                if statement[:1] == ["namespace"] or (len(statement) >= 2 and statement[-1] == "namespace"):
                    kind = "anon" if statement[-1] == "namespace" else "ns"
                elif statement[:1] == ["inline"] and statement[1:2] == ["namespace"]:
                    kind = "anon" if len(statement) == 2 else "ns"
                else:
                    local |= declared(statement + ["{"])
                    words = statement
                    kind = "enum" if "enum" in words and "class" not in words and "struct" not in words \
                        and "=" not in words and "(" not in words else "body"
                stack.append(kind)
                statement = []
            else:
                stack.append("body")
        elif token == "}":
            if stack:
                kind = stack.pop()
                if kind == "enum" and at_namespace_scope():
                    for j, word in enumerate(statement):
                        if re.match(r"[A-Za-z_]", word) and (j == 0 or statement[j - 1] == ","):
                            local.add(word)
                statement = [] if at_namespace_scope() else statement
        elif token == ";":
            if at_namespace_scope():
                if statement[:2] == ["using", "namespace"]:
                    tail = True
                else:
                    local |= declared(statement + [";"])
                statement = []
        elif at_namespace_scope() or (stack and stack[-1] == "enum"):
            statement.append(token)
    return local, used | local, tail


INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.M)


DEF_ROW = re.compile(r"^[A-Z_]+\((?:\"[^\"]*\"|[^,()]+),\s*(\w+)", re.M)
FORWARD = re.compile(r"^\s*(?:class|struct)\s+(\w+)\s*;", re.M)


class Headers:
    """The names the project's headers declare, each header read once."""

    def __init__(self, root):
        self.root = root
        self.own = {}
        self.reached = {}

    def includes(self, path):
        return cached(path, INCLUDES, lambda: self.read_includes(path))

    def read_includes(self, path):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        found = []
        for name in INCLUDE.findall(text):
            for folder in (self.root, os.path.dirname(path)):
                candidate = os.path.normpath(os.path.join(folder, name))
                if os.path.isfile(candidate):
                    found.append(candidate)
                    break
        return found

    def names(self, header):
        """What one header declares at namespace scope, with the names of the
        rows of the tables (.def) it expands (enumerators, mostly)."""
        if header not in self.own:
            if header.endswith(".def"):
                def compute():
                    with open(header, encoding="utf-8", errors="replace") as f:
                        return [sorted(set(DEF_ROW.findall(strip(f.read())))), [], False]
                self.own[header] = set(cached(header, SCAN, compute)[0])
            else:
                self.own[header] = scan(header, header=True)[0]
        return self.own[header]

    def forward(self, header):
        """The classes a header only declares (class Pool;) at file scope. One
        declared inside a namespace names a class of that namespace, which
        clashes with a class of its name defined at file scope elsewhere, so
        it counts as a declaration of its own."""
        def compute():
            with open(header, encoding="utf-8", errors="replace") as f:
                text = strip(f.read())
            found = set()
            depth = 0
            for line in text.splitlines():
                if depth == 0:
                    found.update(FORWARD.findall(line))
                depth = max(0, depth + line.count("{") - line.count("}"))
            return sorted(found)
        return set(cached(header, FORWARD_DECLARATIONS, compute))

    def reach(self, path):
        """The headers a file reads, through the headers they include."""
        if path in self.reached:
            return self.reached[path]
        self.reached[path] = set()  # a cycle of includes ends here
        found = set()
        for header in self.includes(path):
            found.add(header)
            if not header.endswith(".def"):
                found |= self.reach(header)
        self.reached[path] = found
        return found


class Batch:
    def __init__(self):
        self.paths = []
        self.local = set()
        self.used = set()
        self.tail = False
        self.reached = set()

    def add(self, entry):
        self.paths.append(entry.path)
        self.local |= entry.local
        self.used |= entry.used
        self.tail = self.tail or entry.tail
        self.reached |= entry.reached


class Entry:
    def __init__(self, path, local, used, tail, reached):
        self.path, self.local, self.used, self.tail, self.reached = path, local, used, tail, reached
        self.doubles = []


def batches(root, paths, size):
    headers = Headers(root)
    files = []
    for path in paths:
        local, used, tail = scan(path)
        files.append(Entry(path, local, used, tail, headers.reach(path)))
    # Who declares each name: a file's local name clashes with any header
    # the other files of its batch read that declares it too. A name that
    # two headers declare (two enumerators, or two functions of one name and
    # signature in different namespaces brought in by using) may clash once
    # one compile reads both headers, which neither file alone does.
    declarers = {}
    defined = {}
    every_header = set()
    for entry in files:
        every_header |= entry.reached
    for header in every_header:
        names = headers.names(header)
        forward = headers.forward(header) if not header.endswith(".def") else set()
        for name in names:
            declarers.setdefault(name, set()).add(header)
            if name not in forward:
                defined.setdefault(name, set()).add(header)
    twice = {name: found for name, found in defined.items() if len(found) > 1}
    twice_in = {}
    for name, found in twice.items():
        for header in found:
            twice_in.setdefault(header, []).append(name)
    for entry in files:
        entry.doubles = [(name, header) for header in entry.reached for name in twice_in.get(header, ())]

    def declared_in(name, reached):
        found = declarers.get(name)
        return found is not None and not found.isdisjoint(reached)

    def clash(entry, batch):
        if not entry.local.isdisjoint(batch.used) or not batch.local.isdisjoint(entry.used):
            return True
        if any(declared_in(name, batch.reached) for name in entry.local):
            return True
        if any(declared_in(name, entry.reached) for name in batch.local):
            return True
        for name, header in entry.doubles:
            if header in batch.reached:
                continue
            for other in twice[name]:
                if other != header and other in batch.reached and other not in entry.reached:
                    return True
        return False

    def fits(entry, batch):
        return len(batch.paths) < size and not (entry.tail and batch.tail) and not clash(entry, batch)

    open_batches = []
    done = []
    for entry in files:
        batch = next((batch for batch in open_batches if fits(entry, batch)), None)
        if batch is None:
            batch = Batch()
            open_batches.append(batch)
        batch.add(entry)
        while open_batches and (len(open_batches) > OPEN_BATCHES or len(open_batches[0].paths) >= size):
            done.append(open_batches.pop(0))
    done.extend(open_batches)
    # A file left alone (it clashed with every batch open when its turn
    # came) joins any batch with room whose files it does not clash with.
    by_path = {entry.path: entry for entry in files}
    for single in [batch for batch in done if len(batch.paths) == 1]:
        if len(single.paths) != 1:
            continue  # another file left alone has joined it
        entry = by_path[single.paths[0]]
        home = next((batch for batch in done if batch is not single and batch.paths and fits(entry, batch)), None)
        if home is not None:
            home.add(entry)
            single.paths = []
    tails = {entry.path for entry in files if entry.tail}
    placed = [path for batch in done for path in batch.paths]
    assert sorted(placed) == sorted(paths), "a source lost or placed twice"
    # The file with a using-directive goes last in its batch.
    return [sorted(batch.paths, key=lambda p: p in tails) for batch in done if batch.paths]


def main(argv):
    root, cache_file, size, target, output = argv[1], argv[2], int(argv[3]), argv[4], argv[5]
    try:
        with open(cache_file, "rb") as f:
            CACHE.update(marshal.load(f))
    except (OSError, ValueError, EOFError, TypeError):
        pass
    if CACHE.get("format") != CACHE_FORMAT:
        CACHE.clear()
        CACHE["format"] = CACHE_FORMAT
    sources = argv[6:]
    # Unchanged sources and headers give the same batches: the last ones are
    # kept (the reading of the includes is itself kept by time and size).
    headers = Headers(root)
    reached = set()
    for path in sources:
        reached |= headers.reach(path)
    unchanged = all(fresh(path) for path in sources) and all(fresh(path) for path in reached) and not CHANGED
    previous = CACHE.get("target:" + target)
    if unchanged and previous and previous[0] == [size] + sources and os.path.exists(output):
        return 0
    groups = batches(root, sources, size)
    CACHE["target:" + target] = [[size] + sources, groups]
    CHANGED.append(target)
    try:
        with open(cache_file + ".new", "wb") as f:
            marshal.dump(CACHE, f)
        os.replace(cache_file + ".new", cache_file)
    except OSError:
        pass
    lines = ["# Written by tools/unity_batches.py: the unity batches of %s." % target]
    lines.append("set(%s_unity_sources" % target)
    for group in groups:
        lines.extend("  " + path for path in group)
    lines.append(")")
    for number, group in enumerate(groups):
        if len(group) > 1:
            lines.append("set_source_files_properties(%s PROPERTIES UNITY_GROUP %s_%d)"
                         % (" ".join(group), target, number))
        else:
            lines.append("set_source_files_properties(%s PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)" % group[0])
    text = "\n".join(lines) + "\n"
    if os.path.exists(output):
        with open(output, encoding="utf-8") as f:
            if f.read() == text:
                return 0
    with open(output, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
