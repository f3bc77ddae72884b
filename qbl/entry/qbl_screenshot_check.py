#!/usr/bin/env python3
"""Checks that a screen grab shows a picture painted from its text source.

    qbl_screenshot_check.py GRAB.xwd PICTURE.txt LEFT TOP WIDTH HEIGHT [TOLERANCE]

GRAB.xwd is what `xwd -root -silent` writes; PICTURE.txt is the picture's
source as the picture painter reads it ("scale N", "colour C RRGGBBAA", rows
of cells). The picture is expected stretched over the rectangle LEFT, TOP,
WIDTH x HEIGHT of the grab. For every opaque colour of the picture, the
centres of its first and last cells are looked up in the grab (a cell spans
many texels, so filtering never reaches a neighbour's colour at its centre);
each channel must be within TOLERANCE (default 6) of the source. Exit status 0 when every point matches,
1 when one does not, 2 when a file cannot be read.
"""
import struct
import sys


def read_xwd(path):
    """The grab as (width, height, pixel(x, y) -> (r, g, b))."""
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 100:
        raise ValueError("too short for a window dump")
    fields = struct.unpack(">25I", data[:100])
    header_size, version, pixmap_format = fields[0], fields[1], fields[2]
    width, height = fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask = fields[14], fields[15], fields[16]
    colour_count = fields[19]
    if version != 7 or pixmap_format != 2:
        raise ValueError("not a version 7 ZPixmap dump")
    if bits_per_pixel not in (24, 32):
        raise ValueError("%d bits per pixel are not read here" % bits_per_pixel)
    pixels_at = header_size + 12 * colour_count
    if len(data) < pixels_at + bytes_per_line * height:
        raise ValueError("the dump ends inside its pixels")
    step = bits_per_pixel // 8
    endian = "big" if byte_order == 1 else "little"

    def channel(value, mask):
        if not mask:
            return 0
        shift = (mask & -mask).bit_length() - 1
        top = mask >> shift
        return ((value & mask) >> shift) * 255 // top

    def pixel(x, y):
        at = pixels_at + y * bytes_per_line + x * step
        value = int.from_bytes(data[at:at + step], endian)
        return channel(value, red_mask), channel(value, green_mask), channel(value, blue_mask)

    return width, height, pixel


def read_picture(path):
    """The picture's cells as (rows, colour of a cell character)."""
    colours = {" ": (0, 0, 0, 0)}
    rows = []
    with open(path, encoding="utf-8") as f:
        for line in f.read().splitlines():
            if line.startswith("#"):
                continue
            words = line.split()
            if words and words[0] == "scale":
                continue
            if words and words[0] == "colour" and len(words) == 3 and len(words[1]) == 1:
                value = int(words[2], 16)
                colours[words[1]] = (value >> 24 & 255, value >> 16 & 255, value >> 8 & 255, value & 255)
            elif line:
                rows.append(line)
    width = max(len(row) for row in rows)
    rows = [row.ljust(width) for row in rows]
    return rows, colours


def probe_points(rows):
    """The first and the last cell of each colour, in reading order."""
    cells = {}
    for y, row in enumerate(rows):
        for x, cell in enumerate(row):
            cells.setdefault(cell, []).append((x, y))
    return [(cell, place) for cell, places in sorted(cells.items()) for place in sorted({places[0], places[-1]})]


def main(argv):
    if len(argv) not in (7, 8):
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    try:
        grab_width, grab_height, pixel = read_xwd(argv[1])
        rows, colours = read_picture(argv[2])
    except (OSError, ValueError) as error:
        print("screenshot check: %s" % error, file=sys.stderr)
        return 2
    left, top, width, height = (int(value) for value in argv[3:7])
    tolerance = int(argv[7]) if len(argv) == 8 else 6
    cells_across, cells_down = len(rows[0]), len(rows)
    points = probe_points(rows)
    if not points:
        print("screenshot check: the picture has no cell to probe", file=sys.stderr)
        return 2
    failed = 0
    for cell, (x, y) in points:
        expected = colours[cell]
        if expected[3] != 255:
            continue  # see-through cells show whatever lies below
        gx = left + int((x + 0.5) * width / cells_across)
        gy = top + int((y + 0.5) * height / cells_down)
        if not (0 <= gx < grab_width and 0 <= gy < grab_height):
            print("cell '%s' at (%d, %d) lies outside the grab" % (cell, gx, gy))
            failed += 1
            continue
        seen = pixel(gx, gy)
        good = all(abs(a - b) <= tolerance for a, b in zip(seen, expected[:3]))
        print("%s cell '%s' at (%d, %d): expected %02x%02x%02x, seen %02x%02x%02x"
              % ("ok  " if good else "FAIL", cell, gx, gy, *expected[:3], *seen))
        failed += 0 if good else 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
