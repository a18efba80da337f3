#!/usr/bin/env python3
# The first session of a new user, typed into ostrel on a pseudo-terminal
# (the program drivers give none): a CSV read through the read wizard with
# its defaults, the workfile's objects listed, a series and its statistics,
# an estimation, its residuals' correlogram, a residual test through its
# dialog (its choices listed with ?), a dialog cancelled with Ctrl-C and
# with "." so that the next line runs as a command, a forecast whose
# dialog asks for its graph and evaluation, the forecast graph written as
# a PNG with the evaluation printed, FORECAST typed alone, a save and the
# exit.
#
# Usage: first_session.py path/to/ostrel
# The CSV is written here: 8 quarters whose values are given below, so the
# expected numbers are the file's own (gdp 100, 102, ..., 114; cons 60.5,
# 61.5, ...). Each step waits for what it expects and fails with the
# screen so far when it does not come within its time.
import os
import pty
import re
import select
import shutil
import signal
import struct
import sys
import tempfile
import time
import fcntl
import termios

OSTREL = os.path.abspath(sys.argv[1])
folder = tempfile.mkdtemp(prefix="ostrel-first-session-")
rows = ["date,gdp,cons"]
for i in range(8):
    rows.append("%dQ%d,%g,%g" % (2000 + i // 4, i % 4 + 1, 100 + 2 * i, 60.5 + i + (0.25 if i % 2 else 0)))
with open(os.path.join(folder, "macro.csv"), "w") as csv:
    csv.write("\n".join(rows) + "\n")
# A program whose fourth line fails.
with open(os.path.join(folder, "broken.prg"), "w") as program:
    program.write("' a program that fails\nscalar a = 1\n\nseries b = nosuchfunction(a)\nscalar c = 2\n")

pid, master = pty.fork()
if pid == 0:
    # Settings of its own, as a new user has: the save asks its storage.
    # Its temporary files stay in the session's folder too, apart from
    # those of another checkout's session.
    os.makedirs(os.path.join(folder, "home"))
    os.makedirs(os.path.join(folder, "tmp"))
    os.environ["HOME"] = os.path.join(folder, "home")
    os.environ["XDG_CONFIG_HOME"] = os.path.join(folder, "home", ".config")
    os.environ["TMPDIR"] = os.path.join(folder, "tmp")
    os.chdir(folder)
    # Started with SIGINT blocked, as some job runners start their jobs (the
    # mask is inherited through exec): Ctrl-C must still reach the dialog.
    signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGINT})
    os.execv(OSTREL, [OSTREL])

# A screen tall enough that nothing here pages.
fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", 200, 160, 0, 0))
screen = ""
seen = 0


def fail(why):
    sys.stdout.write(screen)
    sys.stdout.write("\n--- FAILED: %s\n" % why)
    try:
        os.kill(pid, signal.SIGKILL)
    except OSError:
        pass
    shutil.rmtree(folder, ignore_errors=True)
    sys.exit(1)


def expect(pattern, timeout=20.0):
    """Waits for the pattern in what came after the last match; returns the match."""
    global screen, seen
    end = time.time() + timeout
    regex = re.compile(pattern)
    while True:
        found = regex.search(screen, seen)
        if found:
            seen = found.end()
            return found
        left = end - time.time()
        if left <= 0:
            fail("no %r" % pattern)
        ready, _, _ = select.select([master], [], [], left)
        if ready:
            try:
                chunk = os.read(master, 65536)
            except OSError:
                chunk = b""
            if not chunk:
                fail("ostrel ended waiting for %r" % pattern)
            screen += chunk.decode("utf-8", "replace").replace("\r\n", "\n")


def enter_until(pattern, timeout=30.0):
    """Presses Enter at each question (a line ending "]: " or "]? ") until the pattern comes."""
    global screen, seen
    end = time.time() + timeout
    regex = re.compile(pattern)
    prompt = re.compile(r"\][:?] $")
    # A question already on the screen is answered too (Enter is every
    # question's default, so an Enter too many does no harm).
    answered = -1
    while True:
        found = regex.search(screen, seen)
        if found:
            seen = found.end()
            return found
        if len(screen) > answered and prompt.search(screen):
            answered = len(screen)
            type_line("")
            continue
        left = end - time.time()
        if left <= 0:
            fail("no %r" % pattern)
        ready, _, _ = select.select([master], [], [], min(left, 0.2))
        if ready:
            try:
                chunk = os.read(master, 65536)
            except OSError:
                chunk = b""
            if not chunk:
                fail("ostrel ended waiting for %r" % pattern)
            screen += chunk.decode("utf-8", "replace").replace("\r\n", "\n")


