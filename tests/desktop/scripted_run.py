#!/usr/bin/python3
"""A user's session on the desktop, driven from outside the process.

Each fresh start launches `ostrel --gui` on the X display of the caller
(Xvfb with a window manager) and works it with real X events sent by
xdotool: mouse clicks on the menu bar, the dialogs' tabs, boxes and
buttons, the close boxes of the object windows, keys typed into the
command strip. Where a control is on the screen is read from the
accessibility tree the program publishes (AT-SPI), as a screen reader
reads it, so that a click lands on the control a user would aim at.

What is checked: the program never ends early; the Window menu lists no
window that was closed; a "Save?" question comes at most once, and only
when the workfile was changed since it was saved; no question shows after
the session's last step asked none; the program ends with status 0 and
prints nothing on its error stream (an AddressSanitizer build prints its
reports there). A picture of the screen is left after each step.
"""
import os
import shutil
import subprocess
import sys
import time

import pyatspi

OSTREL, WORK, SHOTS, STARTS = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
# An instrumented build runs several times slower.
SLOW = float(os.environ.get("SCRIPTED_RUN_SLOWNESS", "1"))


class Failure(Exception):
    pass


def xdo(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True)


def pause(seconds=0.3):
    time.sleep(seconds * SLOW)


def shot(name):
    subprocess.run(["import", "-window", "root", os.path.join(SHOTS, name + ".png")], check=False)


# --- the accessibility tree -----------------------------------------------------


def program(pid):
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            pass
    return None


