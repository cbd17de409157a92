#!/usr/bin/env python3
"""Draws the program icon (a white quill on a blue tile) as PNGs of 16, 32 and 48 pixels.

Run it again only to change the picture; the PNGs it writes are kept in catalogue/icons/.
"""
import math
import struct
import sys
import zlib

SUPERSAMPLE = 4


def inside(x, y):
    """Colour at (x, y) in a unit square, or None for transparent."""
    # rounded tile
    r = 0.18
    cx = min(max(x, r), 1 - r)
    cy = min(max(y, r), 1 - r)
    if (x - cx) ** 2 + (y - cy) ** 2 > r * r:
        return None
    # feather: an ellipse along the diagonal from bottom-left to top-right
    u = ((x - 0.5) + (0.5 - y)) / math.sqrt(2)          # along the quill
    v = ((x - 0.5) - (0.5 - y)) / math.sqrt(2)          # across it
    u0 = u - 0.08
    if (u0 / 0.36) ** 2 + (v / 0.13) ** 2 <= 1 and u0 > -0.30:
        if abs(v + 0.01 * u0) < 0.012:
            return (31, 58, 110, 255)                     # shaft
        return (255, 255, 255, 255)
    # nib
    if -0.42 <= u <= -0.24 and abs(v) <= 0.025 + (u + 0.42) * 0.1:
        return (240, 190, 60, 255)
    return (31, 58, 110, 255)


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


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    for size in (16, 32, 48):
        with open(f"{out}/quillmark-{size}.png", "wb") as f:
            f.write(png(size))