def type_line(text):
    os.write(master, text.encode() + b"\r")


def answer(prompt, text):
    expect(prompt)
    type_line(text)


expect(r"> ")
# The wizard, every page with its defaults (Enter), then the table's sheet.
type_line("wfopen macro.csv")
start = len(screen)
enter_until(r"8 rows read")
wizard = screen[start:]
for asked in (r"Step 1 of 3", r"Skip lines \(number\) \[0\]: ", r"\(N\) Next > / \(F\) Finish", r"Step 2 of 3",
              r"Standard delimiter \(1 single comma, 2 single tab, \.\.\.\) \[1\]: ", r"Step 3 of 3",
              r"Header lines \(number\) \[1\]: ", r"\(F\) Finish \[Finish\]\? ", r"Table read specification",
              r"Enter a list of names or patterns \(text\) \[\*\]: "):
    if not re.search(asked, wizard):
        fail("the wizard did not ask %r" % asked)
# Every question says what it asks for.
unlabelled = re.search(r"(^|\n)(\((text|number)\) [^\n]*)", wizard)
if unlabelled:
    fail("the wizard asked %r with no label" % unlabelled.group(2))
# The workfile's window opens with the read: its list comes before the
# next prompt, and a line that opens no workfile does not list it again.
enter_until(r"Workfile: MACRO   Page: \S+\n Range:  2000Q1 2001Q4   --   8 obs\n")
expect(r"Name\s+Type\s+Label\n")
expect(r"cons\s+series\n")
expect(r"gdp\s+series\n")
expect(r"\n> ")
start = len(screen)
type_line("scalar listed = 1")
expect(r"\n> ")
if "Workfile: " in screen[start:]:
    fail("a line that opened no workfile listed one")

# The objects: names and types, as numbers (no alpha series but the date).
type_line("show macro")
expect(r"Name\s+Type")
expect(r"cons\s+series")
expect(r"gdp\s+series")
expect(r"\n> ")
type_line("gdp.stats")
expect(r"Mean\s+107\.0000")
expect(r"\n> ")

# Estimation, then the heteroskedasticity test through its dialog.
type_line("equation eq1.ls cons c gdp")
expect(r"Dependent Variable: CONS")
expect(r"\n> ")
# The residuals' correlogram as text; its first lag from R:
#   i<-0:7; gdp<-100+2*i; cons<-60.5+i+ifelse(i%%2==1,0.25,0)
#   e<-resid(lm(cons~gdp)); acf(e,plot=FALSE); pacf(e,plot=FALSE)
#   Box.test(e,lag=1,type="Ljung")   # -0.875, -0.875, 8.75, p 0.0031
type_line("eq1.correl(4)")
expect(r"Correlogram of Residuals\n")
expect(r" 1 -0\.875 -0\.875 8\.7500 0\.003\n")
expect(r"\n> ")
type_line("eq1.hettest")
expect(r"eq1\.hettest without its arguments opens its dialog \(\. cancels it\); typed whole: ")
answer(r"Test type \(1 Breusch-Pagan-Godfrey, 2 Harvey, \.\.\.\) \[1\]: ", "?")
expect(r"  5\) White")
answer(r"Test type .*\[1\]: ", "wfstats")
expect(r'"wfstats" is not one of the choices')
answer(r"Test type .*\[1\]: ", "2")
answer(r"Regressors \(text\) \[C GDP\]: ", "")
answer(r"\(O\) OK / \(C\) Cancel \[OK\]\? ", "")
expect(r"Heteroskedasticity Test: Harvey")
expect(r"\n> ")

# Ctrl-C at a question cancels the dialog; the next line is a command.
type_line("eq1.hettest")
expect(r"Test type .*\[1\]: ")
os.write(master, b"\x03")
expect(r"cancelled")
type_line("wfstats")
expect(r"Workfile Statistics")
expect(r"\n> ")
# So does a line beginning with ".".
type_line("show")
answer(r"Objects to display in a single window \(text\) \[\]: ", ".")
expect(r"cancelled")
type_line("scalar n = 3")
type_line("show n")
expect(r"Scalar N = 3")
expect(r"\n> ")

