#!/usr/bin/env python3
"""Writes ui_logo.png: the round title badge of the game (a yellow disc with a blue rim and a
white sweeping brush stroke), 256x256 RGBA. Run from this folder; the output is committed."""
import math, struct, zlib

W = H = 256

def pixel(x, y):
    cx, cy = (x + 0.5 - W / 2) / (W / 2), (y + 0.5 - H / 2) / (H / 2)
    r = math.hypot(cx, cy)
    if r > 1.0:
        return (0, 0, 0, 0)
    edge = max(0.0, min(1.0, (1.0 - r) * W / 2))  # anti-aliased outer edge
    if r > 0.86:
        col = (30, 80, 150)
    else:
        t = (cy + 1) / 2
        col = (int(255 - 20 * t), int(214 - 60 * t), int(64 - 40 * t))
        # A brush stroke: a thick arc across the disc.
        arc = abs(math.hypot(cx + 0.1, cy + 1.0) - 1.25)
        if arc < 0.09 and -0.75 < cx < 0.75:
            col = (255, 255, 255)
    return col + (int(255 * edge),)

rows = b"".join(b"\x00" + b"".join(struct.pack("BBBB", *pixel(x, y)) for x in range(W)) for y in range(H))

def chunk(tag, data):
    return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
open("ui_logo.png", "wb").write(png)
