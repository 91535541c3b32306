#!/usr/bin/env python3
"""Writes the textures of the 3-D views into content/media/textures/scene: the flare and smoke sprites the
explosion particle systems draw with, and the soft dot of selection rings, waypoints and markers. Standard library only; the output is committed next to this tool.

    python3 tools/make_scene_images.py [output folder]
"""
import math
import os
import struct
import sys
import zlib

SIZE = 64


def png(path, width, height, pixel):
    """Writes an RGBA PNG; pixel(x, y) gives (r, g, b, a) in 0..255."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
        out.write(chunk(b"IEND", b""))


def radial(x, y):
    """Distance from the centre, 0 at the centre and 1 at the edge."""
    cx = cy = (SIZE - 1) / 2.0
    return min(1.0, math.hypot(x - cx, y - cy) / (SIZE / 2.0))


def flare(x, y):
    # A hot white core fading out: the particles tint it with their colour.
    d = radial(x, y)
    value = max(0.0, 1.0 - d) ** 2.2
    level = int(round(255 * value))
    return (level, level, level, level)


def smoke(x, y):
    # A soft, faintly uneven puff for fire and debris.
    d = radial(x, y)
    ripple = 0.85 + 0.15 * math.sin(x * 0.7) * math.cos(y * 0.55)
    value = max(0.0, 1.0 - d) ** 1.4 * ripple
    level = int(round(255 * max(0.0, min(1.0, value))))
    return (level, level, level, level)


def soft_dot(x, y):
    # White throughout; a solid middle whose edge fades out, so a ring of dots reads as one soft line.
    d = radial(x, y)
    value = 1.0 if d < 0.5 else max(0.0, 1.0 - (d - 0.5) / 0.5) ** 1.5
    return (255, 255, 255, int(round(255 * value)))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "content", "media", "textures", "scene")
    os.makedirs(target, exist_ok=True)
    png(os.path.join(target, "ExplosionFlare.png"), SIZE, SIZE, flare)
    png(os.path.join(target, "ExplosionSmoke.png"), SIZE, SIZE, smoke)
    png(os.path.join(target, "WhiteSelectionCircle.png"), SIZE, SIZE, soft_dot)


if __name__ == "__main__":
    main()
