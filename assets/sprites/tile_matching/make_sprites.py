#!/usr/bin/env python3
"""Draws the six piece sprites of the match-three page as 64 x 64 RGBA PNGs next to this file.

The silhouettes are white (details light grey) on a transparent ground, so the piece colour
chosen in the scene tints them; a few pixels of clear border keep neighbouring pieces apart on a
board whose tiles touch. Only the standard library is used:

    python3 assets/sprites/tile_matching/make_sprites.py
"""

import math
import os
import struct
import zlib

SIZE = 64
SAMPLES = 4  # per axis, for smooth edges
HERE = os.path.dirname(os.path.abspath(__file__))


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def polygon(points):
    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside


def segment(ax, ay, bx, by, half_width):
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        px, py = ax + t * dx - x, ay + t * dy - y
        return px * px + py * py <= half_width * half_width
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


# Coordinates are in a unit square, y pointing down, so (0.5, 0.5) is the centre.

def leaf():
    # Two arcs meeting at the tips, the leaf lying on the diagonal, with a short stem.
    def blade(x, y):
        u = (x - 0.5 - (y - 0.5)) / math.sqrt(2)  # bottom-left tip to top-right tip
        v = (x - 0.5 + y - 0.5) / math.sqrt(2)
        half_length = 0.36
        if abs(u) > half_length:
            return False
        return abs(v) <= 0.2 * (1 - (u / half_length) ** 2)
    stem = segment(0.24, 0.76, 0.14, 0.86, 0.03)
    vein = segment(0.3, 0.7, 0.7, 0.3, 0.018)
    return union(blade, stem), vein


def drop():
    # A circle with a point above it, the sides tangent to the circle.
    cx, cy, r = 0.5, 0.62, 0.25
    tip = (0.5, 0.1)
    d = cy - tip[1]
    angle = math.asin(r / d)
    tx = r * math.cos(angle)
    ty = cy - r * math.sin(angle)
    body = union(circle(cx, cy, r), polygon([tip, (cx + tx, ty), (cx - tx, ty)]))
    shine = minus(circle(0.5, 0.62, 0.17), circle(0.54, 0.58, 0.17))
    return body, shine


def star():
    points = []
    for k in range(10):
        radius = 0.42 if k % 2 == 0 else 0.18
        a = -math.pi / 2 + k * math.pi / 5
        points.append((0.5 + radius * math.cos(a), 0.54 + radius * math.sin(a)))
    return polygon(points), None


def moon():
    return minus(circle(0.5, 0.5, 0.38), circle(0.66, 0.4, 0.32)), None


def gem():
    outline = polygon([(0.3, 0.18), (0.7, 0.18), (0.9, 0.4), (0.5, 0.88), (0.1, 0.4)])
    facets = union(segment(0.1, 0.4, 0.9, 0.4, 0.015),
                   segment(0.38, 0.4, 0.5, 0.88, 0.015),
                   segment(0.62, 0.4, 0.5, 0.88, 0.015),
                   segment(0.3, 0.18, 0.38, 0.4, 0.015),
                   segment(0.7, 0.18, 0.62, 0.4, 0.015))
    return outline, facets


def flame():
    # A tongue rising to a point that leans to one side, with a smaller tongue inside it.
    def tongue(cx, base, r, height, lean):
        def inside(x, y):
            if (x - cx) ** 2 + (y - base) ** 2 <= r * r:
                return True
            top = base - height
            if y < top or y > base:
                return False
            t = (base - y) / height  # 0 at the circle's centre, 1 at the tip
            centre = cx + lean * t * t
            return abs(x - centre) <= r * (1 - t) ** 1.3
        return inside
    return tongue(0.5, 0.64, 0.26, 0.56, 0.12), tongue(0.5, 0.72, 0.12, 0.3, -0.06)


SPRITES = {"leaf": leaf, "drop": drop, "star": star, "moon": moon, "gem": gem, "flame": flame}
BODY = 255
DETAIL = 190  # light grey: still tinted by the piece colour, a shade darker


def render(shape):
    body, detail = shape()
    rows = []
    for py in range(SIZE):
        row = bytearray()
        for px in range(SIZE):
            cover = 0
            shade = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / SIZE
                    y = (py + (sy + 0.5) / SAMPLES) / SIZE
                    if body(x, y):
                        cover += 1
                        shade += DETAIL if detail is not None and detail(x, y) else BODY
            n = SAMPLES * SAMPLES
            grey = shade // cover if cover else 0
            row += bytes((grey, grey, grey, round(255 * cover / n)))
        rows.append(bytes(row))
    return rows


def write_png(path, rows):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    raw = b"".join(b"\x00" + row for row in rows)  # filter 0 on every row
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                  chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    for name, shape in SPRITES.items():
        write_png(os.path.join(HERE, name + ".png"), render(shape))
        print("wrote", name + ".png")


if __name__ == "__main__":
    main()
