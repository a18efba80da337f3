#!/usr/bin/env python3
"""The documentation checks on small planted trees, so that a check that
stops finding what it exists for fails here:

- reference_pages.py names a keyword without its page, a page whose first
  line is not its keyword, a page of a keyword that is gone, and an object
  type (of the type codes or of the declaration table) without its page,
  and passes a tree that has them all;
- object_pages.py, over a copy of the code's keyword tables and of docs/,
  names a view without its page, a spelling its page does not name, a
  page of no table's word, a member without its section, a source file's
  name shown in a page and a table it cannot read, and passes the copy as
  it is;
- make_object_pages.py gives a view added to a table its page and its
  line on the object's page, and a second run changes nothing;
- run_doc_programs.py, with a shell script standing in for ostrel, fails a
  block that ends with a nonzero status or prints an error line, naming the
  file and the block's line, and passes the blocks that run;
- run_guide_examples.py runs a guide's blocks beside the sample data and
  fails a block whose output block quotes a line the program no longer
  prints, naming it, while blanks inside a line do not count, and a block
  followed by a picture that it does not draw.
- command_options.py, with a stand-in ostrel that refuses one option,
  names that option with the message, and an option whose word no source
  holds, and passes a page whose options are read.

Usage: docs_checks_cases.py TOP"""

import os
import shutil
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
failures = []


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as stream:
        stream.write(text)


