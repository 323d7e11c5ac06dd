#!/usr/bin/env python3
"""Writes the seeds of the bitmap fuzzer into fuzz/seeds-bitmap/: small
Windows bitmaps of every depth, header and encoding, and headers that lie.
Run it again after changing it: python3 fuzz/make-bitmap-seeds.py"""

import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds-bitmap")


def row_bytes(width, bits):
    return (width * bits + 31) // 32 * 4


def bitmap(width, height, bits, compression=0, info=40, colours=None, pixels=None,
           masks=None, pixel_start=None, image_size=0, signature=b"BM", planes=1,
           pixel_bytes=None):
    """A whole file: headers, colour table, pixels (a pattern when not given)."""
    if info == 12:
        head = struct.pack("<IHHHH", 12, width & 0xFFFF, height & 0xFFFF, planes, bits)
        entry = 3
    else:
        head = struct.pack("<IiiHHIIiiII", 40, width, height, planes, bits, compression,
                           image_size, 2835, 2835, colours or 0, 0)
        if info > 40:
            extra = b""
            if masks:
                extra = struct.pack("<IIII", *(list(masks) + [0])[:4])
            head = struct.pack("<I", info) + head[4:] + extra.ljust(info - 40, b"\0")
        entry = 4
    table = b""
    if bits <= 8:
        count = colours if colours else 1 << bits
        for i in range(count):
            grey = i * 255 // max(1, count - 1)
            table += bytes([grey, (grey * 3) % 256, 255 - grey]) + (b"\0" if entry == 4 else b"")
    mask_bytes = b""
    if masks and info == 40:
        mask_bytes = struct.pack("<III", *masks[:3])
    start = 14 + len(head) + len(mask_bytes) + len(table)
    if pixel_start is None:
        pixel_start = start
    if pixels is None:
        rows = abs(height)
        size = row_bytes(width, bits) * rows if pixel_bytes is None else pixel_bytes
        pixels = bytes((i * 37 + i // 7) % 256 for i in range(size))
    body = head + mask_bytes + table
    body = body.ljust(pixel_start - 14, b"\0")[: max(pixel_start - 14, len(body))]
    total = 14 + len(body) + len(pixels)
    return signature + struct.pack("<IHHI", total, 0, 0, pixel_start) + body + pixels


def rle8(width, height):
    runs = b""
    for y in range(height):
        if y == 1:
            runs += b"\x00\x02\x02\x01"  # a delta: two right, one up
        runs += bytes([3, y % 256])  # an encoded run
        runs += b"\x00\x05" + bytes([1, 2, 3, 4, 5]) + b"\x00"  # absolute, padded
        runs += b"\x00\x00"  # end of line
    return runs + b"\x00\x01"


def rle4(width, height):
    runs = b""
    for y in range(height):
        runs += bytes([5, 0x12])
        runs += b"\x00\x03\x45\x60"  # absolute: three pixels, padded to a word
        runs += b"\x00\x00"
    return runs + b"\x00\x01"


SEEDS = {
    "1bit.bmp": bitmap(13, 5, 1),
    "4bit.bmp": bitmap(9, 4, 4),
    "8bit.bmp": bitmap(7, 6, 8),
    "8bit-16-colours.bmp": bitmap(7, 6, 8, colours=16),
    "16bit.bmp": bitmap(5, 3, 16),
    "24bit.bmp": bitmap(5, 3, 24),
    "32bit.bmp": bitmap(4, 3, 32),
    "16bit-bitfields-565.bmp": bitmap(5, 3, 16, 3, masks=(0xF800, 0x07E0, 0x001F)),
    "32bit-bitfields.bmp": bitmap(4, 3, 32, 3, masks=(0xFF0000, 0x00FF00, 0x0000FF)),
    "rle8.bmp": bitmap(16, 6, 8, 1, pixels=rle8(16, 6)),
    "rle4.bmp": bitmap(16, 6, 4, 2, pixels=rle4(16, 6)),
    "rle8-sized.bmp": bitmap(16, 6, 8, 1, pixels=rle8(16, 6), image_size=len(rle8(16, 6))),
    "rle8-unterminated.bmp": bitmap(16, 6, 8, 1, pixels=b"\x04\x07\x00\x02\x05\x03"),
    "os2-1bit.bmp": bitmap(11, 3, 1, info=12),
    "os2-8bit.bmp": bitmap(6, 4, 8, info=12),
    "os2-24bit.bmp": bitmap(6, 4, 24, info=12),
    "v4-24bit.bmp": bitmap(5, 3, 24, info=108),
    "v4-16bit-bitfields.bmp": bitmap(5, 3, 16, 3, info=108, masks=(0x7C00, 0x03E0, 0x001F, 0x8000)),
    "v5-32bit-alpha.bmp": bitmap(4, 3, 32, 3, info=124,
                                 masks=(0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)),
    "v5-8bit.bmp": bitmap(7, 3, 8, info=124),
    "top-down-24bit.bmp": bitmap(5, -3, 24),
    "top-down-8bit.bmp": bitmap(5, -3, 8),
    "huge-palette.bmp": bitmap(3, 2, 8, colours=256),
    "too-many-colours.bmp": bitmap(3, 2, 4, colours=1000, pixels=b"\0" * 8),
    "pixels-in-table.bmp": bitmap(3, 2, 8, pixel_start=100),
    "gap-before-pixels.bmp": bitmap(3, 2, 24, pixel_start=200),
    "cut-short.bmp": bitmap(40, 30, 24, pixel_bytes=100),
    "widest-header.bmp": bitmap(0x7FFFFFFF, 1, 32, pixels=b"\0" * 16),
    "tallest-header.bmp": bitmap(1, -0x80000000, 32, pixels=b"\0" * 16),
    "rle-claims-8192x8191.bmp": bitmap(8192, 8191, 8, 1, pixels=b"\x00\x01"),
    "rle-at-the-limit.bmp": bitmap(4096, 4096, 8, 1, pixels=b"\xff\x01\x00\x00\x00\x01"),
    "wider-than-a-widget.bmp": bitmap(16777216, 1, 1, pixels=b"\x55" * 64),
    "one-row-past-the-limit.bmp": bitmap(4096, 4097, 1, pixels=b"\x55" * 64),
    "zero-width.bmp": bitmap(0, 2, 24, pixels=b"\0" * 8),
    "two-planes.bmp": bitmap(3, 2, 24, planes=2),
    "not-bm.bmp": bitmap(3, 2, 24, signature=b"MB"),
    "jpeg-inside.bmp": bitmap(3, 2, 24, 4),
    "unknown-header.bmp": bitmap(3, 2, 24, info=64),
}


def main():
    os.makedirs(HERE, exist_ok=True)
    for name, data in sorted(SEEDS.items()):
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
