#!/usr/bin/env python3
"""Banks for the library's shell tests, each program a byte of sound apart
from the next, so that every program is a sound of its own:
    make_banks.py FOLDER NAME FIRST LAST [PROGRAMS]
writes FOLDER/bankFIRST.syx to FOLDER/bankLAST.syx (three digits), each of
PROGRAMS programs (128 by default) named "NAME B N"."""
import sys

NAME_PLACES = [265, 267, 268, 269, 270, 271, 272, 273, 275, 276, 277, 278, 279, 280, 281, 283]


def record(number, sound, name):
    data = bytearray(291)
    data[0:10] = bytes([0xF0, 0x00, 0x20, 0x32, 0x20, 0x00, 0x02, 0x07, 0x00, number])
    for i in range(10, 290):
        data[i] = (i * 7 + sound) % 0x80 if (i - 10) % 8 else 0
    for k, c in enumerate(name.ljust(16)[:16].encode()):
        data[NAME_PLACES[k]] = c
    data[290] = 0xF7
    return bytes(data)


def main():
    folder, name, first, last = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    programs = int(sys.argv[5]) if len(sys.argv) > 5 else 128
    for b in range(first, last + 1):
        with open(f"{folder}/bank{b:03}.syx", "wb") as out:
            out.write(b"".join(record(n, b + n, f"{name} {b} {n}") for n in range(programs)))


main()
