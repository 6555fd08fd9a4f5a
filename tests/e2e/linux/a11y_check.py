#!/usr/bin/python3
"""What a screen reader gets from the running program, read through AT-SPI.

    a11y_check.py <work folder> <state file>

The program runs in the work folder (its quests.dat is written here) on the
same session bus with accessibility on. Checks every main-menu button's name,
a reference text by line and word, then opens the notepad by its button, loads a known quests.dat with
"Abrir Personajes" and reads the box: its role, name, states and text, text
by line and word, the caret after a click at a character's place, an edit
made through the editable-text interface, and the change that is announced
(what a removal removed included). Then every button's description, the PC
information's and the macro window's one-line boxes (names, values, states,
every text query at and past the end, and the program still answering), the
frame's name, the pointer readout's pace, and a key legend's lines. Every
wait is bounded. Prints one line per failure; exit status 1 on any.
"""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

WORK, STATE = sys.argv[1], sys.argv[2]
FAILS = []

HELP = {
    "Comandos Game Master": "Comandos de Game Master",
    "Mapa": "Mapa del Mundo, y un buscador.",
    "Listado de NPC Comunes": "Npc Comunes, porejemplo el monje, el comerciante,etc",
    "Reglamento": "Reglamento Actualizado",
    "Listado de NPC Hostiles": "Npc-Hostiles, que se pueden atacar...",
    "Systray": "Agrega el programa a la barra de Tareas",
    "Lista de Objetos": "Listado de objetos con el numero de c/u y su Nombre",
    "Creditos": "Conectate con Nosotros",
    "Contador para Torneos": "Sirve para contar en los torneo",
    "Quests y Torneos": "Anota los participantes en Torneos y Quests",
    "Macro User / GM": "Macro que sirve para GMs y Users",
    "Informacion de la PC": "Aqui podras ver la informacion de tu PC",
}
MENU_BUTTONS = [
    "Comandos Game Master", "Mapa", "Listado de NPC Comunes", "Reglamento",
    "Listado de NPC Hostiles", "Systray", "Lista de Objetos", "Creditos",
    "Contador para Torneos", "Quests y Torneos", "Macro User / GM", "Informacion de la PC",
]
NOTEPAD = "Quests / Torneos"


def fail(what):
    FAILS.append(what)
    print("a11y: FAIL: " + what)


def expect(what, want, got):
    if os.environ.get("A11Y_VERBOSE"):
        print("a11y: %s: %r" % (what, got))
    if want != got:
        fail("%s: expected %r, got %r" % (what, want, got))


def until(fn, seconds=10.0):
    """fn() until it gives something true, for at most `seconds`."""
    end = time.monotonic() + seconds
    while True:
        try:
            got = fn()
        except Exception:  # the tree changes under us while windows open
            got = None
        if got or time.monotonic() > end:
            return got
        time.sleep(0.1)


def app():
    for a in pyatspi.Registry.getDesktop(0):
        if a is not None and a.name == "Gm_tolvane":
            return a
    return None


def frame(title):
    a = app()
    if a is None:
        return None
    for f in a:
        if f is not None and f.name == title and f.getState().contains(pyatspi.STATE_SHOWING):
            return f
    return None


def find_all(root, pred):
    return pyatspi.utils.findAllDescendants(root, pred)


def state_value(key):
    try:
        with open(STATE, encoding="utf-8") as f:
            for line in f:
                if line.startswith(key + "="):
                    return line[len(key) + 1:].rstrip("\n")
    except OSError:
        pass
    return None


def press(button):
    button.queryAction().doAction(0)


