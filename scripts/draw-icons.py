#!/usr/bin/env python3
"""Draws Tolvaan's icons and cursors and writes them as .ico and .cur files.

    scripts/draw-icons.py [OUTPUT_DIR]      (default: res/icons)

Shapes are described in a 32-unit square, so every size of an icon comes
from the same drawing. The 16x16, 24x24 and 32x32 images are 16-colour
(4-bit, the standard Windows palette), sampled at pixel centres, with an AND
mask: crisp at small sizes. The 48x48 and 64x64 images, for higher DPIs, are
32-bit with an alpha channel, sampled 4x4 times per pixel so that curves and
slants are smooth, in the same colours. Cursors are two-colour with their
hot spot at 5,0. Standard library only.
"""
import os
import struct
import sys

# The standard 16-colour palette, as (red, green, blue).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, DARK_RED, OLIVE, NAVY, GREY, SILVER = 0, 1, 3, 4, 8, 7
RED, YELLOW, BLUE, CYAN, WHITE = 9, 11, 12, 14, 15


# --- shapes: predicates over the 32-unit square -----------------------------

def rect(x0, y0, x1, y1):
    return lambda u, v: x0 <= u < x1 and y0 <= v < y1


def polygon(points):
    def inside(u, v):
        hit = False
        n = len(points)
        for i in range(n):
            (xa, ya), (xb, yb) = points[i], points[(i + 1) % n]
            if (ya > v) != (yb > v):
                x = xa + (v - ya) * (xb - xa) / (yb - ya)
                if u < x:
                    hit = not hit
        return hit
    return inside


def disk(cx, cy, r):
    return lambda u, v: (u - cx) ** 2 + (v - cy) ** 2 < r * r


def segment(xa, ya, xb, yb, half_width):
    length2 = (xb - xa) ** 2 + (yb - ya) ** 2

    def inside(u, v):
        t = ((u - xa) * (xb - xa) + (v - ya) * (yb - ya)) / length2
        t = max(0.0, min(1.0, t))
        px, py = xa + t * (xb - xa), ya + t * (yb - ya)
        return (u - px) ** 2 + (v - py) ** 2 < half_width ** 2
    return inside


def union(*shapes):
    return lambda u, v: any(s(u, v) for s in shapes)


def intersect(a, b):
    return lambda u, v: a(u, v) and b(u, v)


def minus(a, b):
    return lambda u, v: a(u, v) and not b(u, v)


# --- canvas -----------------------------------------------------------------

