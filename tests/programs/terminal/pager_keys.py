#!/usr/bin/env python3
# The pager takes its keys only after its prompt: lines typed ahead of it
# ("show gdp" and "gdp.stats" at once) and text pasted at its prompt are
# the command line's, and run after the paging ends (the pager once ate
# "gdp." one key a screen and ran "stats"). A key after the prompt pages
# on.
#
# Usage: pager_keys.py path/to/ostrel
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_session import Session

MORE = r"-- more -- \(Enter or space: next screen, q: stop\) "
# GDP = @trend over 100 observations: its mean is 49.5.
STATS = r"Mean +49\.50000\n"

session = Session(os.path.abspath(sys.argv[1]), 24, 80, "pager-keys")
session.expect(r"> ")
session.type_line("wfcreate u 100")
session.expect(r"> ")
session.type_line("series gdp = @trend")
session.expect(r"> ")

# Typed ahead: the first screen, the prompt, and the typed line waits.
session.type("show gdp\rgdp.stats\r")
session.expect(MORE)
session.read_for(0.5)
if "Mean" in session.screen[session.seen:]:
    session.fail("the typed-ahead line ran before the pager's prompt was answered")
# Space: the next screen, whose first row is observation 24 (value 23).
session.type(" ")
session.expect(r"24 +23\.00000\n")
session.expect(MORE)
session.type("q")
shown = session.expect(STATS)
if "not defined" in shown or "-- more --" in shown:
    session.fail("the typed-ahead line did not run whole after q")
session.expect(r"\n> ")

# Pasted at the prompt: the paging ends and the pasted line runs.
session.type_line("show gdp")
session.expect(MORE)
session.type("gdp.stats\r")
shown = session.expect(STATS)
if "-- more --" in shown or "not defined" in shown:
    session.fail("the paste was taken as keys")
session.expect(r"\n> ")

session.leave()
