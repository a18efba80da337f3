#!/usr/bin/env python3
"""Lays out the Object Reference from the keyword tables the program
dispatches on (object_tables.py), so that no view, procedure or data member
goes without its page:

- every view and procedure without a page gets one at
  docs/reference/objects/<object>/<word>.md: its syntax as typed, its other
  spellings, what kind of entry it is and a link back; a page that exists
  is never touched, as the pages are written on by hand from there;
- every object with data members gets docs/reference/objects/<object>/
  members.md, one "## @WORD" section a member; sections that exist keep
  their text, missing ones are added;
- the "## Views", "## Procedures" and "## Data members" sections of each
  object page are rewritten as lists of one line an entry, each line
  linking the entry's page and giving the first sentence of its page;
  what else such a section says (paragraphs that are not list lines)
  stays.

Run it after a table gains a row, then write the new page's words.

Usage: make_object_pages.py TOP"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import object_tables  # noqa: E402

TITLES = {
    "series": "Series", "alpha": "Alpha", "link": "Link", "group": "Group", "valmap": "Valmap",
    "matrix": "Matrix", "graph": "Graph", "table": "Table", "text": "Text", "equation": "Equation",
    "var": "VAR", "system": "System", "pool": "Pool", "model": "Model", "sspace": "Sspace",
    "logl": "Logl", "spool": "Spool", "factor": "Factor",
}
# The name an example uses for an object of the folder's kind.
SAMPLE_NAMES = {
    "series": "x", "alpha": "a", "link": "lk", "group": "g", "valmap": "map1", "matrix": "m",
    "graph": "gr", "table": "tab", "text": "tx", "equation": "eq1", "var": "var1", "system": "sys1",
    "pool": "pool1", "model": "mod1", "sspace": "ss1", "logl": "ll1", "spool": "sp1", "factor": "f1",
}
SECTION_OF_KIND = {"view": "Views", "procedure": "Procedures", "member": "Data members"}
SECTION_INTRO = {
    "view": "Typed as `{name}.view(options)`, shown with SHOW and kept with FREEZE:",
    "procedure": "Typed as `{name}.procedure(options) arguments`:",
    "member": "Read as `{name}.@member` in statements and expressions ([all the members](members.md) of the object):",
}


def read(path):
    with open(path, encoding="utf-8") as stream:
        return stream.read()


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as stream:
        stream.write(text)


def anchor(heading):
    """The anchor the help generator gives a heading."""
    text = heading.strip().lower().replace(" ", "-")
    return re.sub(r"[^a-z0-9_-]", "", text)


def article(word):
    return "an" if word[0].lower() in "aeio" else "a"


def first_sentence(text):
    """The first sentence of a page's first paragraph after its title (up to
    its first full stop or colon), ending with a full stop."""
    body = text.split("\n", 1)[1] if "\n" in text else ""
    for paragraph in re.split(r"\n\s*\n", body):
        paragraph = " ".join(paragraph.split())
        if paragraph and not paragraph.startswith(("#", "```", "|", "-")):
            paragraph = re.sub(r"^`[^`]*`: ", "", paragraph)
            paragraph = paragraph[:1].upper() + paragraph[1:]
            found = re.match(r"(.+?)[.:](\s|$)", paragraph)
            return (found.group(1) if found else paragraph.rstrip(".")) + "."
    return ""


def seeds(object_page):
    """What the object page already says of each word: word -> text, read
    from its list lines ("- `a`, `b`: what they are; `c`: ...") and member
    table rows, so a new page starts from the words written before."""
    found = {}
    if not os.path.isfile(object_page):
        return found
    for line in read(object_page).splitlines():
        if line.startswith("|"):
            cells = [cell.strip() for cell in line.strip("|").split("|")]
            if len(cells) >= 2:
                for word in re.findall(r"`(@?\w+)", cells[0]):
                    found.setdefault(word.upper(), cells[1])
            continue
        if not line.startswith("- "):
            continue
        for chunk in line[2:].split("; "):
            head, _, meaning = chunk.partition(": ")
            words = re.findall(r"`(@?\w+)`", head)
            if words and meaning and "`" not in head.replace("`" + "`, `".join(words) + "`", ""):
                for word in words:
                    found.setdefault(word.upper(), meaning.strip().rstrip("."))
    return found


def words_of_code(code):
    """'kEquationViewHeteroskedasticityTest' -> 'heteroskedasticity test'."""
    name = code.split(",")[-1].strip()
    name = re.sub(r"^k[A-Z][a-z]+(?:View|Proc)?", "", name)
    if not name or name.isdigit():
        return ""
    return " ".join(part.lower() for part in re.findall(r"[A-Z][a-z0-9]*|[0-9]+", name))


def stub(entry, summary):
    name = SAMPLE_NAMES[entry.folder]
    word = entry.name
    title = TITLES[entry.folder]
    lines = [f"# {title} {word}", "", summary, "", "## Syntax", "", "```"]
    if entry.kind == "view":
        lines += [f"{name}.{word}(options)", f"freeze(name) {name}.{word}(options)"]
    else:
        lines += [f"{name}.{word}(options) arguments"]
    lines += ["```", ""]
    if len(entry.words) > 1:
        lines += ["Also spelled " + ", ".join(f"`{other.lower()}`" for other in entry.words[1:]) + ".", ""]
    if entry.kind == "view":
        lines += [f"A view of the {title.lower()}: SHOW and a typed `{name}.{word}` display it, FREEZE keeps "
                  "what it shows as a table, graph or text object of its own.", ""]
    else:
        lines += [f"A procedure of the {title.lower()}: it changes the object or makes new objects from it, and "
                  "shows nothing of its own.", ""]
    lines += ["## See also", "", f"[{title.upper()}](../{entry.folder}.md)", ""]
    return "\n".join(lines)


def member_sections(text):
    sections = {}
    for match in re.finditer(r"^## (@\w+)\n(.*?)(?=^## |\Z)", text, re.M | re.S):
        sections[match.group(1)] = match.group(2).strip()
    return sections


def rewrite_section(page_text, heading, list_lines, intro):
    """The page with the section's list lines replaced by list_lines; its
    other paragraphs stay. A missing section is added before the example."""
    pattern = re.compile(r"^## " + re.escape(heading) + r"\n(.*?)(?=^## |\Z)", re.M | re.S)
    match = pattern.search(page_text)
    kept = []
    if match:
        for paragraph in re.split(r"\n\s*\n", match.group(1).strip()):
            lines = paragraph.splitlines()
            if not lines:
                continue
            plain = [line for line in lines if not line.startswith(("- ", "  ", "|"))
                     and not line.startswith(("Typed as", "Read as"))]
            if plain and len(plain) == len(lines):
                kept.append(paragraph)
    body = "\n".join([intro, ""] + list_lines)
    section = f"## {heading}\n\n{body}\n\n" + "".join(paragraph + "\n\n" for paragraph in kept)
    if match:
        return page_text[:match.start()] + section + page_text[match.end():]
    at = page_text.find("## Example")
    at = at if at >= 0 else len(page_text)
    return page_text[:at] + section + page_text[at:]


def main():
    top = sys.argv[1]
    objects = os.path.join(top, "docs", "reference", "objects")
    functions_members = member_sections(read(os.path.join(top, "docs", "reference", "functions", "members.md")))
    made = 0
    for folder, listed in object_tables.entries(top).items():
        object_page = os.path.join(objects, folder + ".md")
        said = seeds(object_page)
        # The pages of views and procedures.
        for entry in listed:
            if entry.kind == "member":
                continue
            path = os.path.join(objects, entry.page)
            if os.path.isfile(path):
                continue
            meaning = next((said[word] for word in entry.words if word in said), "") or words_of_code(entry.code)
            summary = (meaning[0].upper() + meaning[1:] + ".") if meaning else f"The `{entry.name}` {entry.kind}."
            write(path, stub(entry, summary))
            made += 1
        # The members page.
        members = [entry for entry in listed if entry.kind == "member"]
        members_path = os.path.join(objects, folder, "members.md")
        if members:
            existing = member_sections(read(members_path)) if os.path.isfile(members_path) else {}
            title = TITLES[folder]
            head = (read(members_path).split("\n## ", 1)[0].rstrip() if os.path.isfile(members_path) else
                    f"# {title} data members\n\nThe values {article(title)} {title.lower()} holds, read after its name and a dot "
                    f"in statements and expressions: `{SAMPLE_NAMES[folder]}.@name`. A member of an object not yet "
                    "estimated is an error.")
            parts = [head]
            for entry in members:
                # The spelling the Function Reference heads its entry with
                # names the section, so that links between the two agree.
                entry.words.sort(key=lambda w: w not in functions_members)
                word = entry.words[0]
                text = existing.get(word)
                if not text:
                    known = next((functions_members[w] for w in entry.words if w in functions_members), "")
                    text = known.split("\n\n")[0].strip()
                    if not text:
                        meaning = next((said[w] for w in entry.words if w in said), "")
                        text = (meaning[0].upper() + meaning[1:] + ".") if meaning else f"The {word.lower()} member."
                    if len(entry.words) > 1:
                        text += "\n\nAlso spelled " + ", ".join(f"`{w.lower()}`" for w in entry.words[1:]) + "."
                parts.append(f"## {word}\n\n{text}")
            parts.append(f"## See also\n\n[{title.upper()}](../{folder}.md), "
                         "[Data members of estimates](../../functions/members.md)")
            write(members_path, "\n\n".join(parts) + "\n")
        # The object page's lists.
        if not os.path.isfile(object_page):
            continue
        text = read(object_page)
        name = SAMPLE_NAMES[folder]
        for kind in ("view", "procedure", "member"):
            lines = []
            for entry in listed:
                if entry.kind != kind:
                    continue
                if kind == "member":
                    body = member_sections(read(members_path)).get(entry.words[0], "")
                    line = f"- [`{entry.words[0].lower()}`]({folder}/members.md#{anchor(entry.words[0])})"
                    sentence = first_sentence("#\n\n" + body)
                else:
                    line = f"- [`{entry.name}`]({entry.page})"
                    sentence = first_sentence(read(os.path.join(objects, entry.page)))
                    if len(entry.words) > 1:
                        line += " (" + ", ".join(f"`{other.lower()}`" for other in entry.words[1:]) + ")"
                lines.append(line + (": " + sentence if sentence else ""))
            # A section with no entries keeps what was written in it.
            if lines:
                text = rewrite_section(text, SECTION_OF_KIND[kind], lines, SECTION_INTRO[kind].format(name=name))
        write(object_page, text)
    print(f"{made} new pages")


if __name__ == "__main__":
    main()