# The forecast dialog asked for its graph and evaluation: the picture.
type_line("eq1.forecast")
answer(r"Forecast name \(text\) \[CONSF\]: ", "")
answer(r"S\.E\. \(optional\) \(text\) \[\]: ", "")
answer(r"Forecast sample \(text\) \[[^\]]*\]: ", "")
answer(r"Coef uncertainty in S\.E\. calc \(Y/N\) \[Y\]: ", "")
answer(r"Forecast graph \(Y/N\) \[N\]: ", "y")
answer(r"Forecast evaluation \(Y/N\) \[N\]: ", "y")
answer(r"\(Y/N\) \[Y\]: ", "")
answer(r"\(O\) OK / \(C\) Cancel \[OK\]\? ", "")
# The evaluation prints before the picture's path.
expect(r"Root Mean Squared Error")
picture = expect(r"(/\S*eq1_graph\.png)\n").group(1)
expect(r"> ")
type_line("eq1.forecast(e) consf")
expect(r"Root Mean Squared Error")
expect(r"\n> ")
# FORECAST typed alone asks about the equation estimated last.
type_line("forecast")
answer(r"Forecast name \(text\) \[CONSF\]: ", ".")
expect(r"cancelled")
expect(r"\n> ")

# Save (the storage question kept as shown), then leave.
type_line("wfsave macro")
expect(r"Series storage \(1 Single precision.*\) \[2\]: ")
type_line("")
answer(r"Use compression \(Y/N\) \[N\]: ", "")
# Not asked again on each save.
answer(r"Prompt on each Save \(Y/N\) \[Y\]: ", "n")
answer(r"\(O\) OK / \(C\) Cancel \[OK\]\? ", "")
expect(r"\n> ")
again = len(screen)
type_line("wfsave macro")
answer(r"Overwrite\?\n\(Y\) Yes / \(N\) No \[Yes\]\? ", "")
expect(r"\n> ")
if "Series storage" in screen[again:]:
    fail("the save asked its storage again")
# A program's error names its file and line.
type_line("run broken")
expect(r'NOSUCHFUNCTION is not defined in "SERIES B = NOSUCHFUNCTION\(A\)" \(\S*broken\.prg, line 4\)')
expect(r"\n> ")
# Under an error limit the run logs the error, names its place too, and
# goes on to the lines after it.
type_line("run(3) broken")
expect(r'NOSUCHFUNCTION is not defined in "SERIES B = NOSUCHFUNCTION\(A\)" \(broken\.prg, line 4\)\n')
expect(r'C already exists and is a different type in "SCALAR C = 2" \(broken\.prg, line 5\)\n')
expect(r"> ")

# Finish on the wizard's first page reads with what it guessed: the same
# names and numbers.
type_line("wfopen macro.csv")
answer(r"Step 1 of 3", "")
answer(r"Skip lines \(number\) \[0\]: ", "")
answer(r"\(F\) Finish.*\[Next >\]\? ", "f")
enter_until(r"8 rows read")
# The untitled group of the first read gives way (Enter: Yes); the new
# workfile lists its objects.
enter_until(r"Workfile: MACRO   Page: \S+\n")
expect(r"gdp\s+series\n")
expect(r"\n> ")
type_line("gdp.stats")
expect(r"Mean\s+107\.0000")
expect(r"\n> ")
# Leaving asks about each changed workfile (the program's scalars went
# into the first one; the second is new), which are left unsaved.
type_line("exit")
answer(r"\(Y\) Yes / \(N\) No / \(C\) Cancel \[Yes\]\? ", "n")
answer(r"\(Y\) Yes / \(N\) No / \(C\) Cancel \[Yes\]\? ", "n")
deadline = time.time() + 20
status = None
while time.time() < deadline:
    done, code = os.waitpid(pid, os.WNOHANG)
    if done:
        status = code
        break
    try:
        if select.select([master], [], [], 0.1)[0]:
            os.read(master, 65536)
    except OSError:
        pass
if status is None:
    fail("ostrel did not end after EXIT")
with open(picture, "rb") as png:
    if png.read(8) != b"\x89PNG\r\n\x1a\n":
        fail("the forecast graph is no PNG")
if not os.path.exists(os.path.join(folder, "macro.wf1")):
    fail("no macro.wf1 saved")
shutil.rmtree(folder, ignore_errors=True)
print("first session ran: %d lines seen" % screen.count(chr(10)))
