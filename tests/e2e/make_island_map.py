#!/usr/bin/env python3
"""Writes a small test map in the current map layout: a grass island with a snow cap, a dirt
shore and a few decorations in a sea, named "Isle of Test". Usage: make_island_map.py OUT.MAP"""
import struct
import sys

W = H = 72
NAME = b"Isle of Test"
DESCRIPTION = b"An island made by the end-to-end test."


def info_block():
    out = struct.pack("<HBB", 1000, 1, 1)
    out += b"".join(NAME.ljust(15, b"\0") for _ in range(8))
    out += bytes(30)
    out += b"".join(DESCRIPTION.ljust(121, b"\0") for _ in range(8))
    out += bytes(240)
    out += struct.pack("<H", 1000)
    assert len(out) == 1364
    return out


def cell(x, y):
    d = ((x - 30) ** 2 + (y - 34) ** 2) ** 0.5
    variant = (x * 7 + y * 3) % 4
    terrain = 0
    if d < 8:
        terrain = 2  # snow
    elif d < 18:
        terrain = 1  # grass
    elif d < 21:
        terrain = 6  # dirt
    lower_group, lower_sprite, primary = 0, 255, 0
    if terrain == 1 and (x * 5 + y * 11) % 23 == 0:
        lower_group, lower_sprite, primary = 1, (x + y) % 10, 50
    return bytes([terrain * 20 + variant, lower_group, lower_sprite, 0, 255, 0, 0, 0, primary, 0])


def main():
    data = info_block()
    data += struct.pack("<HHH", 4370, W, H)
    data += b"".join(cell(x, y) for x in range(W) for y in range(H))
    data += bytes(5438)  # the tables only the game reads; saving computes them
    data += struct.pack("<I", 1)  # one more than the extra records: none
    data += bytes(W * H * 4)  # placement serials
    data += struct.pack("<H", 1)
    assert len(data) == 79390, len(data)
    with open(sys.argv[1], "wb") as f:
        f.write(data)


main()
