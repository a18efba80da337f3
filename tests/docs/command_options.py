#!/usr/bin/env python3
"""The options a command page's options table names are options the program
takes. The code has no one table of every command's options (each handler
reads its own), so the check is made two ways:

- by running them: for a page whose first example block types the command,
  the block up to that line is run once as it is and once for each option
  of the table, with the option added to the line's option list (a value
  the table writes as a placeholder, such as "integer" or "name", becomes 1
  or a name; a list of alternatives "a|b|c" is run once an alternative;
  a value no stand-in can fill, such as "letters" or "date", is not run).
  An option fails when the run prints a message of the unknown-option kind
  ("... is an unrecognized option for ...", "... is an invalid option",
  "Invalid graph option", "Illegal scale option" and their like). Any other
  error is the option read and refused with the rest of the line, which is
  not this check's business; a handler that passes over an option it does
  not know is not caught by this half;
- by reading the code: the word left of "=" of every option is a word the
  code holds as a string literal (in any letter case, alone or followed by
  "="), so an option no handler could read fails even where its command
  says nothing about it; a word ending in digits may be read by its stem
  ("ver4" by VER). One-letter options are left out of this half, since
  every letter is some literal.

The failures name the page, the option and what ostrel printed.

Usage: command_options.py OSTREL TOP [PAGE_FILTER]"""

import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile

TIMEOUT_SECONDS = 60
FENCE = re.compile(r"^```prg[ \t]*\n(.*?)^```[ \t]*$", re.M | re.S)
UNKNOWN_OPTION = re.compile(r"is an unrecognized option for|is an invalid option|Invalid graph option|"
                            r"Illegal (?:scale|legend|date scale) option|Bad solve option|"
                            r"Invalid frequency conversion option|Invalid save option|"
                            r"Invalid (?:font|line) option")
OPTION_WORD = re.compile(r"^[A-Za-z][A-Za-z0-9_]*(=.*)?$")
# Values a table writes as the kind of thing to type, with what stands for it.
NUMBER_WORDS = {"integer", "int", "number", "n", "k", "p", "q", "x", "value", "lags", "digits", "width", "size"}
NAME_WORDS = {"name", "series", "series_name", "matrix", "vector", "group", "equation", "object", "base"}
# Values no stand-in can fill (a set of letters, a word of a list given
# elsewhere, a date): such an option is left to the check by reading.
UNFILLED_WORDS = {"letters", "word", "text", "pattern", "date", "sample", "type", "path", "file", "frequency"}
CODE_FOLDERS = ("app", "command", "core", "data", "database", "desktop", "estimation", "expr", "graph", "import",
                "matrix", "model", "numerics", "output", "platform", "seasonal", "statlayers", "stats", "ui",
                "workfile")


def read(path):
    with open(path, encoding="utf-8") as stream:
        return stream.read()


def table_options(text):
    """The option texts of the tables whose first header cell is "option"."""
    options = []
    in_table = False
    for line in text.splitlines():
        if not line.startswith("|"):
            in_table = False
            continue
        cells = [cell.strip() for cell in re.split(r"(?<!\\)\|", line)[1:-1]]
        if not cells:
            continue
        if cells[0].lower() == "option":
            in_table = True
            continue
        if in_table and not set(cells[0]) <= set("-: "):
            for token in re.findall(r"`([^`]+)`", cells[0]):
                token = token.replace("\\|", "|").strip()
                if OPTION_WORD.match(token):
                    options.append(token)
    return options


def spellings(option):
    """The texts to type for one table entry: placeholders filled in, each
    alternative of a|b|c on its own."""
    if "=" not in option:
        return [option]
    key, value = option.split("=", 1)
    typed = []
    alternatives = value.split("|") if value else [""]
    for alternative in alternatives:
        alternative = alternative.strip()
        if len(alternatives) > 1:
            # A list of alternatives holds the words themselves ("n" in
            # width=fixed|n|rootn is a word, not a number to stand in for).
            typed.append(f"{key}={alternative}")
            continue
        word = alternative.lower().strip("<>")
        if word in UNFILLED_WORDS:
            continue
        if not alternative or word in NUMBER_WORDS:
            alternative = "1"
        elif word in NAME_WORDS or word.endswith("_name"):
            alternative = "zz_" + key.lower()
        typed.append(f"{key}={alternative}")
    return typed


