#!/usr/bin/env python3
"""Draws the program's GIF pictures (the screens' strips, buttons, key faces, arrows and the
background) at the normal size and at the doubled size, into resources/images/pictures/.

The pictures are ours: drawn here from rectangles, lines and polygons. Run it again after a
change and commit the GIF files it writes; the build only reads them.

    scripts/make-pictures.py
"""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "resources", "images", "pictures")


class Canvas:
    """A width x height picture of (r, g, b) pixels, drawn in layout units times `s`."""

    def __init__(self, width, height, s, color=(255, 255, 255)):
        self.s = s
        self.w = width * s
        self.h = height * s
        self.px = [[color] * self.w for _ in range(self.h)]

    def put(self, x, y, color):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = color

    def fill(self, l, t, r, b, color):
        """Fills the box of layout units (right and bottom exclusive)."""
        s = self.s
        for y in range(t * s, b * s):
            for x in range(l * s, r * s):
                self.put(x, y, color)

    def vgradient(self, l, t, r, b, top, bottom):
        s = self.s
        rows = max(1, (b - t) * s - 1)
        for y in range(t * s, b * s):
            f = (y - t * s) / rows
            c = tuple(round(top[i] + (bottom[i] - top[i]) * f) for i in range(3))
            for x in range(l * s, r * s):
                self.put(x, y, c)

    def frame(self, l, t, r, b, light, dark):
        """A one-unit frame: light top and left, dark bottom and right."""
        self.fill(l, t, r, t + 1, light)
        self.fill(l, t, l + 1, b, light)
        self.fill(l, b - 1, r, b, dark)
        self.fill(r - 1, t, r, b, dark)

    def polygon(self, points, color):
        """Fills a polygon given in layout units (even-odd rule on pixel centres)."""
        s = self.s
        pts = [(x * s, y * s) for x, y in points]
        ys = [p[1] for p in pts]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            cy = y + 0.5
            xs = []
            for i in range(len(pts)):
                (x1, y1), (x2, y2) = pts[i], pts[(i + 1) % len(pts)]
                if (y1 <= cy < y2) or (y2 <= cy < y1):
                    xs.append(x1 + (cy - y1) * (x2 - x1) / (y2 - y1))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                for x in range(int(xs[i] + 0.5), int(xs[i + 1] + 0.5)):
                    self.put(x, y, color)

    def line(self, x1, y1, x2, y2, width, color):
        """A thick line between two points in layout units, as a polygon."""
        dx, dy = x2 - x1, y2 - y1
        n = max((dx * dx + dy * dy) ** 0.5, 1e-6)
        ox, oy = -dy / n * width / 2, dx / n * width / 2
        self.polygon([(x1 + ox, y1 + oy), (x2 + ox, y2 + oy), (x2 - ox, y2 - oy), (x1 - ox, y1 - oy)], color)

    def disc(self, cx, cy, radius, color, start=None, end=None):
        """A filled circle (or, with start and end angles in degrees, a sector)."""
        import math
        s = self.s
        for y in range(int((cy - radius) * s), int((cy + radius) * s) + 1):
            for x in range(int((cx - radius) * s), int((cx + radius) * s) + 1):
                px, py = (x + 0.5) / s - cx, (y + 0.5) / s - cy
                if px * px + py * py > radius * radius:
                    continue
                if start is not None:
                    a = math.degrees(math.atan2(-py, px)) % 360
                    if not (start <= a < end):
                        continue
                self.put(x, y, color)


def write_gif(canvas, path):
    colors = sorted({c for row in canvas.px for c in row})
    if len(colors) > 256:
        raise SystemExit(f"{path}: {len(colors)} colours, at most 256")
    bits = max(2, (len(colors) - 1).bit_length())
    table = colors + [(0, 0, 0)] * ((1 << bits) - len(colors))
    index = {c: i for i, c in enumerate(colors)}
    pixels = [index[c] for row in canvas.px for c in row]

    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", canvas.w, canvas.h, 0x80 | (bits - 1), 0, 0)
    for r, g, b in table:
        out += bytes((r, g, b))
    out += b"\x2c" + struct.pack("<HHHHB", 0, 0, canvas.w, canvas.h, 0)
    out.append(bits)
    data = lzw(pixels, bits)
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out.append(len(chunk))
        out += chunk
    out += b"\x00\x3b"
    with open(path, "wb") as f:
        f.write(out)


