#!/usr/bin/env python3
"""Copies the guide (HELP/) for the page, its PNG pictures deflated again at the strongest level:
the page is fetched whole, so its size counts where the desktop's files do not.
Usage: pack_guide.py FROM TO"""

import os
import shutil
import struct
import sys
import zlib


def repack(data):
    """The PNG with its image data deflated at level 9 (the same pixels, the other chunks as they were)."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, chunks, idat = 8, [], b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IDAT":
            if not idat:
                chunks.append((b"IDAT", None))
            idat += body
        else:
            chunks.append((kind, body))
        pos += 12 + length
    packed = zlib.compress(zlib.decompress(idat), 9)
    out = bytearray(data[:8])
    for kind, body in chunks:
        body = packed if body is None else body
        out += struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    return bytes(out)


def main():
    src, dst = sys.argv[1], sys.argv[2]
    shutil.rmtree(dst, ignore_errors=True)
    for folder, _, files in os.walk(src):
        target = os.path.join(dst, os.path.relpath(folder, src))
        os.makedirs(target, exist_ok=True)
        for name in files:
            data = open(os.path.join(folder, name), "rb").read()
            if name.lower().endswith(".png"):
                packed = repack(data)
                data = packed if len(packed) < len(data) else data
            open(os.path.join(target, name), "wb").write(data)


if __name__ == "__main__":
    main()
