#!/usr/bin/env python3
"""Draws HAND-M.CUR, the pointing hand shown over the buttons, as a 32x32 Windows cursor.

The picture is a 32-bit bitmap with alpha plus its AND mask; the hot spot is the tip of the
index finger. Run it to rewrite program/HAND-M.CUR, which is kept in git.
"""
import os
import struct

# '#' outline, '.' fill, anything else transparent. The hot spot is marked by '@'.
HAND = """
      @#
     #..#
     #..#
     #..#
     #..#
     #..###
     #..#..###
     #..#..#..##
  ## #..#..#..#.#
 #..##........#.#
 #...#..........#
  #.............#
  #.............#
   #............#
   #...........#
    #..........#
    #.........#
     #........#
     #........#
     ##########
"""

SIZE = 32
OUTLINE = (0x10, 0x10, 0x10, 0xFF)
FILL = (0xFF, 0xFF, 0xFF, 0xFF)
CLEAR = (0, 0, 0, 0)


def pixels():
    rows = HAND.strip("\n").split("\n")
    grid = [[CLEAR] * SIZE for _ in range(SIZE)]
    hot = (0, 0)
    for y, row in enumerate(rows):
        for x, mark in enumerate(row):
            if mark == "@":
                hot = (x, y)
                grid[y][x] = OUTLINE
            elif mark == "#":
                grid[y][x] = OUTLINE
            elif mark == ".":
                grid[y][x] = FILL
    return grid, hot


def cursor_bytes():
    grid, (hot_x, hot_y) = pixels()
    colour = bytearray()
    mask = bytearray()
    for y in reversed(range(SIZE)):  # bitmaps are stored bottom-up
        for x in range(SIZE):
            r, g, b, a = grid[y][x]
            colour += bytes((b, g, r, a))
        bits = 0
        for x in range(SIZE):
            bits = (bits << 1) | (1 if grid[y][x][3] == 0 else 0)
        mask += bits.to_bytes(SIZE // 8, "big")
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, len(colour) + len(mask),
                       0, 0, 0, 0)
    image = info + colour + mask
    header = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, hot_x, hot_y, len(image), 6 + 16)
    return header + entry + image


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "program", "HAND-M.CUR"), "wb") as out:
        out.write(cursor_bytes())
