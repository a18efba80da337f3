#!/usr/bin/env python3
"""The words of every object's views, procedures and data members, read from
the keyword tables the program looks them up in, so that the reference and
its checks follow the code without a list of their own.

`entries(top)` gives, for each object folder of docs/reference/objects/, the
table's entries in table order. An entry is one code: the words that reach it
(the first is its page's name, the others its spellings) and whether it is a
view (a code below 200), a procedure (200 and up) or a data member (an
@-word read after the object's name). A word met again later in a table is
left out, as the lookup never reaches it (the VAR's second WHITE). Member
words that share a code are spellings of one member, except where the code
only says "ask the engine by the word" (the state space's outputs).

Usage: object_tables.py TOP  (prints the entries, one a line)"""

import os
import re
import sys

# Each table: the object folder, the file that holds it and how its rows
# are written there. "array NAME" is a C++ array of {"WORD", code[, sub]}
# rows; "def MACRO" is an X-macro file whose MACRO rows name a word (and,
# for the *_VIEW and GRAPH_PROC forms, a code followed by its words).
VIEW_TABLES = [
    ("series", "data/series/series_views.def", "keyword SERIES_KEYWORD"),
    ("alpha", "data/series/alpha_views.def", "keyword ALPHA_KEYWORD"),
    ("link", "workfile/links/series_link_views.cpp", "array kLinkKeywords"),
    ("group", "data/groups/group_views.def", "keyword GROUP_KEYWORD"),
    ("valmap", "data/valmaps/valmap.cpp", "array kValMapKeywordTable"),
    ("matrix", "matrix/objects/matrix_views.def", "coded MATRIX_VIEW"),
    ("graph", "graph/commands/graph_procedures.def", "coded GRAPH_PROC"),
    ("table", "output/table/table_procedures.cpp", "array kWords"),
    ("text", "core/objects/text_object_print.cpp", "array kTextViewWords"),
    ("equation", "estimation/equation/core/equation_members.cpp", "array kEquationWords"),
    ("var", "estimation/var/var_views.def", "keyword VAR_WORD"),
    ("system", "estimation/system/system_views.def", "keyword SYSTEM_WORD"),
    ("pool", "estimation/pool/pool_words.def", "keyword POOL_WORD"),
    ("model", "model/model_procedures.cpp", "array kModelWords"),
    ("sspace", "estimation/statespace/ss_views.cpp", "array kWords"),
    ("logl", "estimation/statespace/logl_views.cpp", "array kLoglWords"),
    ("spool", "output/spool/spool_procedures.cpp", "array kSpoolKeywords"),
    ("factor", "stats/factor/factor_views.cpp", "array kFactorWords"),
]
MEMBER_TABLES = [
    ("equation", "estimation/equation/core/equation_members.cpp", "array kCoefficientMembers"),
    ("equation", "estimation/equation/core/summary_stats.cpp", "array kStatisticMembers"),
    ("group", "data/groups/group_members.cpp", "array kGroupMembers"),
    ("var", "estimation/var/var.cpp", "array kVarMembers"),
    ("system", "estimation/system/system_members.cpp", "array kSystemMembers"),
    ("pool", "estimation/panel/pool_members.def", "keyword POOL_MEMBER"),
    ("sspace", "estimation/statespace/ss_views.cpp", "array kMembers"),
    ("logl", "estimation/statespace/logl_views.cpp", "array kLoglMembers"),
    ("factor", "stats/factor/factor_members.cpp", "array kFactorMembers"),
    ("spool", "output/spool/spool_members.cpp", "array kSpoolMembers"),
]

# Member codes that many words share, each word picking its own value.
WORD_PICKED_CODES = {"264,kMemberEngine"}

ROW = re.compile(r'\{\s*"([^"]+)"\s*,\s*([^,}]+?)\s*(?:,\s*([^,}]+?)\s*)?\}')
WRAPPED_ROW = re.compile(r'\b[A-Z_]+_WORD\(\s*"([^"]+)"\s*,\s*([^)]+?)\s*\)')


class Entry:
    def __init__(self, folder, kind, code, words):
        self.folder, self.kind, self.code, self.words = folder, kind, code, words

    @property
    def name(self):
        return self.words[0].lower()

    @property
    def page(self):
        """The page's path under docs/reference/objects/."""
        return f"{self.folder}/{self.name}.md"

    def __repr__(self):
        return f"{self.folder} {self.kind} {self.code}: {' '.join(self.words)}"


