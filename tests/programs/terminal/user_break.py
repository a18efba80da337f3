#!/usr/bin/env python3
# Ctrl-C during a long view on 4,000,000 observations stops it with "User
# Break" and none of its output: the serial-correlation LM test with 50
# lags, a unit-root test with 50 lags and a correlogram of 2,000 lags each
# take seconds, and once ran to their end and paged their table (or, for
# the correlogram, the series' whole spreadsheet, the view a failed view
# falls back to) before the break was seen; the recursive residuals' graph
# was pictured before it. An estimation's passing progress lines are wiped
# before its output.
#
# Usage: user_break.py path/to/ostrel
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_session import Session

session = Session(os.path.abspath(sys.argv[1]), 24, 80, "user-break")
session.expect(r"> ")
session.type_line("wfcreate u 4000000")
session.expect(r"> ")
session.type_line("series y = nrnd")
session.expect(r"> ")
session.type_line("series x = nrnd")
session.expect(r"> ")
session.type_line("equation eqb.ls y c x")
session.expect(r"Prob\(F-statistic\)[^\n]*\n[^\n]*\n> ", timeout=60)

for view in ("eqb.auto(50)", "y.uroot(adf,lag=50)", "y.correl(2000)", "eqb.rls(r)"):
    session.type_line(view)
    session.expect(view.replace("(", r"\(").replace(")", r"\)") + r"\n")
    time.sleep(0.3)
    session.type("\x03")
    shown = session.expect(r"\n> ", timeout=30)
    if "User Break" not in shown:
        session.fail("%s: no User Break before the prompt" % view)
    # The break's echo and message, and nothing of the view: the passing
    # progress line, drawn over itself and wiped, does not count.
    shown = re.sub(r"\r[^\r\n]*?\x1b\[K", "", shown)
    # A line typed while the previous prompt was being drawn can be echoed
    # twice (by the terminal, then by the line editor): that is not output.
    rest = shown.replace(view, "").replace("^C", "").replace("User Break", "").replace("\x07", "").strip(" \n>")
    if rest:
        session.fail("%s printed %r besides the break" % (view, rest[:300]))

# An iterative estimation's passing lines ("Iteration 3 ...", drawn over
# each other) are wiped before its table, so the table's first rule does
# not start at the end of the last one.
session.type_line("smpl 1 5000")
session.expect(r"> ")
session.type_line("equation ea.ls y c x ar(1)")
shown = session.expect(r"Inverted AR Roots[^\n]*\n[^\n]*\n(\r\x1b\[K)?> ", timeout=60)
if not re.search(r"\r[^\r\n\x1b]+\x1b\[K", shown):
    session.fail("the estimation showed no passing line to wipe")
left = re.search(r"\r([^\r\n\x1b]+)\x1b\[K(?!\r)", shown)
if left:
    session.fail("the passing line %r was left for the output to follow" % left.group(1))

session.leave()
