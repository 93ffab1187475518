#!/usr/bin/env python3
"""Writes the sample package's splash images (small RGBA PNGs) into Resources/SplashRes."""
import os
import struct
import zlib

WIDTH, HEIGHT = 160, 90


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, pixel):
    rows = bytearray()
    for y in range(HEIGHT):
        rows.append(0)  # filter: none
        for x in range(WIDTH):
            rows.extend(pixel(x, y))
    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) \
        + chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(data)


def logo(x, y):
    # A light ring on a dark blue field.
    dx, dy = x - WIDTH / 2, y - HEIGHT / 2
    r2 = dx * dx + dy * dy
    if 22 * 22 <= r2 <= 30 * 30:
        return (240, 200, 80, 255)
    return (20, 30, 70 + y // 2, 255)


def health(x, y):
    # A notice card: white band across a grey field.
    if 30 <= y < 60 and 16 <= x < WIDTH - 16:
        return (250, 250, 250, 255)
    return (90, 90, 90, 255)


if __name__ == "__main__":
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "Resources", "SplashRes")
    os.makedirs(folder, exist_ok=True)
    write_png(os.path.join(folder, "logo.png"), logo)
    write_png(os.path.join(folder, "health.png"), health)