class Canvas:
    """Palette indices, None where the image is transparent."""

    def __init__(self, size):
        self.size = size
        self.scale = 32.0 / size
        self.line = self.scale  # an outline's width in units: one pixel
        self.pixels = [[None] * size for _ in range(size)]

    def mask(self, shape):
        s = self.scale
        return [[shape((x + 0.5) * s, (y + 0.5) * s) for x in range(self.size)]
                for y in range(self.size)]

    def paint(self, shape, fill, outline=None, shade=None):
        """Fills a shape; its edge pixels take the outline colour, and
        shade(u, v) may give an inner pixel another colour (or None)."""
        m = self.mask(shape)
        n = self.size
        for y in range(n):
            for x in range(n):
                if not m[y][x]:
                    continue
                edge = any(not (0 <= x + dx < n and 0 <= y + dy < n and m[y + dy][x + dx])
                           for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                colour = fill
                if edge and outline is not None:
                    colour = outline
                elif shade is not None:
                    shaded = shade((x + 0.5) * self.scale, (y + 0.5) * self.scale)
                    if shaded is not None:
                        colour = shaded
                self.pixels[y][x] = colour


class SmoothCanvas:
    """Colours of sub-pixel samples, None where nothing is painted; read out
    as pixels with straight (not premultiplied) alpha."""

    SAMPLES = 4  # per pixel along each axis

    def __init__(self, size):
        self.size = size
        self.scale = 32.0 / size  # units per pixel, as for Canvas
        n = size * self.SAMPLES
        self.samples = [[None] * n for _ in range(n)]
        # Outlines a little over a pixel wide at the larger sizes.
        self.outline_reach = max(1, round(max(1.0, size / 40.0) * self.SAMPLES))
        self.line = self.outline_reach / self.SAMPLES * self.scale

    def paint(self, shape, fill, outline=None, shade=None):
        """As Canvas.paint: a sample within the outline's width of the shape's
        outside (or of the image's edge) takes the outline colour."""
        n = self.size * self.SAMPLES
        step = 32.0 / n
        inside = [[shape((x + 0.5) * step, (y + 0.5) * step) for x in range(n)] for y in range(n)]
        r = self.outline_reach
        d = max(1, round(r * 0.7071))
        reach = ((r, 0), (-r, 0), (0, r), (0, -r), (d, d), (d, -d), (-d, d), (-d, -d))
        for y in range(n):
            row = inside[y]
            for x in range(n):
                if not row[x]:
                    continue
                edge = any(not (0 <= x + dx < n and 0 <= y + dy < n and inside[y + dy][x + dx])
                           for dx, dy in reach)
                colour = fill
                if edge and outline is not None:
                    colour = outline
                elif shade is not None:
                    shaded = shade((x + 0.5) * step, (y + 0.5) * step)
                    if shaded is not None:
                        colour = shaded
                self.samples[y][x] = colour

    def rgba_rows(self):
        """Rows of (red, green, blue, alpha): the mean colour of the painted
        samples of each pixel, and the share of them as alpha."""
        k = self.SAMPLES
        rows = []
        for py in range(self.size):
            row = []
            for px in range(self.size):
                painted = [PALETTE[self.samples[py * k + sy][px * k + sx]]
                           for sy in range(k) for sx in range(k)
                           if self.samples[py * k + sy][px * k + sx] is not None]
                if not painted:
                    row.append((0, 0, 0, 0))
                    continue
                mean = [round(sum(c[i] for c in painted) / len(painted)) for i in range(3)]
                row.append((mean[0], mean[1], mean[2], round(255 * len(painted) / (k * k))))
            rows.append(row)
        return rows


# --- pictures ---------------------------------------------------------------

def folder(c, x0, y0, x1, y1):
    """A closed yellow folder: a tab on the back, the front lit along its top."""
    tab = polygon([(x0, y0), (x0 + 9, y0), (x0 + 11, y0 + 3), (x1, y0 + 3), (x1, y1), (x0, y1)])
    c.paint(tab, OLIVE, BLACK)
    top = y0 + 5
    front = rect(x0, top, x1 + 1, y1 + 1)
    unit = c.line

    def lit(u, v):
        if v < top + 2 * unit or u < x0 + 2 * unit:
            return WHITE
        if v >= y1 + 1 - 2 * unit or u >= x1 + 1 - 2 * unit:
            return OLIVE
        return None
    c.paint(front, YELLOW, BLACK, lit)


def arrow(c, tip_y, base_y, pointing_down):
    """A blue arrow along the middle; the head at tip_y, the shaft's end at base_y."""
    head = 7 if pointing_down else -7
    head_base = tip_y - head
    shape = union(rect(13, min(head_base, base_y), 19.5, max(head_base, base_y)),
                  polygon([(7, head_base), (25.5, head_base), (16.25, tip_y)]))
    c.paint(shape, BLUE, NAVY)


def magnifier(c):
    c.paint(segment(24, 23, 29, 28, 2.6), GREY, BLACK)
    c.paint(disk(19.5, 17.5, 8), BLACK)
    highlight = disk(17, 15, 2.6)
    c.paint(disk(19.5, 17.5, 6), CYAN, None, lambda u, v: WHITE if highlight(u, v) else None)


def page(c, x0, y0, x1, y1, border, lines=True):
    """A white sheet with a folded top-right corner and lines of text."""
    fold = 5
    sheet = polygon([(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)])
    text_rows = [rect(x0 + 3, y, x1 - 3, y + 1.6) for y in range(int(y0) + 9, int(y1) - 3, 4)]
    text = union(*text_rows) if lines and text_rows else (lambda u, v: False)
    c.paint(sheet, WHITE, border, lambda u, v: GREY if text(u, v) else None)
    c.paint(polygon([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)]), SILVER, border)


