#!/usr/bin/env python3
"""Writes the table of every hook for the start-up check.

A hook is a struct of function pointers declared in a header together with
its `void RegisterX(const T& access);` and `const T& GetX();`. The script
reads every header of the library folders, finds each such struct, and
writes a C++ file with one row per field of each hook: "Hook.Field", its
header and a function that tells whether the registered hook has the field
set. StartOstrel's check walks that table, so a hook (or a field of one)
that no layer registers stops a Debug start-up by name.

    hook_table.py SOURCE_ROOT OUTPUT.cpp     writes the table (unchanged files are left alone)
    hook_table.py SOURCE_ROOT --list         prints one hook a line: name, fields, header
    hook_table.py SOURCE_ROOT --check        checks that every hook has one provider

A hook header without its Get function, or a struct with two Register
functions, is an error: the check and ScopedHook need the getter.

A hook has one provider, which registers it whole, once: --check fails,
naming the hook and the files, when the library code (the folders ranked
in tools/layers.txt) calls a hook's Register from more than one file
("providers"), and when a Register follows a Get of the same hook in one
function ("get-change-register": a layer that reads a hook, changes a field
and registers it again depends on the order of start-up). The hooks that
break a rule today are listed, with the rule, in tools/hook_exceptions.txt;
a row there that no longer matches a breach fails too, so the list only
shrinks. Tests, which swap hooks through ScopedHook, are not library code.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from symbol_tables import read_layers  # noqa: E402

REGISTER = re.compile(r"^void (Register\w+)\(const (\w+)& \w+\);", re.M)
FIELD = re.compile(r"\(\*(\w+)\)\(")
EXCEPTIONS = os.path.join("tools", "hook_exceptions.txt")
RULES = ("providers", "get-change-register")


def ranked_folders(root):
    """The folders of tools/layers.txt that have a rank, the program's
    included."""
    return sorted(read_layers(os.path.join(root, "tools", "layers.txt")))


def files_below(root, folders, suffixes):
    for top in folders:
        for folder, subfolders, files in os.walk(os.path.join(root, top)):
            subfolders.sort()
            for name in sorted(files):
                if name.endswith(suffixes):
                    yield os.path.relpath(os.path.join(folder, name), root)


def headers(root):
    # The libraries' headers: the program's own are included by no library.
    return files_below(root, [folder for folder in ranked_folders(root) if folder != "app"], (".h",))


def struct_body(text, name):
    match = re.search(r"^struct " + name + r" \{(.*?)^\};", text, re.M | re.S)
    return match.group(1) if match else None


def find_hooks(root):
    hooks = []
    errors = []
    for header in headers(root):
        with open(os.path.join(root, header), encoding="latin-1") as stream:
            text = stream.read()
        for register, hook in REGISTER.findall(text):
            body = struct_body(text, hook)
            if body is None:
                continue
            fields = FIELD.findall(body)
            if not fields:
                continue
            getters = re.findall(r"^const " + hook + r"& (Get\w+)\(\);", text, re.M)
            if len(getters) != 1:
                errors.append(f"{header}: hook {hook} needs exactly one 'const {hook}& Get...();'")
                continue
            hooks.append({"name": hook, "header": header.replace(os.sep, "/"),
                          "register": register, "get": getters[0], "fields": fields})
    names = [hook["name"] for hook in hooks]
    for name in sorted(set(names)):
        if names.count(name) > 1:
            errors.append(f"hook {name} is declared more than once")
    hooks.sort(key=lambda hook: hook["name"])
    return hooks, errors


# Comments, string and character literals (raw strings too) and
# preprocessor lines, which the provider check must not read as code.
NOT_CODE = re.compile(r'R"([^ ()\\\t\n]{0,16})\((?:.|\n)*?\)\1"|//[^\n]*|/\*(?:.|\n)*?\*/|'
                      r'"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'|^[ \t]*#(?:[^\n]*\\\n)*[^\n]*', re.M)
SCOPE_HEAD = re.compile(r'^(?:(?:public|private|protected)\s*:\s*)*(?:namespace\b|extern\s*""|'
                        r'(?:template\s*<[^(){};]*>\s*)?(?:class|struct|union|enum)\b)')


def code_only(text):
    """The text with everything but code blanked, lengths and lines kept."""
    return NOT_CODE.sub(lambda match: re.sub(r"[^\n]", " ", match.group(0)), text)


def function_extents(code):
    """(start, end) of every outermost function body (or initialiser) with
    its head: the text from the end of the statement or block before it,
    so that a constructor's member initialisers count as its own."""
    extents = []
    stack = []  # (is_code, head_start) of each open brace
    boundary = 0  # just past the last ';', '{' or '}'
    for match in re.finditer(r"[{};]", code):
        position = match.start()
        if match.group(0) == "{":
            head = code[boundary:position].strip()
            is_code = "(" in head or not SCOPE_HEAD.match(head)
            stack.append((is_code, boundary))
        elif match.group(0) == "}" and stack:
            is_code, head_start = stack.pop()
            if is_code and not any(code_block for code_block, _ in stack):
                extents.append((head_start, position + 1))
        boundary = position + 1
    return extents


