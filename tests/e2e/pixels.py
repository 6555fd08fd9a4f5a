#!/usr/bin/python3
"""Pixel checks of the end-to-end screenshots (both builds).

Each check reads a PNG of one window's client area (or of the screen with the
client's corner given) and exits 1, with a line that says why, when the
property does not hold.

  pixels.py background <png> <x> <y> <w> <h> <rrggbb>
      the colour most seen in the rectangle is <rrggbb> (a read-only
      reference box shows the window background behind its text)
  pixels.py same-glyphs <png> <y> <w> <h> <x1> <x2> ...
      the w x h blocks at x1, x2, ... (all at y) are identical and not blank:
      every counter "0" is drawn whole, none cut by a neighbour
  pixels.py one-line <png> <x> <y> <w> <h> <rrggbb>
      inside the rectangle (background <rrggbb>) the rows that hold text form
      a single band: no sliver of a second line under the first
"""
import sys

from PIL import Image


def rgb(hexcolour):
    return tuple(int(hexcolour[i:i + 2], 16) for i in (0, 2, 4))


def crop(png, x, y, w, h):
    img = Image.open(png).convert("RGB")
    return img.crop((x, y, x + w, y + h))


def background(png, x, y, w, h, colour):
    box = crop(png, x, y, w, h)
    counts = box.getcolors(w * h)
    most = max(counts)[1]
    if most != rgb(colour):
        return f"{png}: background {most} at {x},{y} {w}x{h}, expected {rgb(colour)}"
    return None


def same_glyphs(png, y, w, h, xs):
    img = Image.open(png).convert("RGB")
    blocks = [img.crop((x, y, x + w, y + h)).tobytes() for x in xs]
    first = img.crop((xs[0], y, xs[0] + w, y + h))
    if len(first.getcolors(w * h)) < 2:
        return f"{png}: nothing drawn at {xs[0]},{y}"
    for x, b in zip(xs[1:], blocks[1:]):
        if b != blocks[0]:
            return f"{png}: the glyph at {x},{y} differs from the one at {xs[0]},{y}"
    return None


def one_line(png, x, y, w, h, colour):
    box = crop(png, x, y, w, h)
    back = rgb(colour)
    px = box.load()
    rows = [r for r in range(h)
            if any(sum(abs(a - b) for a, b in zip(px[c, r], back)) > 96 for c in range(w))]
    if not rows:
        return f"{png}: no text at {x},{y} {w}x{h}"
    bands = 1 + sum(1 for a, b in zip(rows, rows[1:]) if b != a + 1)
    if bands != 1:
        return f"{png}: {bands} bands of text rows at {x},{y} {w}x{h} (rows {rows})"
    return None


def main(argv):
    what, png, *rest = argv
    if what == "background":
        err = background(png, *map(int, rest[:4]), rest[4])
    elif what == "same-glyphs":
        y, w, h, *xs = map(int, rest)
        err = same_glyphs(png, y, w, h, xs)
    elif what == "one-line":
        err = one_line(png, *map(int, rest[:4]), rest[4])
    else:
        err = f"unknown check {what}"
    if err:
        print(err)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