def run(*arguments):
    result = subprocess.run([sys.executable, *arguments], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return result.returncode, result.stdout


def expect(label, outcome, status, lines):
    code, output = outcome
    if code != status:
        failures.append(f"{label}: status {code}, expected {status}; output:\n{output}")
    for line in lines:
        if line not in output:
            failures.append(f"{label}: no line containing {line!r}; output:\n{output}")


def pages_tree(top):
    write(os.path.join(top, "command", "command_keywords.def"),
          'COMMAND_KEYWORD("LS", kCommandLs, EstimateEquation)\n'
          'COMMAND_KEYWORD("SMPL", kCommandSmpl, SetSample)\n'
          'DISPATCH_ONLY_KEYWORD("LOADPAGE", kCommandLoadpage, LoadPage)\n')
    write(os.path.join(top, "core", "objects", "type_codes.def"),
          'OBJECT_TYPE(0, kTypeObject, "OBJECT", "OBJECT")\n'
          'OBJECT_TYPE(3, kTypeEquation, "EQUATION", "EQN")\n'
          'OBJECT_TYPE(25, kTypeAlias, "", "")\n')
    write(os.path.join(top, "core", "objects", "type_codes.cpp"),
          'extern const KeywordEntry kTypeKeywordTable[] = {\n'
          '    {"COEF", kDeclarationCoef}, {"COEFFICIENT", kDeclarationCoef}, {"ROWVECTOR", kDeclarationRowVector},\n'
          '    kEndOfKeywords,\n};\n')
    for name in ("ls", "smpl", "loadpage"):
        write(os.path.join(top, "docs", "reference", "commands", name + ".md"), f"# {name.upper()}\n\nText.\n")
    for name in ("equation", "coef", "rowvector"):
        write(os.path.join(top, "docs", "reference", "objects", name + ".md"), f"# {name.upper()}\n")


checker = os.path.join(here, "reference_pages.py")
with tempfile.TemporaryDirectory() as top:
    pages_tree(top)
    expect("complete tree", run(checker, top), 0, [])
    commands = os.path.join(top, "docs", "reference", "commands")
    os.remove(os.path.join(commands, "loadpage.md"))
    write(os.path.join(commands, "smpl.md"), "# SAMPLE\n")
    write(os.path.join(commands, "gone.md"), "# GONE\n")
    os.remove(os.path.join(top, "docs", "reference", "objects", "rowvector.md"))
    expect("faults planted", run(checker, top), 1,
           ["command LOADPAGE: no page docs/reference/commands/loadpage.md",
            "docs/reference/commands/smpl.md: first line is '# SAMPLE'",
            "docs/reference/commands/gone.md: no such keyword",
            "object type ROWVECTOR: no page docs/reference/objects/rowvector.md"])

def tables_tree(real, top):
    """A copy of the files the keyword tables are read from (with their
    folders' neighbours, which give the codes' values) and of docs/."""
    sys.path.insert(0, os.path.join(real, "tools", "docs"))
    import object_tables
    for folder in sorted({os.path.dirname(path) for _, path, _ in object_tables.VIEW_TABLES + object_tables.MEMBER_TABLES}):
        for name in os.listdir(os.path.join(real, folder)):
            if name.endswith((".h", ".cpp", ".def")):
                os.makedirs(os.path.join(top, folder), exist_ok=True)
                shutil.copy(os.path.join(real, folder, name), os.path.join(top, folder, name))
    shutil.copytree(os.path.join(real, "docs"), os.path.join(top, "docs"))


def edit(path, old, new):
    with open(path, encoding="utf-8") as stream:
        text = stream.read()
    if old not in text:
        failures.append(f"{path}: no {old!r} to plant a fault in")
    write(path, text.replace(old, new, 1))


checker = os.path.join(here, "object_pages.py")
with tempfile.TemporaryDirectory() as top:
    tables_tree(sys.argv[1], top)
    expect("the tables and pages as they are", run(checker, top), 0, [])
    objects = os.path.join(top, "docs", "reference", "objects")
    os.remove(os.path.join(objects, "equation", "hettest.md"))
    with open(os.path.join(top, "data", "series", "series_views.def"), "a", encoding="utf-8") as stream:
        stream.write('SERIES_KEYWORD("HISTO", kSeriesViewHistogram)\n')
    write(os.path.join(objects, "graph", "gone.md"), "# Graph gone\n")
    edit(os.path.join(objects, "equation", "members.md"), "## @R2\n", "## R-squared\n")
    edit(os.path.join(top, "docs", "reference", "matrix.md"), "[Random numbers](", "[random.md](")
    expect("faults planted", run(checker, top), 1,
           ["equation view HETTEST: no page docs/reference/objects/equation/hettest.md",
            "series/histogram.md: does not name the spelling histo",
            "docs/reference/objects/graph/gone.md: no such word in the graph's tables",
            "equation member @R2: no section in equation/members.md",
            "docs/reference/matrix.md: shows the file name random.md"])
    edit(os.path.join(top, "data", "valmaps", "valmap.cpp"), "kValMapKeywordTable[] = {", "kValMapWords[] = {")
    expect("a table no longer read", run(checker, top), 1, ["data/valmaps/valmap.cpp: no table kValMapKeywordTable"])

# The generator over a copy: a new view in a table gets its page and its
# line on the object's page, the check then passes, and a second run
# changes nothing.
generator = os.path.join(sys.argv[1], "tools", "docs", "make_object_pages.py")


def snapshot(folder):
    found = {}
    for where, _, names in os.walk(folder):
        for name in names:
            # Bytes: the guides keep pictures beside their pages.
            with open(os.path.join(where, name), "rb") as stream:
                found[os.path.relpath(os.path.join(where, name), folder)] = stream.read()
    return found


with tempfile.TemporaryDirectory() as top:
    tables_tree(sys.argv[1], top)
    with open(os.path.join(top, "data", "series", "series_views.def"), "a", encoding="utf-8") as stream:
        stream.write('SERIES_CODE(99, kSeriesViewWaveletPlot)\nSERIES_KEYWORD("WAVELET", kSeriesViewWaveletPlot)\n')
    expect("the generator on a new view", run(generator, top), 0, ["1 new pages"])
    objects = os.path.join(top, "docs", "reference", "objects")
    page = os.path.join(objects, "series", "wavelet.md")
    if not os.path.isfile(page):
        failures.append("the generator made no page series/wavelet.md")
    with open(os.path.join(objects, "series.md"), encoding="utf-8") as stream:
        if "](series/wavelet.md)" not in stream.read():
            failures.append("series.md does not list the new view")
    expect("the tables and the generated pages", run(checker, top), 0, [])
    before = snapshot(os.path.join(top, "docs"))
    expect("the generator again", run(generator, top), 0, ["0 new pages"])
    if snapshot(os.path.join(top, "docs")) != before:
        failures.append("a second run of the generator changed the pages")

# The stand-in ostrel prints an error line for a program holding "bad", and
# ends with status 3 for one holding "crash".
runner = os.path.join(here, "run_doc_programs.py")
with tempfile.TemporaryDirectory() as top:
    ostrel = os.path.join(top, "ostrel")
    write(ostrel, '#!/bin/sh\n'
                  'grep -q bad "$1" && echo \'X is not defined in "SHOW X"\'\n'
                  'grep -q crash "$1" && exit 3\n'
                  'exit 0\n')
    os.chmod(ostrel, 0o755)
    docs = os.path.join(top, "docs")
    write(os.path.join(docs, "a.md"), "# A\n\n```prg\ngood\n```\n\n```\nbad, but plain text\n```\n")
    expect("blocks that run", run(runner, ostrel, docs), 0, [])
    write(os.path.join(docs, "sub", "b.md"), "# B\n\nText.\n\n```prg\nshow bad\n```\n\n```prg\ncrash\n```\n")
    expect("blocks that fail", run(runner, ostrel, docs), 1,
           ['sub/b.md, block at line 6: status 0', 'X is not defined in "SHOW X"',
            'sub/b.md, block at line 10: status 3'])

guide_runner = os.path.join(here, "run_guide_examples.py")
with tempfile.TemporaryDirectory() as top:
    ostrel = os.path.join(top, "ostrel")
    # Prints the coefficient line only where the sample data was copied.
    write(ostrel, '#!/bin/sh\n'
                  'test -f data/wages.csv || { echo \'data/wages.csv not found in "WFOPEN"\'; exit 1; }\n'
                  'echo "Variable   Coefficient   Std. Error"\n'
                  'echo "EDUC          0.081887     0.007617"\n')
    os.chmod(ostrel, 0o755)
    data = os.path.join(top, "data")
    write(os.path.join(data, "wages.csv"), "educ\n12\n")
    guide = os.path.join(top, "guide")
    write(os.path.join(guide, "i", "a.md"),
          "# A\n\n```prg\nwfopen data/wages.csv\n```\n\n```output\nEDUC   0.081887   0.007617\n```\n")
    expect("quoted numbers the program prints", run(guide_runner, ostrel, guide, data), 0,
           ["1 examples run, 1 with their output checked, 0 failed"])
    write(os.path.join(guide, "ii", "b.md"),
          "# B\n\n```prg\nls\n```\n\n```output\nEDUC          0.081900     0.007617\n```\n")
    expect("a quoted number that changed", run(guide_runner, ostrel, guide, data), 1,
           ["ii/b.md, block at line 4: the program no longer prints", "EDUC          0.081900     0.007617"])
    os.remove(os.path.join(guide, "ii", "b.md"))
    with open(ostrel, "a", encoding="utf-8") as stream:
        stream.write('grep -q save "$1" && : > drawn.png\nexit 0\n')
    write(os.path.join(guide, "ii", "c.md"),
          "# C\n\n```prg\ngr.save(t=png) drawn\n```\n\n![Drawn](pictures/drawn.png)\n\n"
          "```prg\nshow x\n```\n\n![Not drawn](pictures/other.png)\n")
    expect("a picture the example does not draw", run(guide_runner, ostrel, guide, data), 1,
           ["ii/c.md, block at line 10: the program draws no other.png", "3 examples run"])

# The stand-in ostrel refuses the option WIDE as a handler does; the code
# holds the words DIF and WIDE, not GHOST.
options_checker = os.path.join(here, "command_options.py")
with tempfile.TemporaryDirectory() as top:
    ostrel = os.path.join(top, "ostrel")
    write(ostrel, '#!/bin/sh\n'
                  'grep -q "WIDE" "$1" && echo \'WIDE is an unrecognized option for PLOT in "PLOT(WIDE) X"\'\n'
                  'exit 0\n')
    os.chmod(ostrel, 0o755)
    write(os.path.join(top, "command", "plot_options.cpp"), 'if (IsOptionInList("DIF", o, n)) {}\n'
                                                             'if (IsOptionInList("WIDE", o, n)) {}\n')
    page = os.path.join(top, "docs", "reference", "commands", "plot.md")
    table = "| option | meaning | default |\n| --- | --- | --- |\n| `dif=integer`, `p` | a difference | 0 |\n"
    example = "```prg\nseries x = 1\nx.plot(m) here\nplot x\n```\n"
    write(page, "# PLOT\n\n" + table + "\n" + example)
    expect("options the program takes", run(options_checker, ostrel, top), 0, [])
    write(page, "# PLOT\n\n" + table + "| `WIDE`, `ghost=a\\|b` | wider | |\n\n" + example)
    outcome = run(options_checker, ostrel, top)
    expect("options the program refuses or no code reads", outcome, 1,
           ["plot.md: option WIDE:", "WIDE is an unrecognized option for PLOT",
            "plot.md: option ghost=a|b: no code reads the word GHOST"])
    if "option dif=1:" in outcome[1]:
        failures.append(f"an accepted option was reported:\\n{outcome[1]}")

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