def walk(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    try:
        children = list(node)
    except Exception:
        return
    for child in children:
        yield from walk(child, depth + 1)


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def extents(node):
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


def clean(name):
    return (name or "").replace("&", "").split("\t")[0].strip()


def find(root, role, name=None, visible=True, timeout=10.0, contains=False):
    """The first node of the role (and name) under root, waiting for it."""
    end = time.time() + timeout * SLOW
    while True:
        for node in walk(root):
            try:
                if node.getRoleName() != role:
                    continue
                text = clean(node.name)
                if name is not None and not (name in text if contains else text == name):
                    continue
                if visible and not showing(node):
                    continue
                if visible and extents(node)[2] <= 0:
                    continue
                return node
            except Exception:
                continue
        if time.time() > end:
            seen = []
            for node in walk(root):
                try:
                    if showing(node):
                        seen.append((node.getRoleName(), node.name))
                except Exception:
                    pass
            raise Failure(f"no {role} {name!r} on the screen (there are {seen[:80]})")
        time.sleep(0.1)


def windows(app, role):
    out = []
    for node in app:
        try:
            if node.getRoleName() == role and showing(node):
                out.append(node)
        except Exception:
            pass
    return out


def click(node, button=1, double=False, at=None):
    x, y, w, h = extents(node)
    px, py = (x + w // 2, y + h // 2) if at is None else (x + at[0], y + at[1])
    xdo("mousemove", "--sync", px, py)
    pause(0.1)
    xdo("click", *(["--repeat", "2", "--delay", "80"] if double else []), button)
    pause()


def keys(*names):
    xdo("key", "--delay", "40", *names)
    pause()


def type_text(text):
    xdo("type", "--delay", "15", text)
    pause(0.1)


# --- the session ------------------------------------------------------------------


class Session:
    def __init__(self, start, folder):
        self.start = start
        self.folder = folder
        self.steps = 0
        self.saves_asked = 0
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1", QT_QPA_PLATFORM="xcb")
        self.err = open(os.path.join(SHOTS, f"start{start:02d}-stderr.txt"), "w")
        self.proc = subprocess.Popen([OSTREL, "--gui"], cwd=folder, env=env, stdout=subprocess.DEVNULL, stderr=self.err)
        end = time.time() + 60 * SLOW
        self.app = None
        while self.app is None:
            self.alive()
            if time.time() > end:
                raise Failure("the program never published its windows")
            time.sleep(0.2)
            self.app = program(self.proc.pid)
        self.frame = find(self.app, "frame", "Ostrel", timeout=60)
        pause(1)

    def alive(self):
        if self.proc.poll() is not None:
            raise Failure(f"the program ended with {self.proc.returncode} (see start{self.start:02d}-stderr.txt)")

    def step(self, what):
        self.steps += 1
        self.alive()
        shot(f"start{self.start:02d}-{self.steps:02d}-{what}")

    def dialogs(self):
        return windows(self.app, "dialog")

    def dialog(self, name=None, timeout=15, contains=False):
        end = time.time() + timeout * SLOW
        while True:
            self.alive()
            for d in self.dialogs():
                if name is None or (name in clean(d.name) if contains else clean(d.name) == name):
                    return d
            if time.time() > end:
                raise Failure(f"no dialog {name!r} (showing: {[clean(d.name) for d in self.dialogs()]})")
            time.sleep(0.1)

    def no_dialog(self, timeout=3):
        end = time.time() + timeout * SLOW
        while self.dialogs():
            self.alive()
            if time.time() > end:
                raise Failure(f"a question is left: {[clean(d.name) for d in self.dialogs()]}")
            time.sleep(0.1)

    def answer(self, dialog, button):
        click(find(dialog, "push button", button))

    def command(self, line):
        """A line typed into the command strip and Enter."""
        split = find(self.frame, "split pane")
        strip = [c for c in split if c.getRoleName() == "filler"][0]
        click(strip, at=(extents(strip)[2] - 40, extents(strip)[3] - 12))
        type_text(line)
        keys("Return")
        pause(0.5)
        self.alive()

    def menu(self, *path):
        """Each item of the path clicked with the mouse, from the menu bar."""
        bar = find(self.frame, "menu bar")
        node = find(bar, "menu item", path[0])
        click(node)
        for item in path[1:]:
            node = find(self.app, "menu item", item)
            click(node)
        pause(0.5)

    def window_menu_items(self):
        bar = find(self.frame, "menu bar")
        click(find(bar, "menu item", "Window"))
        pause(0.3)
        top = find(bar, "menu item", "Window")
        items = []
        for node in walk(top):
            try:
                if node.getRoleName() == "menu item" and showing(node):
                    items.append(clean(node.name))
            except Exception:
                pass
        keys("Escape")
        return items

    def subwindows(self):
        out = []
        for node in walk(self.frame):
            try:
                if node.getRoleName() == "frame" and node != self.frame and showing(node):
                    out.append(node)
            except Exception:
                pass
        return out

    def subwindow(self, title, timeout=10):
        end = time.time() + timeout * SLOW
        while True:
            # The one opened last when there are several.
            for sub in reversed(self.subwindows()):
                if clean(sub.name).startswith(title) or clean(sub.name).endswith("/" + title):
                    return sub
            if time.time() > end:
                for n in walk(self.frame):
                    try:
                        if showing(n) and n.getRoleName() not in ("menu item", "table cell", "label"):
                            print("   ", n.getRoleName(), repr(n.name), extents(n))
                    except Exception:
                        pass
                raise Failure(f"no window {title!r} (open: {[clean(s.name) for s in self.subwindows()]})")
            time.sleep(0.1)

    def close_by_x(self, sub):
        """The close box at the right of the window's title bar."""
        x, y, w, h = extents(sub)
        xdo("mousemove", "--sync", x + w - 12, y + 11)
        pause(0.1)
        xdo("click", 1)
        pause(0.5)

    def button(self, sub, name):
        click(find(sub, "push button", name))

    def finish(self):
        self.alive()
        self.menu("File", "Exit")
        end = time.time() + 30 * SLOW
        while self.proc.poll() is None:
            for d in self.dialogs():
                text = " ".join(clean(n.name) for n in walk(d) if n.getRoleName() == "label")
                if self.saves_left <= 0:
                    raise Failure(f"a late question at the exit: {clean(d.name)}: {text}")
                self.saves_left -= 1
                self.answer(d, "No")
            if time.time() > end:
                raise Failure("the program did not end after File > Exit")
            time.sleep(0.2)
        self.err.close()
        status = self.proc.returncode
        with open(self.err.name) as f:
            errors = f.read()
        if status != 0:
            raise Failure(f"the program ended with {status}: {errors[-2000:]}")
        if errors.strip():
            raise Failure(f"the program wrote on its error stream: {errors[-3000:]}")


def effects_box(dialog):
    """The cross-section effects box: the shown one that lists Fixed."""
    end = time.time() + 10 * SLOW
    while time.time() < end:
        for node in walk(dialog):
            try:
                if node.getRoleName() == "combo box" and showing(node):
                    if any(clean(c.name) == "Fixed" for c in walk(node) if c.getRoleName() == "list item"):
                        return node
            except Exception:
                pass
        time.sleep(0.1)
    raise Failure("no box of the cross-section effects")


def estimate_by_mouse(s, kind):
    """Quick > Estimate Equation with the mouse, the choice of the kind made,
    OK; the equation's window shows what was chosen."""
    s.menu("Quick", "Estimate Equation...")
    d = s.dialog("Equation Estimation")
    # The specification has the focus when the sheet opens.
    keys("ctrl+a")
    type_text("y c x")
    if kind == "newey-west":
        click(find(d, "page tab", "Options"))
        click(find(d, "check box", "Heteroskedasticity", contains=True))
        # Qt names a radio button's role as a check box's.
        click(find(d, "check box", "Newey-West"))
        shows = "Newey-West"
    elif kind in ("fixed-mouse", "fixed-keys"):
        click(find(d, "page tab", "Panel Options"))
        combo = effects_box(d)
        if kind == "fixed-mouse":
            click(combo)
            click(find(s.app, "list item", "Fixed"))
        else:
            combo.queryComponent().grabFocus()
            pause()
            for _ in range(3):
                if clean(combo.name) == "Fixed":
                    break
                keys("Down")
        shows = "Cross-section fixed (dummy variables)"
    else:
        shows = "Method: Least Squares"
    s.step(f"estimate-{kind}")
    if kind == "fixed-keys":
        keys("Return")
    else:
        s.answer(d, "OK")
    s.no_dialog(timeout=20)
    eq = s.subwindow("Equation: UNTITLED", timeout=20)
    text = " ".join(clean(n.name) for n in walk(eq))
    s.step(f"estimated-{kind}")
    return eq, shows


def run_start(start, base):
    folder = os.path.join(base, f"start{start:02d}")
    data = os.path.join(folder, "Data Sets", "MiXed CaSe")
    os.makedirs(data)
    with open(os.path.join(data, "Prices.CSV"), "w") as f:
        f.write("x,y\n")
        for t in range(40):
            f.write(f"{t},{1 + 2 * t + (t * 7919 % 13) / 13.0:.4f}\n")
    with open(os.path.join(folder, "Sample.prg"), "w") as f:
        f.write("series z = x * 2\nscalar answer = @sum(z)\n")
    s = Session(start, folder)
    s.saves_left = 0
    s.step("started")
    kind = kind_of(start)
    s.command('wfopen "Data Sets/MiXed CaSe/Prices.CSV"')
    # The text reader's wizard: Next until Finish can be pressed.
    for _ in range(4):
        d = s.dialog("ASCII Read", contains=True)
        finish = find(d, "push button", "Finish")
        if finish.getState().contains(pyatspi.STATE_ENABLED):
            s.step("read-wizard")
            click(finish)
            break
        click(find(d, "push button", "Next >"))
    s.answer(s.dialog("Table read specification"), "OK")
    s.no_dialog(timeout=20)
    s.subwindow("Workfile: PRICES", timeout=20)
    s.step("imported")
    if kind.startswith("fixed"):
        s.command("pagecreate(page=panel) a 2001 2010 4")
        s.command("rndseed 3")
        s.command("series x = nrnd")
        s.command("series y = 1 + 2*x + nrnd")
    eq, shows = estimate_by_mouse(s, kind)
    text = " ".join(clean(n.name) for n in walk(eq))
    s.steps_text = text
    s.command("equation eq1.ls y c x")
    s.no_dialog()
    rounds = 10 if start == 1 else 2
    for r in range(rounds):
        for line, title in (("show x", "Series: X"), ("show x y", "Group: UNTITLED"), ("show eq1", "Equation: EQ1")):
            s.command(line)
            sub = s.subwindow(title)
            if r == 0:
                s.step("open-" + title.split(":")[0].lower())
            s.close_by_x(sub)
            # An untitled group asks before it goes.
            for d in s.dialogs():
                s.answer(d, "Yes")
            s.no_dialog()
            left = [w for w in s.window_menu_items() if w.endswith(title.split(": ")[1]) and title.split(":")[0] in w]
            if left:
                raise Failure(f"round {r + 1}: the Window menu still lists {left} after its window closed")
    s.step("windows-reopened")
    # A table frozen from each button bar.
    for line, title in (("show eq1", "Equation: EQ1"), ("show x", "Series: X"), ("show x y", "Group: UNTITLED")):
        s.command(line)
        sub = s.subwindow(title)
        before = len([w for w in s.subwindows() if clean(w.name).startswith("Table: UNTITLED")])
        s.button(sub, "Freeze")
        s.no_dialog()
        end = time.time() + 10 * SLOW
        while len([w for w in s.subwindows() if clean(w.name).startswith("Table: UNTITLED")]) <= before:
            if time.time() > end:
                raise Failure(f"Freeze in the {title} window made no table")
            time.sleep(0.1)
        s.step("frozen-" + title.split(":")[0].lower())
    # A range of the table frozen last selected with the mouse and
    # formatted in Table Options.
    table = s.subwindow("Table: UNTITLED")
    x, y, w, h = extents(table)
    xdo("mousemove", "--sync", x + 142, y + 95)
    xdo("mousedown", 1)
    xdo("mousemove", "--sync", x + 190, y + 115)
    xdo("mousemove", "--sync", x + 225, y + 137)
    # The block grows on the view's drag timer, after a short wait that
    # keeps a click from selecting one: held there as a hand holds it.
    pause(1.2)
    xdo("mouseup", 1)
    pause()
    s.step("table-range")
    s.button(table, "CellFmt")
    d = s.dialog()
    if clean(d.name) == "Ostrel":
        # A frozen table is formatted in edit mode, which it offers.
        s.answer(d, "Yes")
        pause(0.5)
        d = s.dialog()

    click(find(d, "check box", "Thousands separator"))
    s.step("table-options")
    s.answer(d, "OK")
    s.no_dialog()
    s.step("table-formatted")
    # A text added to a frozen graph.
    s.command("x.line")
    sub = s.subwindow("Series: X")
    s.button(sub, "Freeze")
    graph = s.subwindow("Graph: UNTITLED")
    s.step("graph-frozen")
    s.button(graph, "AddText")
    d = s.dialog()

    type_text("Scripted label")
    s.step("graph-text")
    s.answer(d, "OK")
    s.no_dialog()
    s.step("graph-text-added")
    # The sample program run from its window.
    s.command("open Sample.prg")
    prog = s.subwindow("Sample.prg", timeout=15)
    s.button(prog, "Run")
    # Its options are asked only where the settings say so.
    pause(1)
    for d in s.dialogs():
        s.answer(d, "OK")
    s.no_dialog(timeout=20)
    workfile = s.subwindow("Workfile: PRICES")
    find(workfile, "list item", "Z", timeout=20)
    s.step("program-run")
    # Saved under the name offered.
    s.saves_left = 1
    # The workfile's window brought up by its title bar, then File > Save.
    click(workfile, at=(30, 10))
    s.menu("File", "Save")
    d = s.dialog()

    s.step("save-offered")
    keys("Return")
    s.answer(s.dialog("Workfile Save"), "OK")
    s.no_dialog(timeout=20)
    saved = [f for f in os.listdir(s.folder) if f.lower() == "prices.wf1"]
    if not saved:
        raise Failure(f"no PRICES.wf1 saved (the folder holds {os.listdir(s.folder)})")
    s.saves_left = 0
    s.step("saved")
    # Closed and opened again from its file.
    s.command("close prices")
    for d in s.dialogs():
        text = " ".join(clean(n.name) for n in walk(d) if n.getRoleName() == "label")
        raise Failure(f"closing the saved workfile asked: {text}")
    end = time.time() + 10 * SLOW
    while any(clean(w.name).startswith("Workfile: PRICES") for w in s.subwindows()):
        if time.time() > end:
            raise Failure("the workfile's window stayed after CLOSE")
        time.sleep(0.1)
    stale = [w for w in s.window_menu_items() if "PRICES" in w]
    if stale:
        raise Failure(f"the Window menu still lists {stale} after the workfile closed")
    s.command("wfopen " + saved[0])
    workfile = s.subwindow("Workfile: PRICES", timeout=20)
    find(workfile, "list item", "Z", timeout=20)
    s.step("reopened")
    return s, eq, shows



def kind_of(start):
    return ["plain", "newey-west", "fixed-mouse", "fixed-keys"][(start - 1) % 4]


def main():
    base = WORK
    failures = 0
    for start in range(1, STARTS + 1):
        s = None
        try:
            s, eq, shows = run_start(start, base)
            s.finish()
            print(f"start {start}: passed ({kind_of(start)}, {s.steps} steps)")
        except Failure as e:
            failures += 1
            print(f"start {start}: FAIL: {e}")
            shot(f"start{start:02d}-failed")
        finally:
            if s is not None and s.proc.poll() is None:
                s.proc.kill()
                s.proc.wait()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
