#!/usr/bin/python3
"""What Orca says to a blind player using the program with the keyboard only.

    orca_check.py <Orca's debug log>

Orca runs on the program (orca.sh starts both): the main menu's buttons by
name and hover help, the notepad's BackSpace, a cut, "Abrir Personajes" and
"Limpiar", Ctrl+Right to the
end of every one-line box (the program still answering), the pointer readout
over 3 s, a profile chosen, a key legend read as it opens and by Tab. This presses keys with
xdotool and reads what Orca spoke from its log ("SPEECH OUTPUT" lines). Each
key waits until Orca has handled it, and each step until Orca said what it
should, never for a fixed time. Prints every step's utterances; one line
per failure; exit status 1 on any.
"""
import re
import subprocess
import sys
import time

LOG = sys.argv[1]
FAILS = []
MENU = [
    ("Comandos Game Master", "Comandos de Game Master"),
    ("Mapa", "Mapa del Mundo, y un buscador."),
    ("Listado de NPC Comunes", "Npc Comunes, porejemplo el monje, el comerciante,etc"),
    ("Reglamento", "Reglamento Actualizado"),
    ("Listado de NPC Hostiles", "Npc-Hostiles, que se pueden atacar..."),
    ("Systray", "Agrega el programa a la barra de Tareas"),
    ("Lista de Objetos", "Listado de objetos con el numero de c/u y su Nombre"),
    ("Creditos", "Conectate con Nosotros"),
    ("Contador para Torneos", "Sirve para contar en los torneo"),
    ("Quests y Torneos", "Anota los participantes en Torneos y Quests"),
    ("Macro User / GM", "Macro que sirve para GMs y Users"),
    ("Informacion de la PC", "Aqui podras ver la informacion de tu PC"),
]
SPOKEN = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '(.*?)'\s*\[?\{")
RELEASED = re.compile(r"^\^\^\^\^\^ PROCESS ATSPI_KEY_RELEASED_EVENT: '([^']*)'")


def fail(what):
    FAILS.append(what)
    print("orca: FAIL: " + what)


class Log:
    """Orca's log, read on as it grows."""

    def __init__(self, path):
        self.f = open(path, encoding="utf-8", errors="replace")
        self.said = []      # (seconds of the day, text)
        self.released = []  # key names, in order
        self.buf = ""

    def read(self):
        self.buf += self.f.read()
        *lines, self.buf = self.buf.split("\n")
        for line in lines:
            m = SPOKEN.match(line)
            if m:
                h, mi, s, text = m.groups()
                self.said.append((int(h) * 3600 + int(mi) * 60 + float(s), text))
                continue
            m = RELEASED.match(line)
            if m:
                self.released.append(m.group(1))

    def until(self, fn, seconds=10.0):
        end = time.monotonic() + seconds
        while True:
            self.read()
            got = fn()
            if got or time.monotonic() > end:
                return got
            time.sleep(0.02)


log = Log(LOG)


def after(at, t):
    """How long after time.time() `t` a log line's time `at` (seconds of the
    day, as Orca writes them) is; negative when before, across midnight too."""
    lt = time.localtime(t)
    d = (at - (lt.tm_hour * 3600 + lt.tm_min * 60 + lt.tm_sec + t % 1)) % 86400
    return d - 86400 if d > 43200 else d


def said_since(mark):
    return [t for _, t in log.said[mark:]]


def key(k, name=None):
    """One key (xdotool's name), once Orca has handled its release."""
    name = name or k.split("+")[-1]
    before = len(log.released)
    subprocess.run(["xdotool", "key", k], timeout=10, check=False)
    # Alt+F4 is the window manager's, and a Return that hides its window
    # ends the key's way there: Orca sees neither release.
    if k in ("alt+F4", "Return"):
        return
    if not log.until(lambda: name in log.released[before:], 10):
        fail("Orca did not handle the key %s" % k)


def step(title, keys, want, seconds=10.0):
    """Presses `keys`, then waits until Orca has said something matching
    `want` (a regular expression; None: nothing to wait for). Prints what
    was said in the step."""
    mark = len(log.said)
    for k in keys:
        key(k)
    ok = True
    if want is not None:
        ok = bool(log.until(lambda: any(re.search(want, t) for t in said_since(mark)), seconds))
    print("orca: %s: %r" % (title, said_since(mark)))
    if not ok:
        fail("%s: Orca did not say %r" % (title, want))
    return said_since(mark)


def held(title, keys, want, last, seconds=10.0):
    """Holds `keys` down (xdotool's names, in order) until Orca has said
    something matching `want`, then lets them go, the last first: as a hand
    presses a shortcut, still holding it while the program answers. (Orca
    takes a change for a shortcut's only while its keys are down.) `last`:
    the first key's name as Orca logs its release. Prints what was said in
    the step."""
    mark = len(log.said)
    before = len(log.released)
    subprocess.run(["xdotool", "keydown"] + keys, timeout=10, check=False)
    ok = bool(log.until(lambda: any(re.search(want, t) for t in said_since(mark)), seconds))
    subprocess.run(["xdotool", "keyup"] + keys[::-1], timeout=10, check=False)
    if not log.until(lambda: last in log.released[before:], 10):
        fail("Orca did not handle the release of %s" % "+".join(keys))
    print("orca: %s: %r" % (title, said_since(mark)))
    if not ok:
        fail("%s: Orca did not say %r" % (title, want))
    return said_since(mark)


def activate(title):
    subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title, "windowactivate"], timeout=10,
                   check=False)