def read(top, path):
    with open(os.path.join(top, path), encoding="utf-8") as stream:
        return stream.read()


def strip_comments(text):
    return re.sub(r"//[^\n]*", "", text)


def rows(top, path, form):
    """The (word, code) rows of one table, in order."""
    how, name = form.split()
    text = strip_comments(read(top, path))
    if how == "array":
        body = re.search(name + r"\[\]\s*=\s*\{(.*?)(?:kEndOfKeywords|\{nullptr|\n\};)", text, re.S)
        if not body:
            raise SystemExit(f"{path}: no table {name}")
        found = []
        for match in re.finditer(ROW.pattern + "|" + WRAPPED_ROW.pattern, body.group(1)):
            if match.group(1):
                found.append((match.group(1), match.group(2) + ("," + match.group(3) if match.group(3) else "")))
            else:
                found.append((match.group(4), match.group(5)))
        return found
    if how == "keyword":
        # The code is what follows the word: one name or number, or a token
        # and its sub-code (a fourth argument only names the sub-code).
        return [(word, ",".join(part.strip() for part in rest.split(",")[:2])) for word, rest in
                re.findall(r"^" + name + r'\(\s*"([^"]+)"\s*,\s*([^)]+)\)', text, re.M)]
    if how == "coded":
        found = []
        for code, words in re.findall(r"^" + name + r"\(\s*(\d+)\s*,\s*\w+\s*((?:,\s*\"[^\"]+\"\s*)*)\)", text, re.M):
            found.extend((word, code) for word in re.findall(r'"([^"]+)"', words))
        return found
    raise SystemExit(f"unknown table form {form}")


def code_value(code, path, top):
    """The number of a code, written as a number or as an enum name whose
    value a file of the table's folder gives (a row of its .def file, an
    enumerator with its value); None when none does."""
    code = code.split(",")[-1].strip()
    if code.isdigit():
        return int(code)
    folder = os.path.join(top, os.path.dirname(path))
    for name in sorted(os.listdir(folder)):
        if not name.endswith((".h", ".cpp", ".def")):
            continue
        text = strip_comments(read(folder, name))
        found = (re.search(r"^\w+\(\s*(\d+)\s*,\s*" + re.escape(code) + r"\b", text, re.M)
                 or re.search(r"\b" + re.escape(code) + r"\s*=\s*(\d+)", text))
        if found:
            return int(found.group(1))
    return None


def kind_of(code_text, value):
    if value is not None:
        return "procedure" if value >= 200 else "view"
    return "procedure" if "Proc" in code_text else "view"


def entries(top):
    """Object folder -> its entries in table order."""
    result = {}
    for folder, path, form in VIEW_TABLES:
        groups = {}
        order = []
        seen = set()
        for word, code in rows(top, path, form):
            if word in seen:
                continue
            seen.add(word)
            if code not in groups:
                groups[code] = []
                order.append(code)
            groups[code].append(word)
        listed = result.setdefault(folder, [])
        for code in order:
            value = code_value(code, path, top)
            listed.append(Entry(folder, kind_of(code, value), code, groups[code]))
    for folder, path, form in MEMBER_TABLES:
        listed = result.setdefault(folder, [])
        known = {word for entry in listed if entry.kind == "member" for word in entry.words}
        by_code = {}
        for word, code in rows(top, path, form):
            if not word.startswith("@") or word in known:
                continue
            known.add(word)
            if code in by_code and code not in WORD_PICKED_CODES:
                by_code[code].words.append(word)
                continue
            by_code[code] = Entry(folder, "member", code, [word])
            listed.append(by_code[code])
    return result


def table_sizes(top):
    """The rows read from each table, so that a check can tell a table that
    stopped being read (a new way of writing it) from an empty one."""
    return {f"{path} {form.split()[1]}": len(rows(top, path, form)) for _, path, form in VIEW_TABLES + MEMBER_TABLES}


def main():
    for folder, listed in entries(sys.argv[1]).items():
        for entry in listed:
            print(entry)


if __name__ == "__main__":
    main()
