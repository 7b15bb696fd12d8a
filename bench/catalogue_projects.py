#!/usr/bin/env python3
"""Writes a lab's generated project files for the catalogue benchmark.

    catalogue_projects.py SEEDS_DIR OUT_DIR PROJECTS

SEEDS_DIR holds s1.KVRA … sN.KVRA written by `korvane-cli demo` (evaluated members). Each
project is a copy of one seed with its own name, report number, test dates (one visit of a
few days somewhere in 2020-2025), axis-labelled member names and design grades: the grade a
member was designed for is usually at or below what it shows, about one member in twenty is
below it. 100 projects to a folder. Deterministic for the same seeds."""
import os
import random
import struct
import sys

HEADER = 3000
MEMBER = 4044
PROJECT = 800
NAME, CAST, TEST, GRADE, ESTIMATE = 0, 56, 80, 104, 236
GRADES = list(range(15, 65, 5))
PLACES = ["滨江花园", "锦绣华庭", "城南中学", "高新大厦", "翠湖苑", "临港物流园", "人民医院", "科技园"]


def gbk(text, width):
    data = text.encode("gbk")[: width - 1]
    return data + b"\0" * (width - len(data))


def date(y, m, d):
    return f"{y:04d}年{m:02d}月{d:02d}日"


def main():
    seeds_dir, out, projects = sys.argv[1], sys.argv[2], int(sys.argv[3])
    names = sorted(f for f in os.listdir(seeds_dir) if f.endswith(".KVRA"))
    seeds = [open(os.path.join(seeds_dir, f), "rb").read() for f in names]
    for i in range(projects):
        rng = random.Random(i)
        data = bytearray(seeds[i % len(seeds)])
        year, month, day = rng.randint(2020, 2025), rng.randint(1, 12), rng.randint(1, 24)
        data[PROJECT:PROJECT + 110] = gbk(f"{PLACES[i % len(PLACES)]}{i:05d}号楼", 110)
        # A report number used twice now and then (a typing slip the catalogue should show).
        number = i - 1 if i % 500 == 499 else i
        data[PROJECT + 360:PROJECT + 390] = gbk(f"HT{year}-{number:05d}", 30)
        count = (len(data) - HEADER) // MEMBER
        for k in range(count):
            at = HEADER + k * MEMBER
            name = bytes(data[at + NAME:at + NAME + 47]).split(b"\0")[0].decode("gbk")
            axis = f"({chr(ord('A') + rng.randint(0, 7))}-{rng.randint(1, 20)})"
            data[at + NAME:at + NAME + 47] = gbk(name + axis, 47)
            tested = day + rng.randint(0, 4)
            data[at + TEST:at + TEST + 24] = gbk(date(year, month, tested), 24)
            cast_month = month - rng.randint(3, 9)
            cast_year = year - (1 if cast_month < 1 else 0)
            data[at + CAST:at + CAST + 15] = gbk(date(cast_year, (cast_month - 1) % 12 + 1, rng.randint(1, 28)), 15)
            (estimate,) = struct.unpack_from("<f", data, at + ESTIMATE)
            if not 10 <= estimate <= 80:
                continue
            reached = [g for g in GRADES if g <= estimate]
            if rng.random() < 0.05 or not reached:
                grade = min(g for g in GRADES if g > estimate)
            else:
                grade = reached[-1 - min(len(reached) - 1, rng.choice((0, 0, 1, 1, 2)))]
            data[at + GRADE:at + GRADE + 4] = gbk(f"C{grade}", 4)
        folder = os.path.join(out, f"{i // 100:03d}")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, f"p{i:05d}.KVRA"), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
