#!/usr/bin/python3
"""Draws every picture of Gm Tolvane and its icon.

Run by hand from the repository's top folder, then commit what it writes:

    /usr/bin/python3 tools/pictures/make_pictures.py

It needs Debian's python3-pil and fonts-liberation, and writes

    assets/icon/gm-tolvane.ico      16, 32 and 48 px, each in 256 colours and in 32-bit colour
    assets/pictures/splash.jpg      394 x 218, the loading window's background
    assets/pictures/map.jpg         500 x 492, 99,659 bytes, the world map
    assets/pictures/credits.jpg     205 x 225, 34,581 bytes, the credits figure

Pass a folder to write somewhere else (for a look before replacing the
committed files). The output is the same on every run: the only randomness
comes from fixed seeds. The build never runs this script.

The desktop's icons, the same cross as PNG in every size a desktop asks for:

    /usr/bin/python3 tools/pictures/make_pictures.py --desktop-icons
        writes packaging/linux/icons/<N>x<N>/gm-tolvane.png, N = 16 ... 256
    /usr/bin/python3 tools/pictures/make_pictures.py --desktop-icons --check
        fails when a committed PNG differs from what it would write
"""

import io
import math
import os
import random
import struct
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

FONT_DIR = "/usr/share/fonts/truetype/liberation"

MAP_BYTES = 99_659
CREDITS_BYTES = 34_581


def font(name, size):
    return ImageFont.truetype(os.path.join(FONT_DIR, name), size)


# ---------------------------------------------------------------------------
# JPEG: baseline, 8 bits, three components, optionally padded to an exact size
# ---------------------------------------------------------------------------

def encode_jpeg(img, quality, subsampling):
    # subsampling: 0 keeps full colour detail (4:4:4), 2 halves it (4:2:0).
    buf = io.BytesIO()
    img.convert("RGB").save(buf, "JPEG", quality=quality, subsampling=subsampling,
                            optimize=False, progressive=False)
    return buf.getvalue()