def no_entry(c):
    """A red ring with a bar from top left to bottom right, over the picture."""
    ring = minus(disk(16, 16, 14.5), disk(16, 16, 10.5))
    bar = intersect(segment(6, 6, 26, 26, 2.4), disk(16, 16, 12))
    c.paint(union(ring, bar), RED, DARK_RED)


def draw_app(c):
    folder(c, 1, 4, 26, 25)
    magnifier(c)


def draw_save(c):
    folder(c, 1, 11, 30, 30)
    arrow(c, tip_y=24, base_y=1, pointing_down=True)


def draw_restore(c):
    tab = polygon([(1, 11), (10, 11), (12, 14), (30, 14), (30, 30), (1, 30)])
    c.paint(tab, OLIVE, BLACK)
    arrow(c, tip_y=1, base_y=22, pointing_down=False)
    top, unit = 18, c.line
    c.paint(rect(1, top, 31, 31), YELLOW, BLACK,
            lambda u, v: WHITE if v < top + 2 * unit or u < 1 + 2 * unit else
            (OLIVE if v >= 31 - 2 * unit or u >= 31 - 2 * unit else None))


def draw_load(c):
    page(c, 12, 1, 29, 22, GREY, lines=False)
    page(c, 8, 5, 25, 26, GREY, lines=False)
    page(c, 3, 9, 21, 31, BLACK)


def draw_browse(c):
    folder(c, 1, 5, 30, 27)


def draw_tick(c):
    c.paint(polygon([(3, 16), (8, 11), (13, 16.5), (25, 4), (30, 9), (13, 26)]), BLACK)


def draw_file_failed(c):
    page(c, 7, 2, 25, 30, BLACK)
    no_entry(c)


def draw_dir_failed(c):
    folder(c, 1, 5, 30, 27)
    no_entry(c)


ICONS = [  # file, painter
    ("tolvaan.ico", draw_app),
    ("save.ico", draw_save),
    ("load.ico", draw_load),
    ("restore.ico", draw_restore),
    ("browse.ico", draw_browse),
    ("close.ico", draw_tick),
    ("file_failed.ico", draw_file_failed),
    ("dir_failed.ico", draw_dir_failed),
]
PALETTE_SIZES = (32, 16, 24)  # 16 colours, sampled at pixel centres: crisp
SMOOTH_SIZES = (48, 64)  # 32-bit with alpha: smooth edges and curves

# --- cursors: outlines drawn by hand; '#' is black, the inside turns white --

HAND = """
....##
...#..#
...#..#
...#..#
...#..#
...#..###
...#..#..###
...#..#..#..##
.###..#..#..#.#
#..#.....#..#..#
#..#...........#
#..............#
.#.............#
.#.............#
..#............#
..#...........#
...#..........#
...#.........#
....#........#
....#........#
....##########
"""

NO_ENTRY = """
....######
..##......##
.#..........#
.#.##.......#
#...##.......#
#....##......#
#.....##.....#
#......##....#
#.......##...#
.#.......##.#
.#........#.#
..##......##
....######
"""


def cursor_canvas(*parts):
    """Places ascii outlines (text, x, y) on a 32x32 canvas and fills what
    they enclose with white."""
    n = 32
    c = Canvas(n)
    for text, left, top in parts:
        rows = text.strip("\n").split("\n")
        # A later part hides what lies under its own outline.
        inside = enclosed([[ch == "#" for ch in row.ljust(max(map(len, rows)))] for row in rows])
        for dy, row in enumerate(inside):
            for dx, cell in enumerate(row):
                if cell is not None:
                    c.pixels[top + dy][left + dx] = cell
    return c


def enclosed(outline):
    """Black for the outline, white for what it encloses, None outside."""
    h, w = len(outline), len(outline[0])
    outside = [[False] * w for _ in range(h)]
    stack = [(x, y) for x in range(w) for y in (0, h - 1)] + [(x, y) for y in range(h) for x in (0, w - 1)]
    while stack:
        x, y = stack.pop()
        if not (0 <= x < w and 0 <= y < h) or outside[y][x] or outline[y][x]:
            continue
        outside[y][x] = True
        stack.extend(((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)))
    return [[BLACK if outline[y][x] else (None if outside[y][x] else WHITE) for x in range(w)]
            for y in range(h)]


