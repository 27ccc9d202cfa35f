#!/usr/bin/env python3
"""Turns the editor's screenshot file (768 bytes of palette with 6-bit components, then 640 x 480
pixel indices) into a PNG. Usage: raw_to_png.py shot0000.raw OUT.png"""
import struct
import sys
import zlib

W, H = 640, 480


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def main():
    raw = open(sys.argv[1], "rb").read()
    if len(raw) != 768 + W * H:
        sys.exit("not a screenshot file: %d bytes" % len(raw))
    palette = bytes(min(255, c * 255 // 63) for c in raw[:768])
    pixels = raw[768:]
    rows = b"".join(b"\0" + pixels[y * W:(y + 1) * W] for y in range(H))
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 3, 0, 0, 0))
    png += chunk(b"PLTE", palette)
    png += chunk(b"IDAT", zlib.compress(rows, 9))
    png += chunk(b"IEND", b"")
    open(sys.argv[2], "wb").write(png)


main()
