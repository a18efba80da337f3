#!/usr/bin/env python3
"""Runs tools/hook_table.py --check over small trees of a lower library that
declares a hook and upper ones that register it: one provider that
registers the hook whole passes; a second provider, a hook filled field by
field, a Register after a Get in one function (a constructor's initialisers
included) fail naming the hook and the files; comments, strings and tests do
not count; the exceptions file lets a listed breach pass and fails on a row
that matches none."""

import os
import subprocess
import sys
import tempfile

top = sys.argv[1]
script = os.path.join(top, "tools", "hook_table.py")
failures = []

LAYERS = "low 0\nmid 1\nhigh 2\ntests outside\n"
HEADER = ("struct PingAccess {\n    int (*Ping)();\n    int (*Pong)();\n};\n"
          "void RegisterPingAccess(const PingAccess& access);\n"
          "const PingAccess& GetPingAccess();\n")
DEFINITION = ('#include "low/ping.h"\nnamespace {\nPingAccess ping;\n}\n'
              "void RegisterPingAccess(const PingAccess& access) { ping = access; }\n"
              "const PingAccess& GetPingAccess() { return ping; }\n")
WHOLE = ('#include "low/ping.h"\nint One() { return 1; }\n'
         "void StartHigh() {\n    PingAccess access;\n    access.Ping = One;\n    access.Pong = One;\n"
         "    RegisterPingAccess(access);\n}\n")
# A hook filled field by field: read, one field changed, registered again.
FIELD = ('#include "low/ping.h"\nint %s() { return 2; }\n'
         "void Start%s() {\n    PingAccess access = GetPingAccess();\n    access.%s = %s;\n"
         "    RegisterPingAccess(access);\n}\n")


def check(files, exceptions=None):
    """(status, output) of the check over the base tree and files."""
    tree = {"tools/layers.txt": LAYERS, "low/ping.h": HEADER, "low/ping.cpp": DEFINITION}
    tree.update(files)
    if exceptions is not None:
        tree["tools/hook_exceptions.txt"] = exceptions
    with tempfile.TemporaryDirectory() as root:
        for name, text in tree.items():
            os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
            with open(os.path.join(root, name), "w") as f:
                f.write(text)
        result = subprocess.run([sys.executable, script, root, "--check"], capture_output=True, text=True)
        return result.returncode, result.stdout + result.stderr


# name | files besides the hook's header and definition | exceptions file | texts the failure names, or None to pass
cases = [
    ("one provider registering whole", {"high/start.cpp": WHOLE}, None, None),
    ("a second provider in another layer",
     {"high/start.cpp": WHOLE, "mid/start.cpp": WHOLE.replace("StartHigh", "StartMid").replace("One", "Two")}, None,
     ["hook PingAccess has 2 providers", "high/start.cpp", "mid/start.cpp"]),
    ("a second provider in the same folder",
     {"high/start.cpp": WHOLE, "high/again.cpp": WHOLE.replace("StartHigh", "StartAgain").replace("One", "Two")}, None,
     ["hook PingAccess has 2 providers", "high/again.cpp", "high/start.cpp"]),
    ("filled field by field by two files",
     {"high/a.cpp": FIELD % ("A", "A", "Ping", "A"), "high/b.cpp": FIELD % ("B", "B", "Pong", "B")}, None,
     ["hook PingAccess has 2 providers", "high/a.cpp:6: RegisterPingAccess follows GetPingAccess",
      "high/b.cpp:6: RegisterPingAccess follows GetPingAccess"]),
    ("get, change and register by the one provider",
     {"high/start.cpp": FIELD % ("A", "A", "Ping", "A")}, None,
     ["high/start.cpp:6: RegisterPingAccess follows GetPingAccess in the same function"]),
    ("a Get in a constructor's initialisers, the Register in its body",
     {"high/quiet.cpp": '#include "low/ping.h"\nclass Quiet {\npublic:\n'
                        "    Quiet() : saved_(GetPingAccess()) {\n        PingAccess quiet = saved_;\n"
                        "        quiet.Ping = nullptr;\n        RegisterPingAccess(quiet);\n    }\n"
                        "private:\n    PingAccess saved_;\n};\n"}, None,
     ["high/quiet.cpp:7: RegisterPingAccess follows GetPingAccess"]),
    ("a Get in another function of the provider's file",
     {"high/start.cpp": WHOLE + "int Ask() { return GetPingAccess().Ping(); }\n"
                        "void Later() {\n    if (Ask()) return;\n}\n"}, None, None),
    ("a Get after the Register in one function",
     {"high/start.cpp": WHOLE.replace("    RegisterPingAccess(access);\n",
                                      "    RegisterPingAccess(access);\n    GetPingAccess().Ping();\n")}, None, None),
    ("calls in comments, strings and tests are no providers",
     {"high/start.cpp": WHOLE,
      "mid/note.cpp": '// RegisterPingAccess(GetPingAccess());\n'
                      'const char* kNote = "RegisterPingAccess(x)";\n'
                      'const char* kRaw = R"(RegisterPingAccess(y))";\n/* RegisterPingAccess(z); */\n',
      "tests/ping_test.cpp": FIELD % ("T", "T", "Ping", "T")}, None, None),
    ("a listed breach",
     {"high/a.cpp": FIELD % ("A", "A", "Ping", "A"), "high/b.cpp": FIELD % ("B", "B", "Pong", "B")},
     "# Two dialogs fill the hook.\nPingAccess  providers get-change-register\n", None),
    ("a breach of a rule its row does not list",
     {"high/a.cpp": FIELD % ("A", "A", "Ping", "A"), "high/b.cpp": FIELD % ("B", "B", "Pong", "B")},
     "PingAccess  providers\n", ["high/a.cpp:6: RegisterPingAccess follows GetPingAccess"]),
    ("a row that matches no breach",
     {"high/start.cpp": WHOLE}, "# Fixed since.\nPingAccess  providers\n",
     ["tools/hook_exceptions.txt:2: hook PingAccess no longer breaks the rule providers"]),
    ("a row with an unknown rule",
     {"high/start.cpp": WHOLE}, "PingAccess  several\n", ["tools/hook_exceptions.txt:1: a row is a hook and the rules"]),
]

for name, files, exceptions, expected in cases:
    status, output = check(files, exceptions)
    if expected is None:
        if status != 0:
            failures.append(f"{name}: refused: {output}")
    elif status == 0 or any(text not in output for text in expected):
        failures.append(f"{name}: not refused naming {expected}: {output}")

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
