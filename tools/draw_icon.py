#!/usr/bin/env python3
"""Draws the program icon (a white quill on a blue tile) from one set of shapes.

The same shapes give both the PNGs, sampled pixel by pixel, and the scalable SVG, so
every size shows the same picture:
- the PNGs of 16, 32 and 48 pixels built into the program (program_icon/icons/);
- the desktop theme's PNGs of 16 to 256 pixels and the SVG (data/icons/hicolor/).

Run it again only to change the picture: the files it writes are kept in the
checkout, and a test fails when they no longer match this script.
    tools/draw_icon.py [BUILTIN_DIR THEME_DIR]
"""
import math
import os
import struct
import sys
import zlib

SUPERSAMPLE = 4
ICON_NAME = "org.quillmark.Quillmark"
BUILTIN_SIZES = (16, 32, 48)
THEME_SIZES = (16, 24, 32, 48, 64, 128, 256)

# The shapes, in a unit square with y downwards. The quill lies along the diagonal
# from bottom-left to top-right: u runs along it, v across it, both from the centre.
TILE = (31, 58, 110, 255)
FEATHER = (255, 255, 255, 255)
NIB = (240, 190, 60, 255)
CORNER = 0.18                         # radius of the tile's rounded corners
FEATHER_CENTRE = 0.08                 # along u
FEATHER_LENGTH, FEATHER_WIDTH = 0.36, 0.13   # half-axes of the feather's ellipse
FEATHER_CUT = -0.30                   # the feather's lower end, from its centre
SHAFT_SLOPE, SHAFT_HALF = 0.01, 0.012
NIB_FROM, NIB_TO = -0.42, -0.24       # along u
NIB_HALF, NIB_FLARE = 0.025, 0.1      # half-width at the tip, and its growth along u


def inside(x, y):
    """Colour at (x, y) in the unit square, or None for transparent."""
    cx = min(max(x, CORNER), 1 - CORNER)
    cy = min(max(y, CORNER), 1 - CORNER)
    if (x - cx) ** 2 + (y - cy) ** 2 > CORNER * CORNER:
        return None
    u = ((x - 0.5) + (0.5 - y)) / math.sqrt(2)
    v = ((x - 0.5) - (0.5 - y)) / math.sqrt(2)
    u0 = u - FEATHER_CENTRE
    if (u0 / FEATHER_LENGTH) ** 2 + (v / FEATHER_WIDTH) ** 2 <= 1 and u0 > FEATHER_CUT:
        if abs(v + SHAFT_SLOPE * u0) < SHAFT_HALF:
            return TILE
        return FEATHER
    if NIB_FROM <= u <= NIB_TO and abs(v) <= NIB_HALF + (u - NIB_FROM) * NIB_FLARE:
        return NIB
    return TILE


def pixels(size):
    rows = []
    n = size * SUPERSAMPLE
    for py in range(size):
        row = bytearray()
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(SUPERSAMPLE):
                for sx in range(SUPERSAMPLE):
                    c = inside((px * SUPERSAMPLE + sx + 0.5) / n, (py * SUPERSAMPLE + sy + 0.5) / n)
                    if c:
                        for k in range(3):
                            acc[k] += c[k] * c[3]
                        acc[3] += c[3]
            count = SUPERSAMPLE * SUPERSAMPLE
            alpha = acc[3] / count
            if acc[3]:
                row += bytes(round(acc[k] / acc[3]) for k in range(3))
            else:
                row += b"\0\0\0"
            row.append(round(alpha))
        rows.append(bytes(row))
    return rows


def png(size):
    raw = b"".join(b"\0" + r for r in pixels(size))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def svg():
    """The same shapes as inside(), as vector paths in a 256-unit square."""
    def colour(c):
        return "#%02x%02x%02x" % c[:3]

    def n(value):
        return ("%.4f" % value).rstrip("0").rstrip(".")

    cut = FEATHER_CENTRE + FEATHER_CUT
    far = FEATHER_CENTRE + FEATHER_LENGTH
    shaft = [(u, -SHAFT_SLOPE * (u - FEATHER_CENTRE) - SHAFT_HALF) for u in (cut, far)]
    shaft += [(u, -SHAFT_SLOPE * (u - FEATHER_CENTRE) + SHAFT_HALF) for u in (far, cut)]
    nib_to = NIB_HALF + (NIB_TO - NIB_FROM) * NIB_FLARE
    nib = [(NIB_FROM, -NIB_HALF), (NIB_TO, -nib_to), (NIB_TO, nib_to), (NIB_FROM, NIB_HALF)]

    def points(pts):
        return " ".join("%s,%s" % (n(u), n(v)) for u, v in pts)

    return f"""<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 1 1">
  <defs>
    <clipPath id="tile"><rect width="1" height="1" rx="{n(CORNER)}"/></clipPath>
    <clipPath id="feather">
      <rect x="{n(cut)}" y="-1" width="2" height="2"/>
    </clipPath>
  </defs>
  <g clip-path="url(#tile)">
    <rect width="1" height="1" fill="{colour(TILE)}"/>
    <g transform="translate(0.5 0.5) rotate(-45)">
      <g clip-path="url(#feather)">
        <ellipse cx="{n(FEATHER_CENTRE)}" cy="0" rx="{n(FEATHER_LENGTH)}" ry="{n(FEATHER_WIDTH)}" fill="{colour(FEATHER)}"/>
      </g>
      <polygon points="{points(shaft)}" fill="{colour(TILE)}"/>
      <polygon points="{points(nib)}" fill="{colour(NIB)}"/>
    </g>
  </g>
</svg>
"""


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    top = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    builtin = sys.argv[1] if len(sys.argv) > 2 else os.path.join(top, "program_icon", "icons")
    theme = sys.argv[2] if len(sys.argv) > 2 else os.path.join(top, "data", "icons", "hicolor")
    drawn = {}
    for size in sorted(set(BUILTIN_SIZES + THEME_SIZES)):
        drawn[size] = png(size)
    for size in BUILTIN_SIZES:
        write(os.path.join(builtin, f"quillmark-{size}.png"), drawn[size])
    for size in THEME_SIZES:
        write(os.path.join(theme, f"{size}x{size}", "apps", f"{ICON_NAME}.png"), drawn[size])
    write(os.path.join(theme, "scalable", "apps", f"{ICON_NAME}.svg"), svg().encode("ascii"))