CURSORS = [  # file, parts
    ("link_hand.cur", [(HAND, 1, 0)]),
    ("link_no.cur", [(HAND, 1, 0), (NO_ENTRY, 16, 18)]),
]
HOT_SPOT = (5, 0)


# --- file formats -----------------------------------------------------------

def row_bytes(bits):
    return ((bits + 31) // 32) * 4


def pack_rows(rows, bits_per_pixel):
    """Bottom-up rows of indices, each padded to whole 32-bit words."""
    out = bytearray()
    for row in reversed(rows):
        packed = bytearray(row_bytes(len(row) * bits_per_pixel))
        per_byte = 8 // bits_per_pixel
        for x, value in enumerate(row):
            shift = 8 - bits_per_pixel * (x % per_byte + 1)
            packed[x // per_byte] |= value << shift
        out += packed
    return bytes(out)


def dib(canvas, bits, palette):
    """The image of one directory entry: header, colours, XOR and AND masks."""
    n = canvas.size
    xor_rows = [[p if p is not None else 0 for p in row] for row in canvas.pixels]
    and_rows = [[1 if p is None else 0 for p in row] for row in canvas.pixels]
    xor = pack_rows(xor_rows, bits)
    mask = pack_rows(and_rows, 1)
    header = struct.pack("<IiiHHIIiiII", 40, n, 2 * n, 1, bits, 0, len(xor) + len(mask), 0, 0, 0, 0)
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    return header + colours + xor + mask


def icon_file(resource_type, images):
    """images: (size, colour count, planes or hot x, bits or hot y, data)."""
    out = struct.pack("<HHH", 0, resource_type, len(images))
    offset = 6 + 16 * len(images)
    blobs = b""
    for size, colours, field1, field2, data in images:
        out += struct.pack("<BBBBHHII", size, size, colours, 0, field1, field2, len(data), offset)
        offset += len(data)
        blobs += data
    return out + blobs


def smooth_dib(canvas):
    """A 32-bit image: header, bottom-up BGRA rows, and an AND mask that is
    set where a pixel is wholly transparent."""
    n = canvas.size
    rows = canvas.rgba_rows()
    colour = b"".join(struct.pack("<BBBB", b, g, r, a) for row in reversed(rows) for r, g, b, a in row)
    mask = pack_rows([[1 if a == 0 else 0 for _, _, _, a in row] for row in rows], 1)
    header = struct.pack("<IiiHHIIiiII", 40, n, 2 * n, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    return header + colour + mask


def write_icon(path, painter):
    images = []
    for size in PALETTE_SIZES:
        c = Canvas(size)
        painter(c)
        images.append((size, 16, 1, 4, dib(c, 4, PALETTE)))
    for size in SMOOTH_SIZES:
        c = SmoothCanvas(size)
        painter(c)
        images.append((size, 0, 1, 32, smooth_dib(c)))
    with open(path, "wb") as f:
        f.write(icon_file(1, images))


def write_cursor(path, parts):
    c = cursor_canvas(*parts)
    # Two colours: index 0 black, 1 white; transparent pixels come from the mask.
    two = [[None if p is None else (1 if p == WHITE else 0) for p in row] for row in c.pixels]
    c.pixels = two
    data = dib(c, 1, [PALETTE[BLACK], PALETTE[WHITE]])
    with open(path, "wb") as f:
        f.write(icon_file(2, [(32, 2, HOT_SPOT[0], HOT_SPOT[1], data)]))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "res", "icons")
    os.makedirs(out_dir, exist_ok=True)
    for name, painter in ICONS:
        write_icon(os.path.join(out_dir, name), painter)
    for name, parts in CURSORS:
        write_cursor(os.path.join(out_dir, name), parts)


if __name__ == "__main__":
    main()
