#!/usr/bin/env python3
"""Writes the program's icon: one 32x32 32-bit image, a dark disc with a
light ring, as a Windows icon file. write_image_file also writes cursors
(the demo data's cursors use it)."""
import math
import struct
import sys

SIZE = 32


def pixel(x, y):
    d = math.hypot(x + 0.5 - SIZE / 2, y + 0.5 - SIZE / 2)
    if d > 15.5:
        return (0, 0, 0, 0)
    if d > 12.5:
        return (235, 215, 170, 255)  # ring (blue, green, red, alpha)
    shade = int(90 + 60 * (1 - d / 12.5))
    return (shade, 40, 30, 255)


def write_image_file(path, size, pixel, kind=1, hotspot=(0, 0)):
    """One size x size 32-bit image; pixel(x, y) gives (blue, green, red,
    alpha); kind 1 is an icon, 2 a cursor with its hot spot."""
    rows = []
    for y in reversed(range(size)):  # bottom-up
        rows.append(b"".join(bytes(pixel(x, y)) for x in range(size)))
    colour = b"".join(rows)
    mask_row = (size + 31) // 32 * 4
    mask = bytearray()
    for y in reversed(range(size)):
        bits = 0
        for x in range(size):
            if pixel(x, y)[3] == 0:
                bits |= 1 << (mask_row * 8 - 1 - x)
        mask += bits.to_bytes(mask_row, "big")
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    image = header + colour + bytes(mask)
    planes, bits = (1, 32) if kind == 1 else hotspot
    directory = struct.pack("<HHH", 0, kind, 1) + struct.pack(
        "<BBBBHHII", size % 256, size % 256, 0, 0, planes, bits, len(image), 22)
    with open(path, "wb") as out:
        out.write(directory + image)


def main(path):
    write_image_file(path, SIZE, pixel)


if __name__ == "__main__":
    main(sys.argv[1])
