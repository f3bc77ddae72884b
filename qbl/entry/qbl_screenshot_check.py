#!/usr/bin/env python3
"""Checks that a screen grab shows a picture painted from its text source.

    qbl_screenshot_check.py GRAB.xwd PICTURE.txt LEFT TOP WIDTH HEIGHT [TOLERANCE]
    qbl_screenshot_check.py --watch LOG TEXT PICTURE.txt LEFT TOP WIDTH HEIGHT [TOLERANCE]

GRAB.xwd is what `xwd -root -silent` writes; PICTURE.txt is the picture's
source as the picture painter reads it ("scale N", "colour C RRGGBBAA", rows
of cells). The picture is expected stretched over the rectangle LEFT, TOP,
WIDTH x HEIGHT of the grab. For every opaque colour of the picture, the
centres of its first and last cells are looked up in the grab (a cell spans
many texels, so filtering never reaches a neighbour's colour at its centre);
each channel must be within TOLERANCE (default 6) of the source. Exit status 0 when every point matches,
1 when one does not, 2 when a file cannot be read.

With --watch the screen is grabbed (`xwd -root -silent`) and checked over and
over until a grab matches (0) or the file LOG holds the line start TEXT (1,
after one last grab): a picture shown for a few seconds is caught even on a
loaded machine, where a grab and a check per process would miss it.
"""
import subprocess
import struct
import sys


def read_xwd(path):
    """The grab as (width, height, pixel(x, y) -> (r, g, b))."""
    with open(path, "rb") as f:
        return parse_xwd(f.read())


def parse_xwd(data):
    """A grab's bytes as (width, height, pixel(x, y) -> (r, g, b))."""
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


def check(grab, rows, colours, left, top, width, height, tolerance):
    """The report lines of one grab against the picture, and whether every point matched."""
    grab_width, grab_height, pixel = grab
    cells_across, cells_down = len(rows[0]), len(rows)
    lines = []
    failed = 0
    for cell, (x, y) in probe_points(rows):
        expected = colours[cell]
        if expected[3] != 255:
            continue  # see-through cells show whatever lies below
        gx = left + int((x + 0.5) * width / cells_across)
        gy = top + int((y + 0.5) * height / cells_down)
        if not (0 <= gx < grab_width and 0 <= gy < grab_height):
            lines.append("cell '%s' at (%d, %d) lies outside the grab" % (cell, gx, gy))
            failed += 1
            continue
        seen = pixel(gx, gy)
        good = all(abs(a - b) <= tolerance for a, b in zip(seen, expected[:3]))
        lines.append("%s cell '%s' at (%d, %d): expected %02x%02x%02x, seen %02x%02x%02x"
                     % ("ok  " if good else "FAIL", cell, gx, gy, *expected[:3], *seen))
        failed += 0 if good else 1
    return lines, failed == 0


def log_says(path, text):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return any(line.startswith(text) for line in f)
    except OSError:
        return False


def watch(log, text, rows, colours, box, tolerance):
    """Grabs and checks until a grab matches or the log says the picture is gone."""
    lines = ["no grab was taken"]
    while True:
        gone = log_says(log, text)
        grabbed = subprocess.run(["xwd", "-root", "-silent"], capture_output=True)
        if grabbed.returncode == 0:
            try:
                lines, good = check(parse_xwd(grabbed.stdout), rows, colours, *box, tolerance)
            except ValueError as error:
                lines, good = ["screenshot check: %s" % error], False
            if good:
                print("\n".join(lines))
                return 0
        if gone:
            print("\n".join(lines))
            return 1


def main(argv):
    watching = len(argv) > 1 and argv[1] == "--watch"
    first = 4 if watching else 2
    if len(argv) not in (first + 5, first + 6):
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    try:
        rows, colours = read_picture(argv[first])
        if not probe_points(rows):
            raise ValueError("the picture has no cell to probe")
        grab = None if watching else read_xwd(argv[1])
    except (OSError, ValueError) as error:
        print("screenshot check: %s" % error, file=sys.stderr)
        return 2
    box = [int(value) for value in argv[first + 1:first + 5]]
    tolerance = int(argv[first + 5]) if len(argv) == first + 6 else 6
    if watching:
        return watch(argv[2], argv[3], rows, colours, box, tolerance)
    lines, good = check(grab, rows, colours, *box, tolerance)
    print("\n".join(lines))
    return 0 if good else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