def insert_comments(data, pad):
    """Inserts COM segments of `pad` bytes in all right after SOI and APP0."""
    assert data[:2] == b"\xff\xd8"
    pos = 2
    if data[2:4] == b"\xff\xe0":
        pos = 4 + struct.unpack(">H", data[4:6])[0]
    # A segment is 2 marker bytes, 2 length bytes and at most 65,533 bytes
    # of text; split the padding into equal-ish segments of 4..65,537 bytes.
    count = max(1, -(-pad // 65537))
    sizes = [pad // count] * count
    for i in range(pad % count):
        sizes[i] += 1
    filler = b"Gm Tolvane - Velmora Online - By Marnoc. "
    segments = b""
    for size in sizes:
        assert 4 <= size <= 65537
        text = (filler * (size // len(filler) + 1))[: size - 4]
        segments += b"\xff\xfe" + struct.pack(">H", size - 2) + text
    return data[:pos] + segments + data[pos:]


def save_jpeg(img, path, exact_size=None, best_quality=95, subsampling=0):
    if exact_size is None:
        data = encode_jpeg(img, best_quality, subsampling)
    else:
        for q in range(best_quality, 20, -1):
            data = encode_jpeg(img, q, subsampling)
            if len(data) + 4 <= exact_size:
                break
        else:
            raise SystemExit(f"{path}: cannot encode under {exact_size} bytes")
        print(f"{path}: quality {q}, {exact_size - len(data)} bytes of comment")
        data = insert_comments(data, exact_size - len(data))
        assert len(data) == exact_size
    with open(path, "wb") as f:
        f.write(data)
    print(f"{path}: {img.size[0]}x{img.size[1]}, {len(data)} bytes")


# ---------------------------------------------------------------------------
# Shared drawing helpers (work on a supersampled canvas, scale `k`)
# ---------------------------------------------------------------------------

OUTLINE = (34, 22, 30)


def shrink(img, size):
    return img.resize(size, Image.LANCZOS)


def text_outlined(draw, xy, text, fnt, fill, outline, width, anchor="la"):
    draw.text(xy, text, font=fnt, fill=fill, anchor=anchor,
              stroke_width=width, stroke_fill=outline)


def star(draw, cx, cy, r_out, r_in, fill, points=5, rot=-math.pi / 2, outline=None, width=0):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = rot + i * math.pi / points
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    draw.polygon(pts, fill=fill, outline=outline, width=width)


def glow(canvas, cx, cy, radius, colour, blur):
    layer = Image.new("RGBA", canvas.size, colour + (0,))
    d = ImageDraw.Draw(layer)
    d.ellipse((cx - radius, cy - radius, cx + radius, cy + radius), fill=colour + (200,))
    layer = layer.filter(ImageFilter.GaussianBlur(blur))
    canvas.alpha_composite(layer)


def draw_wizard(canvas, ox, oy, s, staff_side="left"):
    """The Game Master: a cheerful wizard with a starry hat, a white beard and
    a staff with a glowing orb. Drawn in a 100 x 130 unit box at (ox, oy),
    `s` canvas pixels per unit."""
    d = ImageDraw.Draw(canvas)
    ow = max(1, round(1.4 * s))

    def P(x, y):
        return (ox + x * s, oy + y * s)

    def poly(points, fill, width=ow):
        d.polygon([P(x, y) for x, y in points], fill=fill, outline=OUTLINE, width=width)

    def ell(x0, y0, x1, y1, fill, width=ow):
        d.ellipse(P(x0, y0) + P(x1, y1), fill=fill, outline=OUTLINE, width=width)

    robe = (92, 52, 160)
    robe_dark = (64, 34, 118)
    gold = (242, 196, 64)
    skin = (250, 206, 170)
    beard = (246, 246, 240)
    beard_shade = (206, 208, 214)

    staff_x = 12 if staff_side == "left" else 88
    # Staff behind the figure.
    d.line([P(staff_x, 40), P(staff_x + (3 if staff_side == "left" else -3), 128)],
           fill=OUTLINE, width=round(5.5 * s))
    d.line([P(staff_x, 40), P(staff_x + (3 if staff_side == "left" else -3), 128)],
           fill=(150, 96, 48), width=round(3.2 * s))
    # Robe.
    poly([(34, 62), (66, 62), (86, 128), (14, 128)], robe)
    poly([(50, 62), (66, 62), (86, 128), (58, 128)], robe_dark, width=0)
    d.line([P(34, 62), P(14, 128)], fill=OUTLINE, width=ow)
    d.line([P(66, 62), P(86, 128)], fill=OUTLINE, width=ow)
    d.line([P(14, 128), P(86, 128)], fill=OUTLINE, width=ow)
    # Gold hem and belt.
    poly([(16, 121), (84, 121), (86, 128), (14, 128)], gold)
    poly([(29, 88), (71, 88), (73, 95), (27, 95)], gold)
    ell(45, 86, 55, 97, (210, 50, 50))
    # Stars on the robe.
    for x, y, r in ((26, 110, 3.2), (70, 106, 2.6), (40, 104, 2.0), (62, 114, 2.2)):
        star(d, *P(x, y), r * s, r * 0.45 * s, gold)
    # Sleeves and hands.
    if staff_side == "left":
        poly([(36, 64), (14, 74), (12, 84), (22, 84), (38, 76)], robe)
        ell(7, 74, 19, 86, skin)
        poly([(64, 64), (80, 82), (74, 92), (60, 80)], robe)
        ell(70, 84, 82, 96, skin)
    else:
        poly([(64, 64), (86, 74), (88, 84), (78, 84), (62, 76)], robe)
        ell(81, 74, 93, 86, skin)
        poly([(36, 64), (20, 82), (26, 92), (40, 80)], robe)
        ell(18, 84, 30, 96, skin)
    # Beard, a cloud of round tufts.
    tufts = [(38, 58, 9), (62, 58, 9), (44, 68, 10), (56, 68, 10), (50, 78, 10), (50, 62, 10)]
    for x, y, r in tufts:
        ell(x - r, y - r, x + r, y + r, beard)
    for x, y, r in tufts:
        d.ellipse(P(x - r + 1.6, y - r + 1.6) + P(x + r - 1.6, y + r - 1.6), fill=beard)
    d.arc(P(42, 70) + P(58, 86), 20, 160, fill=beard_shade, width=round(1.5 * s))
    # Face.
    ell(35, 34, 65, 60, skin)
    ell(36, 48, 44, 55, (246, 160, 150), width=0)
    ell(56, 48, 64, 55, (246, 160, 150), width=0)
    ell(40, 40, 48, 50, (255, 255, 255))
    ell(52, 40, 60, 50, (255, 255, 255))
    ell(43, 43, 48, 49, (40, 30, 50), width=0)
    ell(53, 43, 58, 49, (40, 30, 50), width=0)
    ell(44, 43.5, 45.6, 45.5, (255, 255, 255), width=0)
    ell(54, 43.5, 55.6, 45.5, (255, 255, 255), width=0)
    ell(47, 48, 53, 54, (236, 150, 120))
    # Moustache and smile.
    ell(38, 53, 50, 59, beard)
    ell(50, 53, 62, 59, beard)
    d.arc(P(44, 55) + P(56, 63), 20, 160, fill=OUTLINE, width=ow)
    # Eyebrows.
    d.line([P(40, 38.5), P(47, 37)], fill=beard_shade, width=round(2.2 * s))
    d.line([P(53, 37), P(60, 38.5)], fill=beard_shade, width=round(2.2 * s))
    # Hat: brim, cone with a bent tip, band and stars.
    poly([(38, 36), (44, 10), (56, 0), (70, 6), (60, 10), (62, 36)], robe)
    poly([(52, 8), (56, 0), (70, 6), (60, 10)], robe_dark, width=0)
    d.line([P(56, 0), P(70, 6)], fill=OUTLINE, width=ow)
    d.line([P(70, 6), P(60, 10)], fill=OUTLINE, width=ow)
    ell(24, 31, 76, 41, robe_dark)
    poly([(39, 29), (61, 29), (62, 34), (38, 34)], gold)
    star(d, *P(50, 19), 4.5 * s, 2.0 * s, gold, outline=OUTLINE, width=max(1, ow // 2))
    star(d, *P(43, 25), 1.8 * s, 0.8 * s, gold)
    star(d, *P(58, 15), 1.6 * s, 0.7 * s, gold)
    # The orb on the staff, with its glow.
    orb = P(staff_x, 36)
    glow(canvas, orb[0], orb[1], 9 * s, (120, 220, 255), 5 * s)
    d = ImageDraw.Draw(canvas)
    d.ellipse((orb[0] - 6 * s, orb[1] - 6 * s, orb[0] + 6 * s, orb[1] + 6 * s),
              fill=(110, 210, 250), outline=OUTLINE, width=ow)
    d.ellipse((orb[0] - 3.5 * s, orb[1] - 4 * s, orb[0] - 0.5 * s, orb[1] - 1 * s),
              fill=(235, 250, 255))


def sky_stars(canvas, rect, count, seed, colours):
    rnd = random.Random(seed)
    d = ImageDraw.Draw(canvas)
    x0, y0, x1, y1 = rect
    for _ in range(count):
        x = rnd.uniform(x0, x1)
        y = rnd.uniform(y0, y1)
        r = rnd.choice((0.6, 0.8, 1.0, 1.4))
        c = rnd.choice(colours)
        d.ellipse((x - r, y - r, x + r, y + r), fill=c)


# ---------------------------------------------------------------------------
# The icon: a red diagonal cross on transparency
# ---------------------------------------------------------------------------

def draw_cross(size):
    k = 16
    n = size * k
    img = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    m = n * 0.2           # margin of the arm ends: the corners stay clear
    w = n * 0.24          # arm width
    ow = n * 0.055        # dark rim
    for (a, b) in (((m, m), (n - m, n - m)), ((n - m, m), (m, n - m))):
        d.line([a, b], fill=(110, 0, 0, 255), width=round(w + 2 * ow))
        for p in (a, b):
            r = (w + 2 * ow) / 2
            d.ellipse((p[0] - r, p[1] - r, p[0] + r, p[1] + r), fill=(110, 0, 0, 255))
    for (a, b) in (((m, m), (n - m, n - m)), ((n - m, m), (m, n - m))):
        d.line([a, b], fill=(220, 24, 24, 255), width=round(w))
        for p in (a, b):
            r = w / 2
            d.ellipse((p[0] - r, p[1] - r, p[0] + r, p[1] + r), fill=(220, 24, 24, 255))
    # A lighter streak along the upper-left edge of each arm.
    hi = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    hd = ImageDraw.Draw(hi)
    off = w * 0.22
    hd.line([(m - off * 0.7 + off, m - off * 0.7), (n - m - off * 0.7 + off, n - m - off * 0.7)],
            fill=(255, 120, 110, 255), width=round(w * 0.22))
    hd.line([(n - m - off, m + off * 0.2), (m - off, n - m + off * 0.2)],
            fill=(255, 120, 110, 255), width=round(w * 0.22))
    mask = img.split()[3].point(lambda v: 255 if v == 255 else 0)
    # Keep the streak inside the red part only.
    inner = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    idr = ImageDraw.Draw(inner)
    for (a, b) in (((m, m), (n - m, n - m)), ((n - m, m), (m, n - m))):
        idr.line([a, b], fill=(255, 255, 255, 255), width=round(w * 0.8))
    hi_alpha = ImageChops.multiply(hi.split()[3], inner.split()[3])
    hi.putalpha(ImageChops.multiply(hi_alpha, mask))
    img.alpha_composite(hi)
    return img.reduce(k)  # a plain average: no ringing into the clear corners


def bmp_rows(rows, row_bytes):
    pad = (-row_bytes) % 4
    return b"".join(r + b"\0" * pad for r in reversed(rows))


def and_mask(alpha, size, threshold):
    rows = []
    for y in range(size):
        bits = bytearray((size + 7) // 8)
        for x in range(size):
            if alpha[y * size + x] < threshold:
                bits[x // 8] |= 0x80 >> (x % 8)
        rows.append(bytes(bits))
    return bmp_rows(rows, (size + 7) // 8)


def icon_image_32(img):
    size = img.size[0]
    px = list(img.getdata())
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, size * size * 4, 0, 0, 0, 0)
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            r, g, b, a = px[y * size + x]
            row += bytes((b, g, r, a))
        rows.append(bytes(row))
    alpha = [p[3] for p in px]
    return header + bmp_rows(rows, size * 4) + and_mask(alpha, size, 1)


def icon_image_8(img):
    size = img.size[0]
    px = list(img.getdata())
    alpha = [p[3] for p in px]
    # Colours of the opaque pixels, reduced to at most 255 entries; entry 0 is
    # black and stands behind every transparent pixel.
    opaque = Image.new("RGB", img.size, (0, 0, 0))
    opaque.paste(img.convert("RGB"), mask=img.split()[3].point(lambda v: 255 if v >= 128 else 0))
    q = opaque.quantize(colors=255, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    qpal = q.getpalette()[: 255 * 3]
    qpal += [0] * (255 * 3 - len(qpal))
    palette = [(0, 0, 0)] + [tuple(qpal[i * 3:i * 3 + 3]) for i in range(255)]
    idx = list(q.getdata())
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            i = y * size + x
            row.append(0 if alpha[i] < 128 else idx[i] + 1)
        rows.append(bytes(row))
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 8, 0, 0, 0, 0, 256, 0)
    pal = b"".join(bytes((b, g, r, 0)) for (r, g, b) in palette)
    return header + pal + bmp_rows(rows, size) + and_mask(alpha, size, 128)


def make_icon(out):
    sizes = (48, 32, 16)
    crosses = {s: draw_cross(s) for s in sizes}
    images = []  # (size, bits, data)
    for bits in (8, 32):
        for s in sizes:
            data = icon_image_8(crosses[s]) if bits == 8 else icon_image_32(crosses[s])
            images.append((s, bits, data))
    head = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b""
    blobs = b""
    for s, bits, data in images:
        entries += struct.pack("<BBBBHHII", s, s, 0, 0, 1, bits, len(data), offset + len(blobs))
        blobs += data
    path = os.path.join(out, "icon", "gm-tolvane.ico")
    with open(path, "wb") as f:
        f.write(head + entries + blobs)
    print(f"{path}: {len(images)} images, {len(head + entries + blobs)} bytes")


# ---------------------------------------------------------------------------
# The splash: 394 x 218
# ---------------------------------------------------------------------------

def make_splash(out):
    W, H, k = 394, 218, 4
    img = Image.new("RGBA", (W * k, H * k))
    d = ImageDraw.Draw(img)
    top, bottom = (16, 18, 52), (70, 30, 86)
    for y in range(H * k):
        t = y / (H * k - 1)
        c = tuple(round(top[i] + (bottom[i] - top[i]) * t) for i in range(3))
        d.line([(0, y), (W * k, y)], fill=c)
    sky_stars(img, (0, 0, W * k, H * k * 0.8), 160, 7, [(255, 255, 255), (200, 210, 255), (255, 236, 180)])
    d = ImageDraw.Draw(img)
    # A moon behind the title's right end.
    glow(img, 356 * k, 30 * k, 16 * k, (255, 240, 200), 10 * k)
    d = ImageDraw.Draw(img)
    d.ellipse((342 * k, 16 * k, 370 * k, 44 * k), fill=(252, 244, 214))
    d.ellipse((350 * k, 12 * k, 378 * k, 40 * k), fill=(34, 28, 70))
    # Hills and a castle on the horizon.
    hills = [(0, 196), (40, 186), (90, 192), (140, 180), (200, 188), (260, 176), (320, 186), (394, 178),
             (394, 218), (0, 218)]
    d.polygon([(x * k, y * k) for x, y in hills], fill=(30, 20, 44))
    castle = (30, 20, 44)
    # (Between the progress bar, which sits at y 152..169, and the bottom.)
    for x0, y0, x1 in ((196, 176, 204), (205, 182, 227), (228, 172, 236)):
        d.rectangle((x0 * k, y0 * k, x1 * k, 194 * k), fill=castle)
        for bx in range(x0, x1, 3):
            d.rectangle((bx * k, (y0 - 2) * k, (bx + 1.5) * k, y0 * k), fill=castle)
    for x, y in ((199, 180), (231, 177), (215, 186)):
        d.rectangle((x * k, y * k, (x + 1.5) * k, (y + 3) * k), fill=(255, 210, 110))
    # Title across the top.
    title = font("LiberationSerif-Bold.ttf", 38 * k)
    shadow = Image.new("RGBA", img.size, (0, 0, 0, 0))
    ImageDraw.Draw(shadow).text((W * k // 2 + 2 * k, 8 * k + 3 * k), "Gm Tolvane", font=title,
                                fill=(0, 0, 0, 200), anchor="mt")
    img.alpha_composite(shadow.filter(ImageFilter.GaussianBlur(3 * k)))
    d = ImageDraw.Draw(img)
    text_outlined(d, (W * k // 2, 8 * k), "Gm Tolvane", title, (250, 206, 78), (96, 44, 12), 2 * k, anchor="mt")
    sub = font("LiberationSerif-Italic.ttf", 13 * k)
    d.text((W * k // 2, 48 * k), "~ el compañero del Game Master de Velmora Online ~", font=sub,
           fill=(214, 200, 240), anchor="mt")
    # The figure at the left.
    draw_wizard(img, 22 * k, 66 * k, 0.98 * k, staff_side="left")
    d = ImageDraw.Draw(img)
    # The message in the right half, above the progress bar (y 152).
    panel = Image.new("RGBA", img.size, (0, 0, 0, 0))
    ImageDraw.Draw(panel).rounded_rectangle((144 * k, 72 * k, 378 * k, 142 * k), radius=8 * k,
                                            fill=(12, 8, 30, 150), outline=(250, 206, 78, 200), width=k)
    img.alpha_composite(panel)
    d = ImageDraw.Draw(img)
    head = font("LiberationSans-Bold.ttf", 15 * k)
    body = font("LiberationSans-Regular.ttf", 11 * k)
    d.text((261 * k, 80 * k), "¡Bienvenido, aventurero!", font=head, fill=(255, 232, 150), anchor="mt")
    lines = ["Comandos, reglamento, mapa, macros",
             "y contador para torneos, todo a mano",
             "mientras jugás. ¡Buena partida!"]
    for i, line in enumerate(lines):
        d.text((261 * k, (100 + i * 13) * k), line, font=body, fill=(236, 232, 250), anchor="mt")
    # The loading word at the lower left.
    load = font("LiberationSans-BoldItalic.ttf", 14 * k)
    text_outlined(d, (10 * k, 196 * k), "Cargando...", load, (255, 255, 255), (20, 10, 40), k)
    small = font("LiberationSans-Regular.ttf", 9 * k)
    d.text((377 * k, 206 * k), "V 2.0 - By Marnoc", font=small, fill=(200, 190, 220), anchor="rs")
    save_jpeg(shrink(img, (W, H)), os.path.join(out, "pictures", "splash.jpg"), best_quality=92)


# ---------------------------------------------------------------------------
# The world map: 500 x 492
# ---------------------------------------------------------------------------

TERRAIN = {
    # letter: (Spanish name, cell colour)
    "B": ("Bosque", (72, 132, 58)),
    "C": ("Ciudad", (196, 70, 54)),
    "V": ("Cueva", (118, 112, 110)),
    "M": ("Mar", (104, 166, 210)),
    "D": ("Desierto", (222, 184, 98)),
    "O": ("Océano", (38, 82, 150)),
    "Z": ("Mazmorra", (96, 58, 116)),
    "U": ("Muelle", (168, 108, 48)),
}
LEGEND_ORDER = "BCVMDOZU"

# The surface world, one letter a map; "." is no map at all.
WORLD = [
    "OOOOOOOOOOOOOO",
    "OOMMMBBBMMOOOO",
    "OMUBBCBVBMMOOO",
    "OMBBBBBBVBMOMO",
    "OUCBZBDDDBUMUO",
    "OMBBVDDCDDBMCO",
    "OMMBDDDDVDBUMO",
    "OOMUBBDZDBMMOO",
    "OOMMMUCBBMMOOO",
    "OOOMMMMUMMOOOO",
    "OOOOOOOOOOOOOO",
]

DUNGEON_GROUPS = [
    ("Catacumbas de Ulmar", 6),
    ("Minas de Khar-Dun", 4),
    ("Torre del Nigromante", 5),
    ("Abismo de Nhal", 3),
]


def parchment(W, H, seed):
    rnd = random.Random(seed)
    base = Image.new("RGB", (W, H), (230, 212, 170))
    # Large soft blotches.
    blot = Image.new("L", (W // 8 + 1, H // 8 + 1))
    blot.putdata([rnd.randint(0, 255) for _ in range(blot.size[0] * blot.size[1])])
    blot = blot.resize((W, H), Image.BICUBIC).filter(ImageFilter.GaussianBlur(10))
    dark = Image.new("RGB", (W, H), (196, 166, 112))
    base = Image.composite(dark, base, blot.point(lambda v: int(v * 0.55)))
    # Fine grain.
    grain = Image.new("L", (W, H))
    grain.putdata([rnd.randint(0, 255) for _ in range(W * H)])
    grain = grain.filter(ImageFilter.GaussianBlur(1.2))
    speck = Image.new("RGB", (W, H), (150, 118, 70))
    base = Image.composite(speck, base, grain.point(lambda v: max(0, v - 132) * 2))
    # Burnt edges.
    vign = Image.new("L", (W, H), 0)
    vd = ImageDraw.Draw(vign)
    for i in range(24):
        vd.rectangle((i, i, W - 1 - i, H - 1 - i), outline=int(200 * (1 - i / 24) ** 2))
    vign = vign.filter(ImageFilter.GaussianBlur(4))
    burnt = Image.new("RGB", (W, H), (110, 70, 30))
    return Image.composite(burnt, base, vign)


def cell(draw, x, y, size, colour, number, fnt):
    light = tuple(min(255, c + 40) for c in colour)
    darkc = tuple(max(0, c - 50) for c in colour)
    draw.rectangle((x, y, x + size - 1, y + size - 1), fill=colour, outline=(60, 40, 24))
    draw.line([(x + 1, y + 1), (x + size - 2, y + 1)], fill=light)
    draw.line([(x + 1, y + 1), (x + 1, y + size - 2)], fill=light)
    draw.line([(x + 2, y + size - 2), (x + size - 2, y + size - 2)], fill=darkc)
    draw.line([(x + size - 2, y + 2), (x + size - 2, y + size - 2)], fill=darkc)
    draw.text((x + size / 2, y + size / 2 + 1), str(number), font=fnt, fill=(255, 255, 250),
              anchor="mm", stroke_width=1, stroke_fill=(30, 20, 14))


def compass(img, cx, cy, r):
    k = 4
    size = int(2 * r + 8) * k
    layer = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    c = size / 2
    R = r * k
    ink = (70, 44, 22, 255)
    d.ellipse((c - R, c - R, c + R, c + R), outline=ink, width=k)
    d.ellipse((c - R * 0.82, c - R * 0.82, c + R * 0.82, c + R * 0.82), outline=ink, width=k)
    for i in range(8):
        a = i * math.pi / 4 - math.pi / 2
        long_ = R * (0.95 if i % 2 == 0 else 0.55)
        tip = (c + long_ * math.cos(a), c + long_ * math.sin(a))
        for side, shade in ((1, (150, 40, 30, 255)), (-1, (236, 214, 170, 255))):
            b = a + side * math.pi / 2
            w = R * 0.13
            base = (c + w * math.cos(b), c + w * math.sin(b))
            d.polygon([tip, base, (c, c)], fill=shade, outline=ink)
    d.ellipse((c - 2 * k, c - 2 * k, c + 2 * k, c + 2 * k), fill=ink)
    small = layer.resize((size // k, size // k), Image.LANCZOS)
    img.paste(small, (int(cx - small.size[0] / 2), int(cy - small.size[1] / 2)), small)
    d = ImageDraw.Draw(img)
    f = font("LiberationSerif-Bold.ttf", 11)
    for label, dx, dy in (("N", 0, -1), ("S", 0, 1), ("E", 1, 0), ("O", -1, 0)):
        d.text((cx + dx * (r + 8), cy + dy * (r + 8)), label, font=f, fill=(70, 44, 22), anchor="mm")


def make_map(out):
    W, H = 500, 492
    img = parchment(W, H, 1492)
    d = ImageDraw.Draw(img)
    ink = (74, 46, 22)
    # Double frame.
    d.rectangle((5, 5, W - 6, H - 6), outline=ink, width=2)
    d.rectangle((9, 9, W - 10, H - 10), outline=ink)
    # Title; the top-left corner (16..97, 16..81) stays empty for the note.
    title = font("LiberationSerif-BoldItalic.ttf", 22)
    d.text((301, 14), "Mundo de Velmora", font=title, fill=ink, anchor="mt")
    num = font("LiberationSans-Bold.ttf", 9)
    # The surface grid.
    pitch, size = 26, 24
    gx, gy = 118, 46
    n = 0
    for r, row in enumerate(WORLD):
        for c, t in enumerate(row):
            if t == ".":
                continue
            n += 1
            cell(d, gx + c * pitch, gy + r * pitch, size, TERRAIN[t][1], n, num)
    # The legend, near the top left, under the corner note.
    lx, ly = 18, 100
    d.rounded_rectangle((lx - 4, ly - 4, lx + 90, ly + 124), radius=4, fill=(238, 224, 188), outline=ink)
    d.text((lx + 43, ly), "Leyenda", font=font("LiberationSerif-Bold.ttf", 13), fill=ink, anchor="mt")
    lf = font("LiberationSans-Regular.ttf", 11)
    for i, t in enumerate(LEGEND_ORDER):
        y = ly + 19 + i * 13
        name, colour = TERRAIN[t]
        d.rectangle((lx + 2, y, lx + 12, y + 10), fill=colour, outline=(60, 40, 24))
        d.text((lx + 18, y + 5), name, font=lf, fill=(40, 26, 14), anchor="lm")
    # Compass rose under the legend.
    compass(img, 60, 282, 32)
    d = ImageDraw.Draw(img)
    note = font("LiberationSerif-Italic.ttf", 11)
    for i, line in enumerate(("Cada casilla", "es un mapa del", "juego, con su", "número.")):
        d.text((60, 344 + i * 13), line, font=note, fill=(70, 44, 22), anchor="mt")
    # The dungeon groups, below the surface world.
    d.line([(118, 342), (480, 342)], fill=ink)
    sub = font("LiberationSerif-Bold.ttf", 14)
    d.text((299, 348), "Mazmorras", font=sub, fill=ink, anchor="mt")
    gfont = font("LiberationSerif-Italic.ttf", 11)
    boxes = [(118, 368), (302, 368), (118, 426), (302, 426)]
    dun = TERRAIN["Z"][1]
    for (name, count), (bx, by) in zip(DUNGEON_GROUPS, boxes):
        d.rectangle((bx, by, bx + 176, by + 50), outline=ink)
        d.text((bx + 88, by + 4), name, font=gfont, fill=(40, 26, 14), anchor="mt")
        x0 = bx + 88 - (count * pitch - 2) / 2
        for i in range(count):
            n += 1
            cell(d, int(x0 + i * pitch), by + 20, size, dun, n, num)
    # The many small cells are costly; halving the colour detail buys a
    # higher quality for the numbers and letters within the fixed size.
    save_jpeg(img, os.path.join(out, "pictures", "map.jpg"), exact_size=MAP_BYTES, subsampling=2)


# ---------------------------------------------------------------------------
# The credits figure: 205 x 225 on black
# ---------------------------------------------------------------------------

def make_credits(out):
    W, H, k = 205, 225, 4
    img = Image.new("RGBA", (W * k, H * k), (0, 0, 0, 255))
    sky_stars(img, (0, 0, W * k, H * k), 40, 33, [(90, 90, 120), (140, 120, 60), (70, 90, 110)])
    # A soft violet halo behind the figure.
    glow(img, 92 * k, 110 * k, 70 * k, (60, 30, 90), 30 * k)
    draw_wizard(img, 20 * k, 22 * k, 1.46 * k, staff_side="left")
    d = ImageDraw.Draw(img)
    f = font("LiberationSerif-BoldItalic.ttf", 14 * k)
    text_outlined(d, (92 * k, 4 * k), "Marnoc", f, (250, 206, 78), (80, 30, 10), k, anchor="mt")
    save_jpeg(shrink(img, (W, H)), os.path.join(out, "pictures", "credits.jpg"), exact_size=CREDITS_BYTES)


DESKTOP_ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def desktop_icon_png(size):
    buf = io.BytesIO()
    # No time stamp or other varying chunk: the same bytes on every run.
    draw_cross(size).save(buf, "PNG", optimize=True)
    return buf.getvalue()


def desktop_icons(root, check):
    base = os.path.join(root, "packaging", "linux", "icons")
    stale = []
    for size in DESKTOP_ICON_SIZES:
        path = os.path.join(base, f"{size}x{size}", "gm-tolvane.png")
        data = desktop_icon_png(size)
        if check:
            try:
                with open(path, "rb") as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                stale.append(path)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        print(f"{path}: {len(data)} bytes")
    for path in stale:
        print(f"differs from what the script makes: {path}")
    return 1 if stale else 0


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    if "--desktop-icons" in sys.argv[1:]:
        sys.exit(desktop_icons(root, "--check" in sys.argv[1:]))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets")
    for sub in ("icon", "pictures"):
        os.makedirs(os.path.join(out, sub), exist_ok=True)
    make_icon(out)
    make_splash(out)
    make_map(out)
    make_credits(out)


if __name__ == "__main__":
    main()