def word_moves_to_the_end(title, presses, then_key, then_want):
    """Ctrl+Right to the end of a box; then the program must still answer."""
    step(title + ": Home, then Ctrl+Right to the end", ["Home"] + ["ctrl+Right"] * presses, None)
    step(title + ": and on (the program still answers)", [then_key], then_want)


def main():
    if not log.until(lambda: any("Screen reader on" in t for _, t in log.said), 30):
        fail("Orca did not start")
        return
    activate("Gm Tolvane")
    log.until(lambda: any("read only text" in t for _, t in log.said), 10)

    # The main menu: each button by its name, then its hover help.
    for name, help_text in MENU:
        said = step("Tab to " + name, ["Tab"], re.escape(help_text))
        if not any(name + " push button" in t for t in said):
            fail("%s was not announced as a push button: %r" % (name, said))
    step("Tab back to the help box", ["Tab"], r"read only text")

    # The notepad: a letter typed and taken back with BackSpace is spoken;
    # "Limpiar" says where the focus lands.
    step("Shift+Tab to Quests y Torneos", ["shift+Tab"] * 3, r"Quests y Torneos push button")
    step("Quests y Torneos opened", ["Return"], r"Participantes")
    step("type z", ["z"], r"^z\s*$")
    said = step("BackSpace over z", ["BackSpace"], r"^z\s*$")
    if not any(t.strip() == "z" for t in said[1:]):
        fail("BackSpace did not say the letter it deleted: %r" % said)
    step("type ab", ["a", "b"], r"^b\s*$")
    step("select all", ["ctrl+a"], r"selected")
    # Ctrl+X is told as a cut, as in GTK's boxes: Orca reads the clipboard
    # back when it hears of the removal, and finds the removed text there
    # (as deleted, had the text gone before it reached the clipboard).
    said = held("Ctrl+X", ["ctrl", "x"], r"Cut selection|Selection deleted", "Control_L")
    if not any("Cut selection to clipboard" in t for t in said):
        fail("Ctrl+X was not told as a cut: %r" % said)
    step("Shift+Tab to Abrir Personajes", ["shift+Tab"] * 3, r"Abrir Personajes push button")
    step("Abrir Personajes: the list's first line", ["Return"], r"Mu\u00f1oz")
    step("Shift+Tab to Limpiar", ["shift+Tab"], r"Limpiar push button")
    step("Limpiar", ["Return"], r"Participantes")
    # After "Limpiar" the list is not what was opened: closing asks, and the
    # question is read with its buttons; "No" closes without saving.
    step("close the notepad: the question", ["alt+F4"], r"alert Gm_tolvane")
    step("Tab to No", ["Tab"], r"No push button")
    step("No: the notepad closes", ["Return"], r"Gm Tolvane|push button|read only text")

    # The PC information: both boxes named, read to their ends.
    activate("Gm Tolvane")
    step("Tab to Informacion de la PC", ["Tab"] * 2, r"Informacion de la PC push button")
    step("Informacion de la PC opened", ["Return"], r"IP Local de tu PC")
    word_moves_to_the_end("IP Local de tu PC", 5, "Tab", r"Nombre Local de tu PC")
    word_moves_to_the_end("Nombre Local de tu PC", 3, "Tab", r"IP Local de tu PC")
    step("close the PC information", ["alt+F4"], r"Gm Tolvane|push button|read only text")

    # The macro window: X first, the pointer moved for 3 s, every box to its end.
    activate("Gm Tolvane")
    step("Shift+Tab to Macro User / GM", ["shift+Tab"], r"Macro User / GM push button")
    opened = len(log.said)
    step("Macro User / GM opened", ["Return"], r"X:")
    # The box's value as it opened, read with it: a busy Orca may speak it,
    # and the program's first write of it, after the moves began. The moves
    # only ever raise it, so it is no readout of theirs.
    first = log.until(lambda: next((t.rstrip(".") for t in said_since(opened) if re.fullmatch(r"\d+\.?", t)), None),
                      5)
    # The pointer moved at 50 Hz for 3 s, in relative steps as a mouse
    # makes them (the readout follows raw motion).
    # What Orca spoke is counted by the times in its own log, from the first
    # move on: its log can still be catching up with the window's opening.
    log.read()
    mark = len(log.said)
    moved_from = time.time()
    start = time.monotonic()
    while time.monotonic() - start < 3.0:
        subprocess.run(["xdotool", "mousemove_relative", "--", "1", "0"], timeout=10, check=False)
        time.sleep(0.02)
    moved = time.monotonic() - start
    log.read()
    during = [t for at, t in log.said[mark:] if after(at, moved_from) >= 0 and t.rstrip(".") != first]
    print("orca: the pointer moved for %.1f s: %r" % (moved, during))
    if len(during) > 6:
        fail("the pointer readout was spoken %d times in %.1f s: %r" % (len(during), moved, during))
    # Tab to Y: its announcement comes at once, whatever the readout did.
    mark = len(log.said)
    tab_at = time.time()
    step("then Tab", ["Tab"], r"Y:")
    y_at = next((at for at, t in log.said[mark:] if "Y:" in t), None)
    if y_at is not None:
        delay = after(y_at, tab_at)
        print("orca: Y: announced %.2f s after its Tab" % delay)
        if delay > 2.0:
            fail("the next box was announced %.2f s after its Tab" % delay)
    word_moves_to_the_end("Y:", 3, "Tab", r"Teclas push button")
    step("Tab to Estado", ["Tab"] * 3, r"Estado:")
    word_moves_to_the_end("Estado:", 2, "Tab", r"X:")
    word_moves_to_the_end("X:", 3, "shift+Tab", r"Estado:")

    # A profile chosen by its button, told on the buttons; then its key
    # legend is read as it opens, and line by line.
    step("Shift+Tab to Game Master", ["shift+Tab"] * 2, r"Game Master push button")
    # The click tells the new profile at once, as the pressed button's new
    # description; the buttons keep telling it as the focus reaches them.
    step("Game Master pressed: the profile told", ["Return"], r"Estado: Game Master")
    step("Shift+Tab to Teclas: the profile told", ["shift+Tab"], r"Estado: Game Master")
    step("Teclas: the Game Master legend", ["Return"], r"GM dialog.*F1: /Show SOS")
    for line in ["F2: /Online", "F3: Ullatorpe", "F4: /Teleploc", "F5: Nada", "F6: /Mata", "F7: /Meditar",
                 "F8: /Comerciar", "F12: /Salir"]:
        step("Tab to the legend's line " + line, ["Tab"], re.escape(line))


if __name__ == "__main__":
    try:
        main()
    except Exception as e:  # a broken log or tool is a failure, not a crash
        fail("%s: %s" % (type(e).__name__, e))
    print("orca: %d failures" % len(FAILS))
    sys.exit(1 if FAILS else 0)
