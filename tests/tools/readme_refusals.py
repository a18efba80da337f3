#!/usr/bin/env python3
"""Holds the README's list "What it does not do" to the program's messages:
every text in double quotes there (a refusal, a file or a control named by
the program) occurs in the sources. A name in angle brackets stands for a
part the program fills in, so the pieces around it are looked for one by
one; the error prefix the program puts before a message ("ERROR: ",
"Database Error: ") is not part of the message's text; "&" marks of control
captions are ignored. Fails naming each quoted text that is not found."""

import os
import re
import sys

top = sys.argv[1]
with open(os.path.join(top, "README.md"), encoding="utf-8") as f:
    readme = f.read()
section = readme.split("## What it does not do", 1)[1].split("\n## ", 1)[0]
quoted = [" ".join(text.split()) for text in re.findall(r'"([^"]+)"', section)]
if not quoted:
    sys.exit("README: the list \"What it does not do\" quotes no text of the program")

sources = []
for folder, subfolders, files in os.walk(top):
    subfolders[:] = [d for d in subfolders if not d.startswith(".") and d not in ("build", "tests", "docs")]
    for name in files:
        if name.endswith((".cpp", ".h", ".def", ".dlg", ".txt", ".json")):
            with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                sources.append(f.read().replace("&", ""))
source = "\n".join(sources)

missing = []
for text in quoted:
    message = re.sub(r"^(ERROR|Database Error): ", "", text).replace("&", "")
    pieces = [piece for piece in re.split(r"<[a-z]+>", message) if piece.strip()]
    if not all(piece in source for piece in pieces):
        missing.append(text)
for text in missing:
    print(f'README: "{text}" is not a text of the program')
sys.exit(1 if missing else 0)
