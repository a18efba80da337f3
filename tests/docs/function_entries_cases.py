#!/usr/bin/env python3
"""The check of function entries on a tree of its own: the names it must
require (statement and formula @-names, the old-style words, the @-members,
the argument-free names and date parts, the @-words resolved by name), those
it must not (operator words, argument-count variants, lower-case rows), and
an entry for a name that no table holds.

Usage: function_entries_cases.py PATH_TO_function_entries.py
"""
import pathlib
import subprocess
import sys
import tempfile

TREE = {
    "command/operator_keywords.def": """\
OPERATOR_KEYWORD("AND", kTokenAnd, kTokenAnd)
OPERATOR_KEYWORD("RND", kTokenRnd, kTokenRnd)
OPERATOR_KEYWORD("@NOW", kTokenFunctionNoArguments, kFunctionNow)
OPERATOR_KEYWORD("@ABS", kTokenFunction, kFunctionAbs)
OPERATOR_KEYWORD("ABS", kTokenFunction, kFunctionAbs)
""",
    "command/member_keywords.def": """\
// @-members: MEMBER_KEYWORD(text, token, subCode)
MEMBER_KEYWORD("@R2", kTokenNumberMember, kTokenNumberMember)
""",
    "expr/eval/rpn_opcodes.def": """\
RPN_OPCODE(25000, OP_PUSH_SERIES, 1, 1, "")
RPN_FUNCTION(25061, OP_PCH, "PCH")
RPN_OPCODE(25174, OP_EQNA, 0, 0, "EQNA")
RPN_OPCODE(25175, OP_EQNA_LOWER, 0, 0, "eqna")
RPN_FUNCTION(25109, OP_VAL, "VAL")
RPN_FUNCTION(25221, OP_VAL2, "VAL2")
RPN_OPCODE(25106, OP_LOG10, 0, 0, "LOG10")
""",
    "expr/compiler/formula_scanner.cpp": """\
const char* const kArgumentFreeNames[] = {"NOW", "OBSRANGE"};
const char* const kDatePartNames[] = {"YEAR", "MONTH"};
    static const Variant kVariants[] = {
        {OP_VAL, 2, OP_VAL2},
    };
""",
    "expr/compiler/formula_names.cpp": """\
void RPNCompiler::ClassifyWord() {
    if (length == 3 && std::strcmp(name, "NOT") == 0) return;
}
void RPNCompiler::ResolveAtWord() {
    if (std::strcmp(name, "COEF") == 0) return;
    bool trend = std::strcmp(name, "TREND") == 0;
}
void RPNCompiler::ReadGroupArgument(int32_t function) {
    if (word_.EqualsChars("@GRP")) return;
}
void RPNCompiler::ResolveName() {
    if (std::strcmp(name, "CROSSNAME") == 0) return;
}
""",
}

REQUIRED = ["@R2", "@ABS", "ABS", "@NOW", "@PCH", "@EQNA", "@VAL", "@LOG10", "@OBSRANGE", "@YEAR", "@MONTH",
            "@COEF", "@TREND", "@GRP"]


def run(check, root, entries):
    folder = root / "docs/reference/functions"
    for old in folder.glob("*.md"):
        old.unlink()
    # Entries in two files and in either case count alike.
    half = len(entries) // 2
    (folder / "a.md").write_text("# A\n\n" + "".join("## %s\n\ntext\n\n" % e for e in entries[:half]))
    (folder / "b.md").write_text("# B\n\n" + "".join("## %s\n\ntext\n\n" % e.lower() for e in entries[half:]))
    result = subprocess.run([sys.executable, check, str(root)], capture_output=True, text=True)
    return result.returncode, result.stdout


def main():
    check = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        for name, text in TREE.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text)
        (root / "docs/reference/functions").mkdir(parents=True)

        code, out = run(check, root, REQUIRED)
        if code != 0:
            failures.append("every name documented, yet the check failed:\n" + out)

        missing = ["@PCH", "ABS", "@TREND", "@MONTH", "@R2"]
        code, out = run(check, root, [n for n in REQUIRED if n not in missing])
        listed = [line.strip() for line in out.splitlines()[1:]]
        if code == 0 or sorted(listed) != sorted(missing):
            failures.append("expected a failure naming %s, got status %d:\n%s" % (missing, code, out))
        for name in ("AND", "RND", "@VAL2", "@eqna", "@NOT", "@CROSSNAME"):
            if name in listed:
                failures.append("%s is no function name, yet the check asks for it" % name)

        # An entry for a name the tables lack fails, an operator's word or
        # symbol does not.
        code, out = run(check, root, REQUIRED + ["@GONE", "AND", "+", "<>"])
        listed = [line.strip() for line in out.splitlines()[1:]]
        if code == 0 or listed != ["@GONE"]:
            failures.append("expected a failure naming the entry @GONE, got status %d:\n%s" % (code, out))
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
