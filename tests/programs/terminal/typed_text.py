#!/usr/bin/env python3
# Text typed on a terminal whose locale is UTF-8 reaches the command as a
# program file's text does: accented letters in a name, in an alpha value
# and in a shell line arrive whole (the line editor once dropped every byte
# above 127, so that "series café" made CAF), and a character Windows-1252
# cannot hold is named in a warning instead of vanishing.
#
# Usage: typed_text.py path/to/ostrel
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
folder = tempfile.mkdtemp(prefix="ostrel-typed-text-")

pid, master = pty.fork()
if pid == 0:
    for sub in ("home", "tmp"):
        os.makedirs(os.path.join(folder, sub))
    os.environ["HOME"] = os.path.join(folder, "home")
    os.environ["XDG_CONFIG_HOME"] = os.path.join(folder, "home", ".config")
    os.environ["TMPDIR"] = os.path.join(folder, "tmp")
    for name in ("LC_ALL", "LC_CTYPE", "LANGUAGE"):
        os.environ.pop(name, None)
    os.environ["LANG"] = "C.UTF-8"
    os.chdir(folder)
    os.execv(OSTREL, [OSTREL])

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
    """Waits for the pattern in what came after the last match."""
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


def type_line(text):
    os.write(master, text.encode("utf-8") + b"\r")


expect(r"> ")
type_line("wfcreate u 2")
expect(r"> ")
# A name holds ASCII letters only: the whole name is refused (once the
# é was dropped and CAF made without a word).
type_line("series café = 1")
expect(r"CAFé is an illegal or reserved name")
expect(r"> ")
type_line('alpha nm = "naïve größe"')
expect(r'NM = "naïve größe" successfully computed')
expect(r"> ")
type_line("shell echo café")
expect(r"\ncafé\n")
expect(r"> ")
type_line('alpha snow = "a ☃ b"')
expect(r'Warning: 1 character that Windows-1252 cannot hold read as "\?" in "alpha snow = "a \? b""')
expect(r"> ")
type_line("exit")
expect(r"\? ")
type_line("n")
_, status = os.waitpid(pid, 0)
shutil.rmtree(folder, ignore_errors=True)
if status != 0:
    sys.stdout.write(screen)
    sys.stdout.write("\n--- FAILED: ostrel ended with status %d\n" % status)
    sys.exit(1)
