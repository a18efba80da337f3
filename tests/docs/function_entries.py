#!/usr/bin/env python3
"""Every function name the language reads has its entry in the Function
Reference.

The names come from the code's own tables, so that a new row without its
entry fails here:
- command/operator_keywords.def: the words of statements (@-functions and
  the old-style ABS, COS, EXP, LOG, SIN, SQR);
- command/member_keywords.def: the @-members read after an object's name
  (eq.@r2, eq.@coefs);
- expr/eval/rpn_opcodes.def: the @-names of formula code, less the variants
  that the formula scanner picks by the number of arguments
  (expr/compiler/formula_scanner.cpp, kVariants) and the lower-case rows
  that no scan reaches (the scanner upper-cases what it reads);
- expr/compiler/formula_scanner.cpp: the argument-free names and the date
  parts;
- expr/compiler/formula_names.cpp: the @-words resolved by name (@COEF,
  @TREND, @SEAS, @GRP ...).

An entry is a heading "## NAME" (any case) in a file of
docs/reference/functions/. The other way round, an entry whose heading is
a word that none of these tables holds documents a function the language
does not have (renamed or removed) and fails too; the operators' symbols
are not words.

Usage: function_entries.py REPO_ROOT
"""
import pathlib
import re
import sys


# Words the language reads by their text alone, outside the tables: the
# difference operators of the formula scanner (ClassifyWord) and the
# categorical dummies of lists of series (data/lists/expand_dummies.cpp).
WORDS_READ_BY_TEXT = {"D", "DLOG", "@EXPAND"}


def operator_words(root):
    text = (root / "command/operator_keywords.def").read_text()
    return set(re.findall(r'^OPERATOR_KEYWORD\("([^"]+)"', text, re.M))


def table_names(root):
    names = set()
    operators = (root / "command/operator_keywords.def").read_text()
    rows = re.findall(r'^OPERATOR_KEYWORD\("([^"]+)",\s*(\w+)', operators, re.M)
    if not rows:
        sys.exit("function_entries: no rows in command/operator_keywords.def")
    for text, token in rows:
        # The operator words (AND, THEN ...) and the bare draws (RND, NRND)
        # carry tokens of their own; the old-style ABS, EXP ... are functions.
        if text.startswith("@") or token == "kTokenFunction":
            names.add(text)

    members = re.findall(r'^MEMBER_KEYWORD\("(@[^"]+)"', (root / "command/member_keywords.def").read_text(), re.M)
    if not members:
        sys.exit("function_entries: no rows in command/member_keywords.def")
    names.update(members)

    opcodes = (root / "expr/eval/rpn_opcodes.def").read_text()
    by_enum = dict(re.findall(r'^RPN_(?:OPCODE|FUNCTION)\(\d+,\s*(\w+),.*"([^"]*)"\)', opcodes, re.M))
    if not by_enum:
        sys.exit("function_entries: no rows in expr/eval/rpn_opcodes.def")
    scanner = (root / "expr/compiler/formula_scanner.cpp").read_text()
    variants = set(re.findall(r'\{OP_\w+,\s*\d+,\s*(OP_\w+)\}', scanner))
    if not variants:
        sys.exit("function_entries: the scanner's table of variants was not found")
    for enum, text in by_enum.items():
        if text and text == text.upper() and enum not in variants:
            names.add("@" + text)
    for array in ("kArgumentFreeNames", "kDatePartNames"):
        match = re.search(array + r'\[\]\s*=\s*\{([^}]*)\}', scanner)
        if not match:
            sys.exit("function_entries: %s was not found in the scanner" % array)
        names.update("@" + word for word in re.findall(r'"([A-Z0-9]+)"', match.group(1)))

    resolver = (root / "expr/compiler/formula_names.cpp").read_text()
    body = resolver.split("void RPNCompiler::ResolveAtWord()", 1)
    if len(body) != 2:
        sys.exit("function_entries: ResolveAtWord was not found")
    at_words = body[1].split("\nvoid RPNCompiler::ResolveName()", 1)[0]
    names.update("@" + word for word in re.findall(r'strcmp\(name, "([A-Z]+)"\)', at_words))
    names.update(re.findall(r'EqualsChars\("(@[A-Z]+)"\)', resolver))
    return names


def documented(root):
    entries = set()
    folder = root / "docs/reference/functions"
    for path in sorted(folder.glob("*.md")):
        for line in path.read_text().splitlines():
            if line.startswith("## "):
                entries.add(line[3:].strip().upper())
    return entries


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    names = table_names(root)
    entries = documented(root)
    missing = sorted(name for name in names if name.upper() not in entries)
    known = {name.upper() for name in names | operator_words(root) | WORDS_READ_BY_TEXT}
    unknown = sorted(e for e in entries if re.fullmatch(r"@?[A-Z][A-Z0-9]*", e) and e not in known)
    if missing:
        print("functions without an entry in docs/reference/functions/ (%d):" % len(missing))
        for name in missing:
            print("  " + name)
    if unknown:
        print("entries in docs/reference/functions/ that name no function of the tables (%d):" % len(unknown))
        for name in unknown:
            print("  " + name)
    return 1 if missing or unknown else 0


if __name__ == "__main__":
    sys.exit(main())
