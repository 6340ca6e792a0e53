#!/usr/bin/env python3
"""Draws the program's icon, 32 x 32 in the 16 standard colours, and writes
it as app/MAINICON.ico (Windows) and app/MAINICON.png (Linux).

Three bars of heights 20, 20 and 30 (the solution) on a sheet, with a bold
frame. Run it again only to change the picture; both files are committed."""

import struct
import zlib
from pathlib import Path

PALETTE = [  # the 16 colours of the standard VGA palette, as RGB
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, NAVY, GRAY, SILVER, RED, GREEN, YELLOW, BLUE, WHITE = 0, 4, 8, 7, 9, 10, 11, 12, 15
SIZE = 32


def draw():
    pixels = [[None] * SIZE for _ in range(SIZE)]  # None: transparent

    def box(x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                pixels[y][x] = colour

    box(2, 2, 29, 29, NAVY)    # frame
    box(4, 4, 27, 27, WHITE)   # sheet
    for y in range(8, 27, 4):  # faint grid lines
        box(5, y, 26, y, SILVER)
    box(6, 14, 10, 26, RED)     # x = 20
    box(13, 14, 17, 26, GREEN)  # y = 20
    box(20, 8, 24, 26, BLUE)    # z = 30
    box(5, 26, 26, 26, BLACK)   # base line
    box(28, 4, 29, 29, GRAY)    # shadow
    box(4, 28, 29, 29, GRAY)
    return pixels


def ico(pixels):
    # A 4-bit DIB: BITMAPINFOHEADER (height doubled for the AND mask), the
    # palette, the XOR rows bottom-up, then the 1-bit AND mask rows.
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in PALETTE)
    xor = bytearray()
    mask = bytearray()
    for row in reversed(pixels):
        for x in range(0, SIZE, 2):
            hi, lo = row[x] or 0, row[x + 1] or 0
            xor.append(hi << 4 | lo)
        bits = 0
        for x, p in enumerate(row):
            if p is None:
                bits |= 1 << (SIZE - 1 - x)
        mask += bits.to_bytes(4, "big")
    image = header + palette + bytes(xor) + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


def png(pixels):
    # An 8-bit palette PNG: the 16 colours, and a 17th, fully transparent
    # slot (tRNS) for the pixels the icon leaves clear.
    transparent = 16
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        raw += bytes(transparent if p is None else p for p in row)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    plte = b"".join(bytes(c) for c in PALETTE) + bytes((0, 0, 0))
    trns = bytes([255] * 16 + [0])
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 3, 0, 0, 0))
            + chunk(b"PLTE", plte) + chunk(b"tRNS", trns)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    app = Path(__file__).resolve().parent.parent / "app"
    picture = draw()
    (app / "MAINICON.ico").write_bytes(ico(picture))
    (app / "MAINICON.png").write_bytes(png(picture))
