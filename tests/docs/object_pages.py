#!/usr/bin/env python3
"""The Object Reference holds a page for every view and procedure and a
section for every data member that the program's keyword tables hold, and
the help never shows the names of its own source files:

- every table that tools/docs/object_tables.py reads gives rows (a table
  written a new way that the reader no longer finds fails here, rather than
  leaving its words unchecked);
- each view or procedure needs docs/reference/objects/<object>/<word>.md
  whose first line is "# <Object> <word>" and which names each other
  spelling of the entry; a page of a word that no table holds fails too;
- each data member needs a "## @WORD" section in <object>/members.md that
  names its other spellings;
- the object's page links every entry's page (or member section);
- no source under docs/ shows a source's file name (`x.md`) in the text a
  reader sees: a link's target is a file name, its words are not.

Usage: object_pages.py TOP"""

import os
import re
import sys

top = sys.argv[1]
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "docs"))
import object_tables  # noqa: E402
from make_object_pages import TITLES, anchor  # noqa: E402


def read(path):
    with open(path, encoding="utf-8") as stream:
        return stream.read()


def spelled(text, word):
    return re.search(r"`" + re.escape(word.lower()) + r"[`(]", text, re.I) is not None


def check_tables(failures):
    for table, count in object_tables.table_sizes(top).items():
        if count == 0:
            failures.append(f"{table}: no rows read")


def check_entries(failures):
    objects = os.path.join(top, "docs", "reference", "objects")
    for folder, listed in object_tables.entries(top).items():
        object_page = os.path.join(objects, folder + ".md")
        object_text = read(object_page) if os.path.isfile(object_page) else ""
        if not object_text:
            failures.append(f"object {folder}: no page docs/reference/objects/{folder}.md")
        expected = {"members.md"}
        members_path = os.path.join(objects, folder, "members.md")
        members_text = read(members_path) if os.path.isfile(members_path) else ""
        for entry in listed:
            if entry.kind == "member":
                section = re.search(r"^## (" + "|".join(map(re.escape, entry.words)) + r")\n(.*?)(?=^## |\Z)",
                                    members_text, re.M | re.S)
                if not section:
                    failures.append(f"{folder} member {entry.words[0]}: no section in {folder}/members.md")
                    continue
                for word in entry.words:
                    if word != section.group(1) and not spelled(section.group(2), word):
                        failures.append(f"{folder}/members.md, {section.group(1)}: does not name {word.lower()}")
                if f"({folder}/members.md#{anchor(section.group(1))})" not in object_text:
                    failures.append(f"{folder}.md: no link to the member {section.group(1)}")
                continue
            expected.add(entry.name + ".md")
            path = os.path.join(objects, entry.page)
            if not os.path.isfile(path):
                failures.append(f"{folder} {entry.kind} {entry.words[0]}: no page docs/reference/objects/{entry.page}")
                continue
            text = read(path)
            first = text.split("\n", 1)[0]
            title = f"# {TITLES[folder]} {entry.name}"
            if first != title:
                failures.append(f"{entry.page}: first line is {first!r}, not {title!r}")
            for word in entry.words[1:]:
                if not spelled(text, word):
                    failures.append(f"{entry.page}: does not name the spelling {word.lower()}")
            if f"]({entry.page})" not in object_text:
                failures.append(f"{folder}.md: no link to {entry.page}")
        folder_path = os.path.join(objects, folder)
        if os.path.isdir(folder_path):
            for name in sorted(os.listdir(folder_path)):
                if name.endswith(".md") and name not in expected:
                    failures.append(f"docs/reference/objects/{folder}/{name}: no such word in the {folder}'s tables")


FENCE = re.compile(r"^```.*?^```", re.M | re.S)
LINK_TARGET = re.compile(r"\]\([^)]*\)")


def check_file_names(failures):
    docs = os.path.join(top, "docs")
    for folder, _, names in os.walk(docs):
        for name in sorted(names):
            if not name.endswith(".md"):
                continue
            path = os.path.join(folder, name)
            shown = LINK_TARGET.sub("]", FENCE.sub(lambda block: "\n" * block.group(0).count("\n"), read(path)))
            for found in re.finditer(r"[\w./-]+\.md\b", shown):
                line = shown.count("\n", 0, found.start()) + 1
                failures.append(f"{os.path.relpath(path, top)}: shows the file name {found.group(0)} "
                                f"(about line {line})")


def main():
    failures = []
    check_tables(failures)
    check_entries(failures)
    check_file_names(failures)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
