#!/usr/bin/env python3
"""Independent gzip writer and reader for the zlib stream tests.

  gzip_interop.py make DIR    writes DIR/plain.bin and gzip files of it made by
                              Python's gzip module: named.gz (file name and
                              time in the header, level 9), fast.gz (level 1)
                              and members.gz (the data split over three members)
  gzip_interop.py check FILE  decompresses every member of FILE and prints the
                              size and CRC-32 of the whole output
"""
import gzip
import random
import sys
import zlib


def plain():
    generator = random.Random(1952)
    words = [b"basket", b"ball", b"court", b"dunk", b"pass", b"\x00\xff"]
    text = b" ".join(generator.choice(words) for _ in range(6000))
    return text + bytes(generator.randrange(256) for _ in range(3000))


def make(directory):
    data = plain()
    with open(f"{directory}/plain.bin", "wb") as out:
        out.write(data)
    with open(f"{directory}/named.gz", "wb") as raw:
        with gzip.GzipFile(filename="plain.bin", mode="wb", fileobj=raw, compresslevel=9, mtime=1234567890) as out:
            out.write(data)
    with open(f"{directory}/fast.gz", "wb") as out:
        out.write(gzip.compress(data, compresslevel=1, mtime=0))
    third = len(data) // 3
    with open(f"{directory}/members.gz", "wb") as out:
        for part in (data[:third], data[third:2 * third], data[2 * third:]):
            out.write(gzip.compress(part, mtime=0))


def check(path):
    with open(path, "rb") as packed:
        data = gzip.decompress(packed.read())
    print(f"{len(data)}\t{zlib.crc32(data):08x}")


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in ("make", "check"):
        sys.exit(__doc__)
    (make if sys.argv[1] == "make" else check)(sys.argv[2])
