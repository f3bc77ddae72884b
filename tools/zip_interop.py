#!/usr/bin/env python3
"""Independent ZIP writer and reader for the archive tests.

  zip_interop.py make DIR    writes stored.zip, deflate.zip, lzma.zip, zip64.zip and
                             descriptor.zip (written as a stream: sizes follow the data)
  zip_interop.py check FILE  reads an archive, checks every CRC-32 and prints
                             one line per entry: name, method, size, crc32
"""
import io
import sys
import zipfile
import zlib


def contents():
    return {
        "text.txt": b"hello zip archive " * 300,
        "bin.dat": bytes((i * 7 + i // 13) % 251 for i in range(5000)),
        "caf\u00e9/empty.txt": b"",
    }


def make(directory):
    for name, method in (("stored", zipfile.ZIP_STORED), ("deflate", zipfile.ZIP_DEFLATED),
                         ("lzma", zipfile.ZIP_LZMA)):
        with zipfile.ZipFile(f"{directory}/{name}.zip", "w", compression=method) as archive:
            for entry, data in contents().items():
                archive.writestr(entry, data)
            archive.comment = b"made by zipfile"
    with zipfile.ZipFile(f"{directory}/zip64.zip", "w", compression=zipfile.ZIP_DEFLATED) as archive:
        for entry, data in contents().items():
            with archive.open(entry, "w", force_zip64=True) as member:
                member.write(data)
    with open(f"{directory}/descriptor.zip", "wb") as target:
        with zipfile.ZipFile(_Unseekable(target), "w", compression=zipfile.ZIP_DEFLATED) as archive:
            for entry, data in contents().items():
                archive.writestr(entry, data)


class _Unseekable(io.RawIOBase):
    def __init__(self, target):
        self.target = target

    def writable(self):
        return True

    def write(self, data):
        return self.target.write(data)


def check(path):
    with zipfile.ZipFile(path) as archive:
        bad = archive.testzip()
        if bad is not None:
            print(f"bad entry {bad}")
            return 1
        for info in archive.infolist():
            data = archive.read(info)
            print(f"{info.filename}\t{info.compress_type}\t{len(data)}\t{zlib.crc32(data):08x}")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in ("make", "check"):
        print(__doc__)
        sys.exit(2)
    sys.exit(make(sys.argv[2]) if sys.argv[1] == "make" else check(sys.argv[2]))