def lzw(pixels, min_bits):
    clear, end = 1 << min_bits, (1 << min_bits) + 1
    out = bytearray()
    acc = nbits = 0

    def emit(code, width):
        nonlocal acc, nbits
        acc |= code << nbits
        nbits += width
        while nbits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8

    def reset():
        return {(i,): i for i in range(clear)}, end + 1, min_bits + 1

    codes, next_code, width = reset()
    emit(clear, width)
    run = ()
    for p in pixels:
        grown = run + (p,)
        if grown in codes:
            run = grown
            continue
        emit(codes[run], width)
        if next_code < 4096:
            codes[grown] = next_code
            next_code += 1
            if next_code > (1 << width) and width < 12:
                width += 1
        else:
            emit(clear, width)
            codes, next_code, width = reset()
        run = (p,)
    if run:
        emit(codes[run], width)
    emit(end, width)
    if nbits:
        out.append(acc & 0xFF)
    return bytes(out)


# ---- The pictures ---------------------------------------------------------------------------

NAVY = (24, 56, 112)
STEEL = (70, 110, 170)
FACE = (236, 240, 246)
SHADOW = (120, 132, 150)
INK = (32, 40, 56)


def strip(s, top, bottom, line):
    c = Canvas(232, 18, s)
    c.vgradient(0, 0, 232, 18, top, bottom)
    c.fill(0, 17, 232, 18, line)
    return c


def drop_arrow(s):
    c = Canvas(304, 16, s, FACE)
    # 0..16: the drop-down arrow on a raised face.
    c.vgradient(0, 0, 16, 16, (250, 252, 255), (214, 222, 234))
    c.frame(0, 0, 16, 16, (255, 255, 255), SHADOW)
    c.polygon([(4, 6), (12, 6), (8, 11)], INK)
    # 16..176: unused face.
    # 176..192, 192..288, 288..304: the calendar's header: previous arrow, title, next arrow.
    c.vgradient(176, 0, 304, 16, (96, 136, 196), NAVY)
    c.polygon([(187, 4), (187, 12), (181, 8)], (255, 255, 255))
    c.polygon([(293, 4), (293, 12), (299, 8)], (255, 255, 255))
    return c


def check(s):
    c = Canvas(16, 16, s)
    c.fill(1, 1, 15, 15, (255, 255, 255))
    c.frame(1, 1, 15, 15, SHADOW, SHADOW)
    c.line(4, 8, 7, 11, 2, (0, 120, 40))
    c.line(7, 11, 12, 4, 2, (0, 120, 40))
    return c


def key_faces(s, pressed):
    c = Canvas(48, 20, s)
    top, bottom = ((200, 214, 232), (232, 238, 248)) if pressed else ((252, 253, 255), (206, 216, 232))
    for left in (0, 24):
        c.vgradient(left, 0, left + 24, 20, top, bottom)
        c.frame(left, 0, left + 24, 20, SHADOW if pressed else (255, 255, 255), (255, 255, 255) if pressed else SHADOW)
    # The backspace face: an arrow pointing left.
    d = 1 if pressed else 0
    c.polygon([(29 + d, 10 + d), (35 + d, 5 + d), (35 + d, 8 + d), (43 + d, 8 + d), (43 + d, 12 + d),
               (35 + d, 12 + d), (35 + d, 15 + d)], (128, 0, 0))
    return c


