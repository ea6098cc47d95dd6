#!/usr/bin/env python3
"""Checks the lit level's captured frames (Classes/Sample/Lit): the cube's centre against the lit shader's formula,
a corner against the camera's clear colour, and the GUI square.

    check_lit_frames.py <Documents folder>
    check_lit_frames.py --write-square <png path>     writes the GUI square's picture (4 x 4, one opaque colour)

The grey cube (albedo 0.5) under a directional light of intensity 0.5 along the view with ambient 0.2 shows
0.5 x (2 x 0.5 x N.L + 0.2): 0.6 with N.L = 1 in "LitFrame.png", 0.35 with the light turned 60 degrees in
"LitFrameTurned.png". "LitSquare.png" is the turned frame with the GUI square on: exactly the centred 64 x 64
pixels show the square's colour, every other pixel is as in "LitFrameTurned.png". PNGs of 8-bit RGB or RGBA, not
interlaced.
"""
import os
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s is not a PNG" % path)
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise ValueError("%s: unsupported PNG (depth %d, colour %d)" % (path, depth, colour))
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = previous[x]
            c = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        previous = line
    return width, height, channels, rows


SQUARE_COLOUR = (200, 40, 160)


def write_square(path):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    row = b"\x00" + bytes(SQUARE_COLOUR + (255,)) * 4
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 4, 4, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(row * 4)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def check_square(square, turned):
    """The square over exactly the centred 64 x 64 pixels, the rest of the frame unchanged."""
    width, height = square[0], square[1]
    if (width, height) != (turned[0], turned[1]):
        print("LitSquare.png: %d x %d, the turned frame %d x %d" % (width, height, turned[0], turned[1]))
        return False
    left, top = width // 2 - 32, height // 2 - 32
    inside_wrong, outside_wrong = [], []
    for y in range(height):
        for x in range(width):
            got = pixel(square, x, y)
            if left <= x < left + 64 and top <= y < top + 64:
                if any(abs(g - w) > 1 for g, w in zip(got, SQUARE_COLOUR)):
                    inside_wrong.append((x, y, got))
            elif any(abs(g - w) > 1 for g, w in zip(got, pixel(turned, x, y))):
                outside_wrong.append((x, y, got, pixel(turned, x, y)))
    if inside_wrong:
        print("LitSquare.png: %d pixels of the square are not %s, first %s" %
              (len(inside_wrong), SQUARE_COLOUR, inside_wrong[0]))
    if outside_wrong:
        print("LitSquare.png: %d pixels outside the square changed, first %s" % (len(outside_wrong), outside_wrong[0]))
    if not inside_wrong and not outside_wrong:
        print("LitSquare.png: the square covers (%d, %d)-(%d, %d), the rest as in the turned frame" %
              (left, top, left + 63, top + 63))
    return not inside_wrong and not outside_wrong


def pixel(image, x, y):
    width, height, channels, rows = image
    return tuple(rows[y][x * channels:x * channels + 3])


def expect(image, x, y, want, tolerance, what):
    got = pixel(image, x, y)
    if any(abs(g - w) > tolerance for g, w in zip(got, want)):
        print("%s: pixel (%d, %d) is %s, expected %s within %d" % (what, x, y, got, want, tolerance))
        return False
    print("%s: pixel (%d, %d) is %s" % (what, x, y, got))
    return True


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--write-square":
        write_square(sys.argv[2])
        return 0
    folder = sys.argv[1]
    ok = True
    clear = (49, 77, 121)
    for name, level in (("LitFrame.png", 0.6), ("LitFrameTurned.png", 0.35)):
        path = os.path.join(folder, name)
        if not os.path.exists(path):
            print("%s was not written" % path)
            ok = False
            continue
        image = read_png(path)
        width, height = image[0], image[1]
        value = level * 255
        ok &= expect(image, width // 2, height // 2, (value, value, value), 2, name + " centre")
        ok &= expect(image, 0, 0, clear, 1, name + " corner")
        ok &= expect(image, width - 1, height - 1, clear, 1, name + " corner")
    square_path, turned_path = os.path.join(folder, "LitSquare.png"), os.path.join(folder, "LitFrameTurned.png")
    if not os.path.exists(square_path):
        print("%s was not written" % square_path)
        ok = False
    elif os.path.exists(turned_path):
        ok &= check_square(read_png(square_path), read_png(turned_path))
    print("lit frames: %s" % ("as expected" if ok else "WRONG"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
