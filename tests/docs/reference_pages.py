#!/usr/bin/env python3
"""Every command keyword and every object type a user can meet has its page
in the references, so a keyword or type added to the code's tables without
one fails here, named:

- each row of command/command_keywords.def (typed and dispatch-only words)
  needs docs/reference/commands/<keyword in lower case>.md, whose first line
  is "# KEYWORD"; a page whose keyword has left the table fails too, so the
  reference never describes a command that is gone;
- each named type of core/objects/type_codes.def and each word of the
  declaration table (kTypeKeywordTable in core/objects/type_codes.cpp)
  needs docs/reference/objects/<type in lower case>.md.

Usage: reference_pages.py TOP"""

import os
import re
import sys

# Type codes no user declares or meets by name: the base every object shares,
# the answer for a name not yet bound, the evaluator's own argument lists,
# and a code no object is made with.
INTERNAL_TYPES = {"OBJECT", "UNDEFINED", "COEFLIST", "MATVECLIST", "STRINGARRAY"}
# Declaration words that are another spelling of a type with its own page.
SPELLINGS = {"COEFFICIENT": "COEF", "SYMMETRICMATRIX": "SYM"}


def read(path):
    with open(path, encoding="utf-8") as stream:
        return stream.read()


def command_keywords(top):
    text = read(os.path.join(top, "command", "command_keywords.def"))
    return re.findall(r'^(?:COMMAND|DISPATCH_ONLY)_KEYWORD\("([^"]+)"', text, re.M)


def object_types(top):
    types = set()
    codes = read(os.path.join(top, "core", "objects", "type_codes.def"))
    types.update(re.findall(r'^OBJECT_TYPE\(\d+, \w+, "([^"]+)"', codes, re.M))
    source = read(os.path.join(top, "core", "objects", "type_codes.cpp"))
    table = re.search(r"kTypeKeywordTable\[\] = \{(.*?)kEndOfKeywords", source, re.S)
    if not table:
        sys.exit("core/objects/type_codes.cpp: no kTypeKeywordTable to read")
    types.update(re.findall(r'\{"([A-Z]+)",', table.group(1)))
    return {SPELLINGS.get(name, name) for name in types} - INTERNAL_TYPES


def main():
    top = sys.argv[1]
    failures = []
    commands_folder = os.path.join(top, "docs", "reference", "commands")
    keywords = command_keywords(top)
    if not keywords:
        failures.append("command/command_keywords.def: no keyword rows read")
    for keyword in keywords:
        page = os.path.join(commands_folder, keyword.lower() + ".md")
        if not os.path.isfile(page):
            failures.append(f"command {keyword}: no page docs/reference/commands/{keyword.lower()}.md")
            continue
        first = read(page).split("\n", 1)[0]
        if first != "# " + keyword:
            failures.append(f"docs/reference/commands/{keyword.lower()}.md: first line is {first!r}, not '# {keyword}'")
    if os.path.isdir(commands_folder):
        known = {keyword.lower() + ".md" for keyword in keywords}
        for name in sorted(os.listdir(commands_folder)):
            if name.endswith(".md") and name != "README.md" and name not in known:
                failures.append(f"docs/reference/commands/{name}: no such keyword in command/command_keywords.def")
    for name in sorted(object_types(top)):
        if not os.path.isfile(os.path.join(top, "docs", "reference", "objects", name.lower() + ".md")):
            failures.append(f"object type {name}: no page docs/reference/objects/{name.lower()}.md")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