def command_line(block, keyword):
    """The index of the first line of the block that types the command, and
    that line with an option added to its option list: None when no line
    types it."""
    word = re.escape(keyword)
    pattern = re.compile(rf"^(\s*(?:[A-Za-z_][\w]*\.)?{word}|^\s*\w+\s+[A-Za-z_][\w]*\.{word}|^\s*[A-Za-z_][\w]*\.{word})"
                         rf"(\([^)]*\))?(?=\s|$)", re.I)
    lines = block.splitlines()
    for index, line in enumerate(lines):
        found = pattern.match(line)
        if not found:
            continue
        head, existing = found.group(1), found.group(2)
        rest = line[found.end():]

        def with_option(option, head=head, existing=existing, rest=rest):
            inner = existing[1:-1].strip() if existing else ""
            listed = f"{inner}, {option}" if inner else option
            return f"{head}({listed}){rest}"
        return index, with_option
    return None


def run(ostrel, program):
    with tempfile.TemporaryDirectory(prefix="ostrel-options-") as folder:
        with open(os.path.join(folder, "check.prg"), "w", encoding="utf-8") as stream:
            stream.write(program)
        environment = dict(os.environ, HOME=folder, XDG_CONFIG_HOME=os.path.join(folder, "config"),
                           OPENBLAS_NUM_THREADS="1", TMPDIR=folder)
        try:
            result = subprocess.run([ostrel, "check.prg"], cwd=folder, env=environment, stdin=subprocess.DEVNULL,
                                    stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=TIMEOUT_SECONDS)
        except subprocess.TimeoutExpired:
            return f"no end after {TIMEOUT_SECONDS} seconds"
        return result.stdout.decode("cp1252", errors="replace")


def code_literals(top):
    literals = set()
    for folder in CODE_FOLDERS:
        for where, _, names in os.walk(os.path.join(top, folder)):
            for name in names:
                if name.endswith((".cpp", ".h", ".def")):
                    for literal in re.findall(r'"([A-Za-z][A-Za-z0-9_]*)=?', read(os.path.join(where, name))):
                        literals.add(literal.upper())
    return literals


def main():
    ostrel, top = sys.argv[1], sys.argv[2]
    chosen = sys.argv[3] if len(sys.argv) > 3 else ""
    folder = os.path.join(top, "docs", "reference", "commands")
    literals = code_literals(top)
    failures = []
    jobs = []
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".md") or chosen not in name:
            continue
        text = read(os.path.join(folder, name))
        options = table_options(text)
        if not options:
            continue
        for option in options:
            key = option.split("=", 1)[0]
            # A numbered family ("ver4", "ver5") is read by its stem.
            if len(key) > 1 and key.upper() not in literals and key.upper().rstrip("0123456789") not in literals:
                failures.append(f"{name}: option {option}: no code reads the word {key.upper()}")
        keyword = text.split("\n", 1)[0].lstrip("# ").strip()
        block = FENCE.search(text)
        found = command_line(block.group(1), keyword) if block else None
        if not found:
            continue
        index, with_option = found
        lines = block.group(1).splitlines()
        prefix = "\n".join(lines[:index]) + "\n"
        jobs.append((name, "the example as written", prefix + lines[index] + "\n"))
        for option in options:
            for typed in spellings(option):
                jobs.append((name, typed, prefix + with_option(typed) + "\n"))
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, min(4, os.cpu_count() or 1))) as pool:
        outputs = pool.map(lambda job: run(ostrel, job[2]), jobs)
        for (name, typed, _), output in zip(jobs, outputs):
            if UNKNOWN_OPTION.search(output) or output.startswith("no end after"):
                shown = "\n    ".join(line for line in output.splitlines() if UNKNOWN_OPTION.search(line)) or output
                failures.append(f"{name}: option {typed}:\n    {shown}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
