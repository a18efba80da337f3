#!/usr/bin/env python3
# Text typed on a terminal whose locale is UTF-8 reaches the command as a
# program file's text does: accented letters in a name, in an alpha value
# and in a shell line arrive whole (the line editor once dropped every byte
# above 127, so that "series café" made CAF), and a character Windows-1252
# cannot hold is named in a warning instead of vanishing.
#
# Usage: typed_text.py path/to/ostrel
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_session import Session

session = Session(os.path.abspath(sys.argv[1]), 200, 160, "typed-text")
session.expect(r"> ")
session.type_line("wfcreate u 2")
session.expect(r"> ")
# A name holds ASCII letters only: the whole name is refused (once the
# é was dropped and CAF made without a word).
session.type_line("series café = 1")
session.expect(r"CAFé is an illegal or reserved name")
session.expect(r"> ")
session.type_line('alpha nm = "naïve größe"')
session.expect(r'NM = "naïve größe" successfully computed')
session.expect(r"> ")
session.type_line("shell echo café")
session.expect(r"\ncafé\n")
session.expect(r"> ")
session.type_line('alpha snow = "a ☃ b"')
session.expect(r'Warning: 1 character that Windows-1252 cannot hold read as "\?" in "alpha snow = "a \? b""')
session.expect(r"> ")
session.leave()
