#!/usr/bin/env python3
"""Makes a directory tree of long names for the benchmarks.

    make_tree.py DEST --depth D --width W --files F [--name-length N]

Every directory below DEST holds W subdirectories (down to depth D) and F
files. Every name is long (it differs from its short name) and begins with
four letters of its own within its directory, so Wine's aliases (four
characters, "~", a hash) cannot collide; the benchmark checks this again
under Wine before it measures.
"""
import argparse
import os
import string
import sys


def prefix(index):
    letters = string.ascii_uppercase
    out = ""
    for _ in range(4):
        out = letters[index % 26] + out
        index //= 26
    return out


def long_name(index, length, extension):
    base = prefix(index) + " long name " + str(index)
    base = (base + " " + "x" * length)[: max(length, len(base))]
    return base + extension


def make(dest, depth, width, files, length):
    count = 0
    stack = [(dest, 0)]
    while stack:
        path, level = stack.pop()
        for i in range(files):
            with open(os.path.join(path, long_name(i, length, ".txt")), "wb") as f:
                f.write(b"x")
            count += 1
        if level < depth:
            for i in range(width):
                sub = os.path.join(path, long_name(files + i, length, ""))
                os.mkdir(sub)
                count += 1
                stack.append((sub, level + 1))
    return count


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("dest")
    parser.add_argument("--depth", type=int, required=True)
    parser.add_argument("--width", type=int, required=True)
    parser.add_argument("--files", type=int, required=True)
    parser.add_argument("--name-length", type=int, default=24)
    args = parser.parse_args()
    if args.width + args.files > 26 ** 4:
        sys.exit("too many items in one directory for distinct prefixes")
    os.makedirs(args.dest, exist_ok=False)
    print(make(args.dest, args.depth, args.width, args.files, args.name_length))


if __name__ == "__main__":
    main()