def button_icons(c, k, d):
    """Draws the symbol of header button k into the cell at x 30 k, shifted by d when pressed."""
    x0, y0 = 30 * k + d, d
    blue, red, green = (30, 80, 170), (190, 40, 40), (30, 130, 60)

    def sheet(x, y, w, h):
        c.fill(x0 + x, y0 + y, x0 + x + w, y0 + y + h, (255, 255, 255))
        c.frame(x0 + x, y0 + y, x0 + x + w, y0 + y + h, SHADOW, SHADOW)
        for row in range(y + 4, y + h - 2, 3):
            c.fill(x0 + x + 3, y0 + row, x0 + x + w - 3, y0 + row + 1, (160, 170, 190))

    if k == 1:  # New: a sheet and a plus
        sheet(7, 5, 14, 19)
        c.fill(x0 + 17, y0 + 16, x0 + 27, y0 + 19, green)
        c.fill(x0 + 20, y0 + 13, x0 + 23, y0 + 22, green)
    elif k == 2:  # Edit: a pencil over a sheet
        sheet(6, 5, 14, 19)
        c.line(x0 + 12, y0 + 21, x0 + 24, y0 + 9, 4, (230, 170, 40))
        c.polygon([(x0 + 10, y0 + 23), (x0 + 11, y0 + 19), (x0 + 14, y0 + 22)], INK)
    elif k == 3:  # Delete: a red cross
        c.line(x0 + 8, y0 + 8, x0 + 22, y0 + 22, 4, red)
        c.line(x0 + 22, y0 + 8, x0 + 8, y0 + 22, 4, red)
    elif k == 4:  # Duplicate: two sheets
        sheet(5, 4, 12, 16)
        sheet(12, 10, 12, 16)
    elif k == 5:  # Info: an i in a disc
        c.disc(x0 + 15, y0 + 15, 10, blue)
        c.fill(x0 + 14, y0 + 8, x0 + 17, y0 + 11, (255, 255, 255))
        c.fill(x0 + 14, y0 + 13, x0 + 17, y0 + 22, (255, 255, 255))
    elif k == 6:  # Back: an arrow to the left
        c.polygon([(x0 + 5, y0 + 15), (x0 + 14, y0 + 7), (x0 + 14, y0 + 12), (x0 + 25, y0 + 12),
                   (x0 + 25, y0 + 18), (x0 + 14, y0 + 18), (x0 + 14, y0 + 23)], blue)
    elif k == 7:  # Transactions: a ledger
        sheet(5, 4, 20, 22)
        c.fill(x0 + 8, y0 + 7, x0 + 22, y0 + 9, blue)
    elif k == 8:  # Bar graph
        for i, h in enumerate((8, 14, 11, 18)):
            c.fill(x0 + 6 + 5 * i, y0 + 24 - h, x0 + 10 + 5 * i, y0 + 24, (blue, red, green, (200, 150, 30))[i])
        c.fill(x0 + 4, y0 + 24, x0 + 27, y0 + 25, INK)
    elif k == 9:  # Pie graph
        c.disc(x0 + 15, y0 + 15, 10, blue, 0, 140)
        c.disc(x0 + 15, y0 + 15, 10, red, 140, 250)
        c.disc(x0 + 15, y0 + 15, 10, green, 250, 360)
    elif k == 10:  # Categories: a small tree
        c.fill(x0 + 6, y0 + 5, x0 + 14, y0 + 11, (230, 180, 60))
        c.fill(x0 + 9, y0 + 11, x0 + 10, y0 + 23, INK)
        c.fill(x0 + 9, y0 + 15, x0 + 15, y0 + 16, INK)
        c.fill(x0 + 9, y0 + 22, x0 + 15, y0 + 23, INK)
        c.fill(x0 + 15, y0 + 12, x0 + 24, y0 + 18, (230, 180, 60))
        c.fill(x0 + 15, y0 + 19, x0 + 24, y0 + 25, (230, 180, 60))


def buttons(s, pressed):
    c = Canvas(360, 30, s)
    for k in range(12):
        l = 30 * k
        if pressed:
            c.vgradient(l, 0, l + 30, 30, (190, 206, 230), (222, 230, 244))
            c.frame(l, 0, l + 30, 30, SHADOW, (255, 255, 255))
        else:
            c.vgradient(l, 0, l + 30, 30, (252, 253, 255), (208, 218, 234))
            c.frame(l, 0, l + 30, 30, (255, 255, 255), SHADOW)
        button_icons(c, k, 1 if pressed else 0)
    return c


def background(s):
    # One picture serves both layouts: it covers the doubled work area upright (480 x 640) and
    # on its side (640 x 480).
    c = Canvas(640, 640, 1)
    for band in range(0, 640, 16):
        shade = 240 - band * 16 // 640
        c.fill(0, band, 640, band + 16, (shade, shade, min(255, shade + 6)))
    return c


PICTURES = [
    # name, normal, doubled (None: one picture for both), maker
    ("background.gif", 150, None, lambda s: background(s)),
    ("bottominfobar.gif", 152, 163, lambda s: strip(s, (88, 120, 168), NAVY, (16, 32, 64))),
    ("btncmds.gif", 153, 164, lambda s: buttons(s, False)),
    ("btncmdsd.gif", 154, 165, lambda s: buttons(s, True)),
    ("calculator.gif", 155, 166, lambda s: key_faces(s, False)),
    ("calculatord.gif", 156, 167, lambda s: key_faces(s, True)),
    ("droparrow.gif", 157, 168, lambda s: drop_arrow(s)),
    ("topbar.gif", 158, 169, lambda s: strip(s, (96, 136, 196), NAVY, (16, 32, 64))),
    ("topinfobar.gif", 159, 170, lambda s: strip(s, (120, 160, 120), (40, 96, 56), (20, 56, 32))),
    ("check.gif", 176, 177, lambda s: check(s)),
]


def main():
    os.makedirs(OUT, exist_ok=True)
    lines = ["# The program's GIF pictures, kept as resources of the type \"JPG\". Drawn by",
             "# scripts/make-pictures.py (ours); the second id of a name is its doubled-size copy."]
    for name, normal, doubled, make in PICTURES:
        stem = name[:-4]
        write_gif(make(1), os.path.join(OUT, name))
        lines.append(f'"JPG" {normal} "pictures/{name}"')
        if doubled is not None:
            write_gif(make(2), os.path.join(OUT, f"{stem}-2x.gif"))
            lines.append(f'"JPG" {doubled} "pictures/{stem}-2x.gif"')
    with open(os.path.join(OUT, "..", "pictures.images"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
