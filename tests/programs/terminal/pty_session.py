# ostrel under a pseudo-terminal of a given size, typed to by a script:
# the session's folder, home and temporary files are its own, and each
# step waits for what it expects on the screen, failing with the screen so
# far when it does not come in time.
import fcntl
import os
import pty
import re
import select
import shutil
import signal
import struct
import sys
import tempfile
import termios
import time


class Session:
    def __init__(self, ostrel, rows, columns, name):
        self.folder = tempfile.mkdtemp(prefix="ostrel-%s-" % name)
        self.screen = ""
        self.seen = 0
        self.pid, self.master = pty.fork()
        if self.pid == 0:
            for sub in ("home", "tmp"):
                os.makedirs(os.path.join(self.folder, sub))
            os.environ["HOME"] = os.path.join(self.folder, "home")
            os.environ["XDG_CONFIG_HOME"] = os.path.join(self.folder, "home", ".config")
            os.environ["TMPDIR"] = os.path.join(self.folder, "tmp")
            for variable in ("LC_ALL", "LC_CTYPE", "LANGUAGE", "LINES", "COLUMNS"):
                os.environ.pop(variable, None)
            os.environ["LANG"] = "C.UTF-8"
            os.chdir(self.folder)
            os.execv(ostrel, [ostrel])
        fcntl.ioctl(self.master, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))

    def fail(self, why):
        sys.stdout.write(self.screen)
        sys.stdout.write("\n--- FAILED: %s\n" % why)
        try:
            os.kill(self.pid, signal.SIGKILL)
        except OSError:
            pass
        shutil.rmtree(self.folder, ignore_errors=True)
        sys.exit(1)

    def read_for(self, seconds):
        """Adds what the program writes within the time to the screen."""
        end = time.time() + seconds
        while True:
            left = end - time.time()
            if left <= 0:
                return
            ready, _, _ = select.select([self.master], [], [], left)
            if ready:
                try:
                    chunk = os.read(self.master, 65536)
                except OSError:
                    chunk = b""
                if not chunk:
                    return
                self.screen += chunk.decode("utf-8", "replace").replace("\r\n", "\n")

    def expect(self, pattern, timeout=20.0):
        """Waits for the pattern after the last match; returns the text from
        there to the end of the match."""
        end = time.time() + timeout
        regex = re.compile(pattern)
        while True:
            found = regex.search(self.screen, self.seen)
            if found:
                text = self.screen[self.seen:found.end()]
                self.seen = found.end()
                return text
            left = end - time.time()
            if left <= 0:
                self.fail("no %r" % pattern)
            ready, _, _ = select.select([self.master], [], [], left)
            if ready:
                try:
                    chunk = os.read(self.master, 65536)
                except OSError:
                    chunk = b""
                if not chunk:
                    self.fail("ostrel ended waiting for %r" % pattern)
                self.screen += chunk.decode("utf-8", "replace").replace("\r\n", "\n")

    def type(self, text):
        """Writes the keys at once, as a paste or quick typing gives them."""
        os.write(self.master, text.encode("utf-8"))

    def type_line(self, text):
        self.type(text + "\r")

    def leave(self):
        """Ends the session with EXIT, not saving, and checks its status."""
        self.type_line("exit")
        self.expect(r"\? ")
        self.type_line("n")
        _, status = os.waitpid(self.pid, 0)
        shutil.rmtree(self.folder, ignore_errors=True)
        if status != 0:
            sys.stdout.write(self.screen)
            sys.stdout.write("\n--- FAILED: ostrel ended with status %d\n" % status)
            sys.exit(1)