def find_breaches(root, hooks):
    """{(hook, rule): [message, ...]} of every breach of the one-provider
    rules in the library code."""
    calls = {hook["name"]: [] for hook in hooks}  # (file, offset, code, extents) of each Register call
    by_register = {hook["register"]: hook["name"] for hook in hooks}
    register_call = re.compile(r"\b(Register\w+)\s*\(")
    for path in files_below(root, ranked_folders(root), (".h", ".cpp", ".c", ".inc")):
        with open(os.path.join(root, path), encoding="latin-1") as stream:
            text = stream.read()
        if "Register" not in text:
            continue
        code = code_only(text)
        extents = None
        for match in register_call.finditer(code):
            name = by_register.get(match.group(1))
            # The declaration and the definition are not calls.
            if not name or re.search(r"\bvoid\s+$", code[max(0, match.start() - 40):match.start()]):
                continue
            if extents is None:
                extents = function_extents(code)
            calls[name].append((path.replace(os.sep, "/"), match.start(), code, extents))
    breaches = {}
    for hook in hooks:
        name = hook["name"]
        files = sorted({path for path, _, _, _ in calls[name]})
        if len(files) > 1:
            breaches.setdefault((name, "providers"), []).append(
                f"hook {name} has {len(files)} providers: {hook['register']} is called in {', '.join(files)}")
        getter = re.compile(r"\b" + hook["get"] + r"\s*\(")
        for path, offset, code, extents in calls[name]:
            for start, end in extents:
                if start <= offset < end:
                    if getter.search(code, start, offset):
                        line = code.count("\n", 0, offset) + 1
                        breaches.setdefault((name, "get-change-register"), []).append(
                            f"{path}:{line}: {hook['register']} follows {hook['get']} in the same function "
                            f"(hook {name} read, changed and registered again)")
                    break
    return breaches


def read_exceptions(root):
    """{(hook, rule): line number} of the allowed breaches, and the errors
    of malformed rows."""
    allowed, errors = {}, []
    path = os.path.join(root, EXCEPTIONS)
    if not os.path.exists(path):
        return allowed, errors
    with open(path) as stream:
        for number, line in enumerate(stream, 1):
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            if len(words) < 2 or any(rule not in RULES for rule in words[1:]):
                errors.append(f"{EXCEPTIONS}:{number}: a row is a hook and the rules it may break ({', '.join(RULES)})")
                continue
            for rule in words[1:]:
                allowed[(words[0], rule)] = number
    return allowed, errors


def check_providers(root, hooks):
    """The errors of the one-provider check, allowed breaches left out."""
    breaches = find_breaches(root, hooks)
    allowed, errors = read_exceptions(root)
    for key in sorted(breaches):
        if key not in allowed:
            errors.extend(breaches[key])
    for (name, rule), number in sorted(allowed.items(), key=lambda item: item[1]):
        if (name, rule) not in breaches:
            errors.append(f"{EXCEPTIONS}:{number}: hook {name} no longer breaks the rule {rule}: delete it from the list")
    return errors


def table_source(hooks):
    lines = ["// Generated by tools/hook_table.py from the hook headers; do not edit.",
             "// Every field of every hook, for the start-up check of ui/shell/ostrel_startup.cpp.",
             '#include "ui/shell/hook_table.h"', ""]
    for header in sorted({hook["header"] for hook in hooks}):
        lines.append(f'#include "{header}"')
    lines += ["", "const HookTableRow kHookTable[] = {"]
    count = 0
    for hook in hooks:
        for field in hook["fields"]:
            lines.append(f'    {{"{hook["name"]}.{field}", "{hook["header"]}", '
                         f'[] {{ return {hook["get"]}().{field} != nullptr; }}}},')
            count += 1
    lines += ["};", "", f"const int kHookTableSize = {count};", ""]
    return "\n".join(lines)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    root, output = argv[1], argv[2]
    hooks, errors = find_hooks(root)
    for error in errors:
        sys.stderr.write(f"hook_table.py: {error}\n")
    if errors:
        return 1
    if output == "--check":
        errors = check_providers(root, hooks)
        for error in errors:
            sys.stderr.write(f"hook_table.py: {error}\n")
        if errors:
            return 1
        excepted = sorted({name for name, _ in read_exceptions(root)[0]})
        but = f" but the {len(excepted)} of {EXCEPTIONS} ({', '.join(excepted)})" if excepted else ""
        print(f"hooks: {len(hooks)} hooks, each registered whole by one provider{but}")
        return 0
    if output == "--list":
        for hook in hooks:
            print(f"{hook['name']}\t{len(hook['fields'])}\t{hook['header']}")
        return 0
    source = table_source(hooks)
    try:
        with open(output, encoding="latin-1") as stream:
            if stream.read() == source:
                return 0
    except FileNotFoundError:
        pass
    with open(output, "w", encoding="latin-1") as stream:
        stream.write(source)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