def main():
    if not until(app, 20):
        fail("the program is not on the accessibility bus")
        return
    main_window = until(lambda: next((f for f in app() if f.name.startswith(" > Gm Tolvane <")), None))
    if main_window is None:
        fail("no main window on the accessibility bus")
        return

    # Every button of the main menu, by its caption.
    buttons = find_all(main_window, lambda x: x.getRole() == pyatspi.ROLE_PUSH_BUTTON)
    expect("main-menu button names", sorted(MENU_BUTTONS), sorted(b.name for b in buttons))
    # Each one described by its hover help, which a keyboard user never sees.
    expect("main-menu button descriptions", HELP, {b.name: b.description for b in buttons})
    # The help box: a read-only text, told by its role.
    helpbox = next(iter(find_all(main_window, lambda x: x.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY))), None)
    if helpbox is None:
        fail("the help box is not a text")
    else:
        expect("the help box's name", "", helpbox.name)
        st = helpbox.getState()
        if not st.contains(pyatspi.STATE_READ_ONLY) or st.contains(pyatspi.STATE_EDITABLE):
            fail("the help box is not read-only to a screen reader")
        answers_every_query(helpbox, "the help box")

    # A reference text ("Comandos Gm"): read-only, by lines and words as a
    # GtkTextView gives them, every query answered.
    comandos = next((b for b in buttons if b.name == "Comandos Game Master"), None)
    if comandos is not None:
        press(comandos)
        ref = until(lambda: frame("Comandos Gm"))
        ref_box = ref and until(lambda: next(iter(find_all(ref, lambda x: x.getRole() == pyatspi.ROLE_TEXT)), None))
        if ref_box is None:
            fail("the reference text \"Comandos Gm\" did not open as a text")
        else:
            st = ref_box.getState()
            if not st.contains(pyatspi.STATE_MULTI_LINE) or not st.contains(pyatspi.STATE_READ_ONLY):
                fail("the reference text is not a read-only multi-line text")
            t = ref_box.queryText()
            expect("the reference text's first line", ("/HORA\n", 0, 6),
                   tuple(t.getTextAtOffset(2, pyatspi.TEXT_BOUNDARY_LINE_START)))
            expect("the reference text's second line",
                   ("Anuncia a todos los usuarios conectados la hora del servidor.\n", 6, 68),
                   tuple(t.getTextAfterOffset(2, pyatspi.TEXT_BOUNDARY_LINE_START)))
            expect("the reference text's words", [("HORA\n", 1, 6), ("Anuncia ", 6, 14)],
                   [tuple(t.getTextAtOffset(o, pyatspi.TEXT_BOUNDARY_WORD_START)) for o in (3, 7)])
            answers_every_query(ref_box, "the reference text")

    # The notepad, opened by its button, with a known list in quests.dat.
    with open(os.path.join(WORK, "quests.dat"), "wb") as f:
        f.write(b"Mu\xf1oz\r\nPe\xf1a Garc\xeda\r\nJuan")
    quests = next((b for b in buttons if b.name == "Quests y Torneos"), None)
    if quests is None:
        return
    press(quests)
    notes = until(lambda: frame(NOTEPAD))
    if notes is None:
        fail("the notepad did not open")
        return
    box = until(lambda: next(iter(find_all(notes, lambda x: x.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY))), None))
    if box is None:
        fail("the notepad's box is not a text: %s" % [(c.getRoleName(), c.name) for c in find_all(notes, lambda x: True)])
        return
    expect("the box's name", "Participantes:", box.name)
    st = box.getState()
    for s, name in ((pyatspi.STATE_EDITABLE, "editable"), (pyatspi.STATE_FOCUSABLE, "focusable"),
                    (pyatspi.STATE_MULTI_LINE, "multi-line")):
        if not st.contains(s):
            fail("the box is not " + name)
    opener = next(iter(find_all(notes, lambda x: x.getRole() == pyatspi.ROLE_PUSH_BUTTON and x.name == "Abrir Personajes")), None)
    if opener is None:
        fail("no button \"Abrir Personajes\"")
        return
    press(opener)
    want = "Muñoz\nPeña García\nJuan"  # the file's last line has no break
    text = box.queryText()
    got = until(lambda: text.getText(0, -1) == want and want, 10)
    expect("the box's text after Abrir Personajes", want, text.getText(0, -1))
    expect("the character count", len(want), text.characterCount)
    if not box.getState().contains(pyatspi.STATE_FOCUSED):
        fail("the box does not have the focus after Abrir Personajes")

    # By line and by word, as a screen reader reads on.
    expect("the second line", ("Peña García\n", 6, 18),
           tuple(text.getTextAtOffset(8, pyatspi.TEXT_BOUNDARY_LINE_START)))
    expect("the line after the first", ("Peña García\n", 6, 18),
           tuple(text.getTextAfterOffset(2, pyatspi.TEXT_BOUNDARY_LINE_START)))
    expect("the line before the last", ("Peña García\n", 6, 18),
           tuple(text.getTextBeforeOffset(19, pyatspi.TEXT_BOUNDARY_LINE_START)))
    expect("the word at an offset", "García", text.getTextAtOffset(13, pyatspi.TEXT_BOUNDARY_WORD_START)[0].strip())
    expect("a range", "ña G", text.getText(8, 12))

    # A click on a character puts the caret before it.
    x, y, w, h = text.getCharacterExtents(13, pyatspi.DESKTOP_COORDS)
    if w <= 0 or h <= 0:
        fail("character 13 has no extents: %r" % ((x, y, w, h),))
    else:
        subprocess.run(["xdotool", "mousemove", str(x + 1), str(y + h // 2), "click", "1"], check=False)
        until(lambda: text.caretOffset == 13, 5)
        expect("the caret after a click", 13, text.caretOffset)
        expect("the offset at that point", 13, text.getOffsetAtPoint(x + 1, y + h // 2, pyatspi.DESKTOP_COORDS))

    # Edits through the editable-text interface reach the program, the caret
    # and the selection can be set, and each of these is announced.
    heard = []
    kinds = ("object:text-changed:insert", "object:text-changed:delete",
             "object:text-caret-moved", "object:text-selection-changed")

    def listener(event):
        heard.append((event.type, event.detail1, event.detail2, event.any_data))

    loop = GLib.MainLoop()
    for k in kinds:
        pyatspi.Registry.registerEventListener(listener, k)
    edit = box.queryEditableText()
    clear = next(iter(find_all(notes, lambda x: x.getRole() == pyatspi.ROLE_PUSH_BUTTON and x.name == "Limpiar")), None)
    if clear is None:
        fail("no button \"Limpiar\"")
        return
    steps = [
        lambda: edit.insertText(6, "Ana\n", 4),
        lambda: until(lambda: state_value("frmQuests.txtContenido.text") == r"Muñoz\r\nAna\r\nPeña García\r\nJuan", 5),
        lambda: edit.deleteText(0, 10),
        lambda: until(lambda: text.getText(0, -1) == "Peña García\n" "Juan", 5),
        lambda: expect("the program's text after an insertion and a deletion", r"Peña García\r\nJuan",
                       state_value("frmQuests.txtContenido.text")),
        lambda: expect("the text after an insertion and a deletion", "Peña García\nJuan", text.getText(0, -1)),
        lambda: text.setCaretOffset(3),
        lambda: text.setSelection(0, 2, 6),
        lambda: expect("the selection set, the caret at its end", ((2, 6), 6),
                       (tuple(text.getSelection(0)), text.caretOffset)),
        # "Limpiar" empties the box: all of its 16 characters go.
        lambda: press(clear),
        lambda: until(lambda: text.getText(0, -1) == "" and heard and heard[-1][0].endswith("delete"), 5),
    ]

    def run_steps():
        if steps:
            steps.pop(0)()
            return True
        loop.quit()
        return False

    GLib.timeout_add(300, run_steps)
    GLib.timeout_add(10000, loop.quit)
    loop.run()
    for k in kinds:
        pyatspi.Registry.deregisterEventListener(listener, k)

    def heard_one(kind, d1=None, d2=None, data=None):
        return any(e[0] == kind and d1 in (None, e[1]) and d2 in (None, e[2]) and data in (None, e[3]) for e in heard)

    if os.environ.get("A11Y_VERBOSE"):
        print("a11y: heard %r" % heard)
    if not heard_one("object:text-changed:insert", 6, 4, "Ana\n"):
        fail("the insertion was not announced: %r" % heard)
    if not heard_one("object:text-changed:delete", 0, 10, "Muñoz\nAna\n"):
        fail("the deletion was not announced with the text it removed: %r" % heard)
    if not heard_one("object:text-caret-moved", 3):
        fail("the caret move was not announced: %r" % heard)
    if not heard_one("object:text-selection-changed"):
        fail("the selection was not announced: %r" % heard)
    if not heard_one("object:text-changed:delete", 0, 16, "Peña García\nJuan"):
        fail("emptying the box was not announced as the removal of its 16 characters: %r" % heard)
    expect("the text after Limpiar", "", text.getText(0, -1))

    # The notepad's words hold the white space after them, as GTK's do.
    edit.insertText(0, "Ana Ruiz\nPepe", 13)
    until(lambda: text.getText(0, -1) == "Ana Ruiz\nPepe", 5)
    expect("the notepad's words", [("Ana ", 0, 4), ("Ruiz\n", 4, 9), ("Pepe", 9, 13), ("Pepe", 9, 13)],
           [tuple(text.getTextAtOffset(o, pyatspi.TEXT_BOUNDARY_WORD_START)) for o in (0, 5, 9, 13)])

    one_line_boxes(buttons)


def answers_every_query(box, what):
    """Every text query at the start, the end and past it, then the program
    still answers."""
    text = box.queryText()
    n = text.characterCount
    for boundary in (pyatspi.TEXT_BOUNDARY_CHAR, pyatspi.TEXT_BOUNDARY_WORD_START, pyatspi.TEXT_BOUNDARY_WORD_END,
                     pyatspi.TEXT_BOUNDARY_SENTENCE_START, pyatspi.TEXT_BOUNDARY_SENTENCE_END,
                     pyatspi.TEXT_BOUNDARY_LINE_START, pyatspi.TEXT_BOUNDARY_LINE_END):
        for offset in (0, n, n + 3):
            for q in (text.getTextAtOffset, text.getTextBeforeOffset, text.getTextAfterOffset):
                t0 = time.monotonic()
                q(offset, boundary)
                if os.environ.get("A11Y_VERBOSE") and time.monotonic() - t0 > 1:
                    print("a11y: %s %s(%d, %d) took %.1f s" % (what, q.__name__, offset, boundary, time.monotonic() - t0))
    # Asked of the program itself (a name may come from a cache): raises
    # when the program no longer answers.
    expect(what + ": the program answers after every query at its end", n, text.characterCount)
    expect(what + ": the caret still answers", True, 0 <= text.caretOffset <= n)


def one_line_boxes(buttons):
    def entries(window):
        return find_all(window, lambda x: x.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY))

    def press_named(name):
        b = next((b for b in buttons if b.name == name), None)
        if b is None:
            fail("no button %r" % name)
            return False
        press(b)
        return True

    # The PC information: two read-only boxes named by their labels.
    if press_named("Informacion de la PC"):
        info = until(lambda: frame("Informacion de tu PC"))
        if info is None:
            fail("the PC information did not open")
        else:
            # Once the first reading of the host is shown.
            key = lambda b: "frmInfo.%s.text" % ("txtIP" if b.name.startswith("IP") else "txtNombre")
            until(lambda: len(entries(info)) == 2 and all(
                state_value(key(b)) not in (None, "Loading...") and b.queryText().getText(0, -1) == state_value(key(b))
                for b in entries(info)))
            boxes = entries(info)
            expect("the PC information's box names", ["IP Local de tu PC", "Nombre Local de tu PC"],
                   sorted(b.name for b in boxes))
            for b in boxes:
                t = b.queryText()
                value = t.getText(0, -1)
                expect(b.name + ": the whole value", state_value(key(b)), value)
                st = b.getState()
                if not st.contains(pyatspi.STATE_READ_ONLY) or st.contains(pyatspi.STATE_EDITABLE):
                    fail(b.name + ": not read-only to a screen reader")
                answers_every_query(b, b.name)

    # The macro window: Estado, X and Y, the frame, the readout's pace.
    if not press_named("Macro User / GM"):
        return
    macro = until(lambda: frame("Macro Usuarios / GM"))
    if macro is None:
        fail("the macro window did not open")
        return
    boxes = {b.name: b for b in until(lambda: entries(macro) if len(entries(macro)) == 3 else None) or []}
    expect("the macro window's box names", ["Estado:", "X:", "Y:"], sorted(boxes))
    if "Estado:" in boxes:
        t = boxes["Estado:"].queryText()
        expect("Estado: the whole value", "Usuarios", t.getText(0, -1))
        expect("Estado: the word at the end", ("Usuarios", 0, 8), tuple(t.getTextAtOffset(8, pyatspi.TEXT_BOUNDARY_WORD_START)))
        if not boxes["Estado:"].getState().contains(pyatspi.STATE_EDITABLE):
            fail("Estado: not editable")
    for b in boxes.values():
        answers_every_query(b, b.name)
    frames = find_all(macro, lambda x: x.getRole() in (pyatspi.ROLE_PANEL, pyatspi.ROLE_GROUPING, pyatspi.ROLE_FILLER) and x.name)
    expect("the frame's name", ["Mouse"], [f.name for f in frames])

    # The pointer readout, moved at 50 Hz for 1.5 s: told under twice a
    # second, and its last value told in the end.
    if "X:" in boxes:
        xbox = boxes["X:"]
        told = []

        def listener(event):
            try:
                if event.source.name == "X:":
                    told.append((time.monotonic(), event.type, event.any_data))
            except Exception:  # an object gone meanwhile
                pass

        kinds = ("object:text-changed:insert", "object:text-changed:delete")
        for k in kinds:
            pyatspi.Registry.registerEventListener(listener, k)
        x, y, w, h = macro.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        if os.environ.get("A11Y_VERBOSE"):
            print("a11y: the macro window at %r" % ((x, y, w, h),))
        # The moves first; the notices wait on the bus meanwhile and are
        # read afterwards, until the last value has been told.
        # Over the macro window itself, in front of the windows opened before.
        subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Macro Usuarios / GM$", "windowraise"],
                       timeout=10, check=False)
        start = time.monotonic()
        # Relative steps, as a mouse makes them (an absolute XTest move
        # makes no raw motion, which the readout follows).
        subprocess.run(["xdotool", "mousemove", str(x + 20), str(y + 5)], timeout=10, check=False)
        subprocess.run(["bash", "-c", "for i in $(seq 75); do xdotool mousemove_relative -- 1 0; sleep 0.02; done"],
                       timeout=30, check=False)
        span = time.monotonic() - start
        loop = GLib.MainLoop()

        def check():
            final = state_value("frmMacro.MouseX.text")
            inserts = [e for e in told if e[1].endswith("insert")]
            if final is not None and inserts and inserts[-1][2] == final[-len(inserts[-1][2]):]:
                if xbox.queryText().getText(0, -1) == final:
                    loop.quit()
                    return False
            return True

        GLib.timeout_add(50, check)
        GLib.timeout_add(10000, loop.quit)
        loop.run()
        for k in kinds:
            pyatspi.Registry.deregisterEventListener(listener, k)
        inserts = [e for e in told if e[1].endswith("insert")]
        if os.environ.get("A11Y_VERBOSE"):
            print("a11y: the readout told %d times in %.2f s; shown %r, %r" % (len(inserts), span, state_value("frmMacro.MouseX.text"), xbox.queryText().getText(0, -1)))
        if not inserts:
            fail("the pointer readout was never told")
        elif len(inserts) > 2 * span + 2:
            fail("the pointer readout was told %d times in %.2f s" % (len(inserts), span))

    # A key legend: read whole, its lines there to be read.
    teclas = next(iter(find_all(macro, lambda x: x.getRole() == pyatspi.ROLE_PUSH_BUTTON and x.name == "Teclas")), None)
    if teclas is None:
        fail("no button \"Teclas\"")
        return
    press(teclas)
    legend = until(lambda: frame("Usuarios"))
    if legend is None:
        fail("the user legend did not open")
        return
    expect("the legend's role", "dialog", legend.getRoleName())
    lines = [l.name for l in find_all(legend, lambda x: x.getRole() == pyatspi.ROLE_LABEL)]
    expect("the legend's first and last lines", ["F1: /Boveda", "F12: /Salir"], [l for l in lines if l in ("F1: /Boveda", "F12: /Salir")])


if __name__ == "__main__":
    try:
        main()
    except Exception as e:  # a broken bus or tree is a failure, not a crash
        fail("%s: %s" % (type(e).__name__, e))
    print("a11y: %d failures" % len(FAILS))
    sys.exit(1 if FAILS else 0)
