#!/usr/bin/python3
"""Builds the five reference texts under assets/text/.

The texts are stored the way the windows show them: Windows-1252 bytes,
lines ended by CR LF (the last line too).

    make_texts.py          write the files and print their sizes
    make_texts.py --check  fail when a committed file differs from what
                           this script makes
"""
import os
import sys
import textwrap

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "text")
sys.path.insert(0, HERE)

import comandos  # noqa: E402
import npc  # noqa: E402

# Rules paragraphs are broken into lines of at most this many characters.
RULES_WIDTH = 81

# Irregularities of the objects list, kept as the list has always had them.
SECTION_WITH_TRAILING_SPACE = {45, 102, 141, 203, 222, 310, 402, 483, 540}
SECTION_FOLLOWED_BY_TWO_EMPTY_LINES = {50, 90, 126, 156, 230, 290, 362, 511}
SECTION_WITHOUT_CLOSING_BRACKET = 356  # written "[Obj356"


def reglamento():
    out = []
    with open(os.path.join(HERE, "reglamento_fuente.txt"), encoding="utf-8") as f:
        for line in f.read().splitlines():
            if len(line) <= RULES_WIDTH:
                out.append(line)
                continue
            # Bullets keep their continuation lines under the text.
            indent = "     " if line.startswith("   - ") else ""
            out.extend(textwrap.wrap(line, RULES_WIDTH, subsequent_indent=indent,
                                     break_long_words=False, break_on_hyphens=False))
    return out


def objetos():
    rows = []
    with open(os.path.join(HERE, "objetos_lista.txt"), encoding="utf-8") as f:
        for line in f.read().splitlines():
            number, name = line.split("|", 1)
            rows.append((int(number), name))
    out = []
    for i, (number, name) in enumerate(rows):
        if number == SECTION_WITHOUT_CLOSING_BRACKET:
            out.append(f"[Obj{number}")
        else:
            out.append(f"[OBJ{number}]" + (" " if number in SECTION_WITH_TRAILING_SPACE else ""))
        if name:
            out.append("Name=" + name)
        if i + 1 < len(rows):
            out.append("")
            if number in SECTION_FOLLOWED_BY_TWO_EMPTY_LINES:
                out.append("")
    return out


TEXTS = {
    "comandos.txt": comandos.lines,
    "reglamento.txt": reglamento,
    "npc.txt": npc.comunes,
    "npc_hostiles.txt": npc.hostiles,
    "objetos.txt": objetos,
}


def encode(lines):
    return "".join(line + "\r\n" for line in lines).encode("cp1252")


def main():
    check = "--check" in sys.argv[1:]
    failed = False
    for name, make in TEXTS.items():
        lines = make()
        data = encode(lines)
        path = os.path.join(OUT, name)
        if check:
            with open(path, "rb") as f:
                same = f.read() == data
            print(f"{name}: {'ok' if same else 'DIFFERS'}")
            failed |= not same
        else:
            os.makedirs(OUT, exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
            print(f"{name}: {len(data)} characters, {len(lines)} lines")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
