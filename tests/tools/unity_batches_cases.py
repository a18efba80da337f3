#!/usr/bin/env python3
"""Runs tools/unity_batches.py over small trees of sources: files whose
file-local names meet, or whose headers declare one name twice, never share a
batch; a file with a file-scope using-directive goes last in its batch; every
source is placed once; an unchanged tree keeps its batches."""

import os
import re
import subprocess
import sys
import tempfile

top = sys.argv[1]
script = os.path.join(top, "tools", "unity_batches.py")
failures = []


def batches(files, size=12):
    """{path: group} of a tree of {relative path: text}."""
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
            with open(os.path.join(root, name), "w") as f:
                f.write(text)
        sources = sorted(os.path.join(root, n) for n in files if n.endswith(".cpp"))
        output = os.path.join(root, "out.cmake")
        cache = os.path.join(root, "cache")
        subprocess.run([sys.executable, script, root, cache, str(size), "t", output] + sources, check=True)
        first = open(output).read()
        subprocess.run([sys.executable, script, root, cache, str(size), "t", output] + sources, check=True)
        if open(output).read() != first:
            failures.append("a second run over the same tree changed the batches")
        order = re.search(r"set\(t_unity_sources\n(.*?)\)", first, re.S).group(1).split()
        groups = {}
        for line in first.splitlines():
            match = re.match(r"set_source_files_properties\((.*) PROPERTIES (UNITY_GROUP (\S+)|SKIP_UNITY_BUILD_INCLUSION ON)\)", line)
            if match:
                for path in match.group(1).split():
                    groups[os.path.relpath(path, root)] = match.group(3) or "alone:" + path
        if sorted(os.path.relpath(p, root) for p in order) != sorted(n for n in files if n.endswith(".cpp")):
            failures.append("sources lost or doubled: %s" % order)
        return groups, [os.path.relpath(p, root) for p in order]


def expect(name, condition):
    if not condition:
        failures.append(name)


# name | files | pairs that must be apart | pairs that must share a batch
helper = "namespace {\nint %s(int x) { return x; }\n}  // namespace\nint Use%s() { return %s(1); }\n"
cases = [
    ("two anonymous helpers of one name",
     {"a.cpp": helper % ("Near", "A", "Near"), "b.cpp": helper % ("Near", "B", "Near"),
      "c.cpp": helper % ("Far", "C", "Far")},
     [("a.cpp", "b.cpp")], [("a.cpp", "c.cpp")]),
    ("a local name another file calls from a header",
     {"lib.h": "int Mean(const double* v, int n);\n",
      "a.cpp": '#include "lib.h"\nint F() { return 0; }\n',
      "b.cpp": "namespace {\nstatic double Mean(double a) { return a; }\n}  // namespace\ndouble G() { return Mean(1); }\n"},
     [("a.cpp", "b.cpp")], []),
    ("constants of one declaration list",
     {"a.cpp": "namespace {\nconstexpr int kRows = 1, kColumns = 2;\n}  // namespace\nint A() { return kColumns; }\n",
      "b.cpp": "namespace {\nconstexpr int kColumns = 3;\n}  // namespace\nint B() { return kColumns; }\n"},
     [("a.cpp", "b.cpp")], []),
    ("one enumerator name in two headers",
     {"x.h": "enum X { kStatSchwarz = 1 };\n", "y.h": "enum Y { kStatSchwarz = 7 };\n",
      "a.cpp": '#include "x.h"\nint A() { return kStatSchwarz; }\n',
      "b.cpp": '#include "y.h"\nint B() { return kStatSchwarz; }\n',
      "c.cpp": '#include "x.h"\nint C() { return 0; }\n'},
     [("a.cpp", "b.cpp"), ("b.cpp", "c.cpp")], [("a.cpp", "c.cpp")]),
    ("a class declared in a namespace and another of its name at file scope",
     {"pool.h": "inline namespace pool {\nclass Spec;\n}\nvoid Run(Spec& spec);\n",
      "system.h": "struct Spec { int x; };\n", "forward.h": "class Other;\n", "other.h": "class Other { int y; };\n",
      "a.cpp": '#include "pool.h"\nint A() { return 0; }\n', "b.cpp": '#include "system.h"\nint B() { return 1; }\n',
      "c.cpp": '#include "forward.h"\nint C() { return 2; }\n', "d.cpp": '#include "other.h"\nint D() { return 3; }\n'},
     [("a.cpp", "b.cpp")], [("c.cpp", "d.cpp")]),
    ("a macro of a source",
     {"a.cpp": "#define CHECKED(x) (x)\nint A() { return CHECKED(1); }\n",
      "b.cpp": "int CHECKED = 2;\nint B() { return CHECKED; }\n"},
     [("a.cpp", "b.cpp")], []),
]
for name, files, apart, together in cases:
    groups, _ = batches(files)
    for a, b in apart:
        expect("%s: %s and %s share a batch" % (name, a, b), groups[a] != groups[b] or groups[a].startswith("alone"))
    for a, b in together:
        expect("%s: %s and %s are apart" % (name, a, b), groups[a] == groups[b])

# A using-directive brings a namespace into the files after it: its file goes
# last in its batch, and a batch has one such file.
groups, order = batches({"a.cpp": "namespace n { int F(); }\nusing namespace n;\nint A() { return F(); }\n",
                         "b.cpp": "int B() { return 1; }\n", "c.cpp": "int C() { return 2; }\n",
                         "d.cpp": "namespace m { int H(); }\nusing namespace m;\nint D() { return H(); }\n"})
expect("the using-directive's file is not last in its batch",
       order.index("a.cpp") > max(order.index(p) for p in order if groups[p] == groups["a.cpp"] and p != "a.cpp"))
expect("two using-directive files share a batch", groups["a.cpp"] != groups["d.cpp"])

# Batches hold at most their size.
groups, _ = batches({"f%02d.cpp" % i: "int F%d() { return %d; }\n" % (i, i) for i in range(7)}, size=3)
sizes = {}
for group in groups.values():
    sizes[group] = sizes.get(group, 0) + 1
expect("a batch larger than its size: %s" % sizes, max(sizes.values()) <= 3)

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("unity batches: every case holds")
