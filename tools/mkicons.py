#!/usr/bin/env python3
# mkicons.py: draws the desktop icon of vevo, a small HR diagram, as PNGs in the hicolor sizes.
"""Usage:
  mkicons.py DIR                 write DIR/<n>x<n>/apps/vevo.png for every size
  mkicons.py --web DIR           write the browser edition's own icons: DIR/vevo-512.png, and
                                 DIR/vevo-maskable-512.png, which a launcher may crop to a circle
  mkicons.py --check [--web] DIR draw again in memory and compare the pixels with the files in DIR
                                 (exit 0 equal, 1 different or missing)

The icon shows what the window shows, in the window's colours: on black, the main sequence as a
dark blue curve from the hot bright corner to the cool faint one, a star's track in the lighter
blue leaving it for the giant branch, and the giant as an orange disc. Drawn with the Python
standard library alone, so that anyone can run it; edges are smoothed by the distance of each
pixel centre to the shape.

The maskable icon fills its whole square (a launcher's mask decides the shape) and draws the
same picture smaller, inside the circle of 40 % of its width around the centre that every mask
keeps whole.
"""
import math
import struct
import sys
import zlib

SIZES = [16, 24, 32, 48, 64, 128, 256]
# The web app's icons beyond the desktop's sizes: (file name, size, maskable).
WEB = [("vevo-512.png", 512, False), ("vevo-maskable-512.png", 512, True)]
# The maskable icon's picture, scaled about the centre: the frame's outer corners, the
# farthest of its strokes, at 0.53 of the width from it, come to 0.38, inside the 0.40 circle.
MASKSCALE = 0.72

# The viewer's colours (glColor4f values times 255).
FRAME = (26, 51, 204)     # frame and main sequence
TRACK = (77, 102, 255)    # evolutionary track
GIANT = (255, 178, 0)     # a star below 5250 K
WHITE = (242, 255, 255)   # a star near 7000 K, on the main sequence


def bezier(p0, p1, p2, n=40):
	pts = []
	for i in range(n + 1):
		t = i / n
		u = 1 - t
		pts.append((u * u * p0[0] + 2 * u * t * p1[0] + t * t * p2[0],
			    u * u * p0[1] + 2 * u * t * p1[1] + t * t * p2[1]))
	return pts


# Shapes in the unit square, y down, drawn in this order.
MAINSEQ = bezier((0.20, 0.20), (0.38, 0.66), (0.84, 0.82))
TRACKLINE = bezier((0.52, 0.66), (0.60, 0.40), (0.70, 0.33))


def segdist(px, py, ax, ay, bx, by):
	dx, dy = bx - ax, by - ay
	l2 = dx * dx + dy * dy
	t = 0.0 if l2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / l2))
	x, y = ax + t * dx - px, ay + t * dy - py
	return math.sqrt(x * x + y * y)


def linedist(px, py, pts):
	return min(segdist(px, py, *pts[i], *pts[i + 1]) for i in range(len(pts) - 1))


def boxdist(px, py, box):
	"""Distance from a point to a box (x0, y0, x1, y1): never more than to anything inside it."""
	dx = max(box[0] - px, 0.0, px - box[2])
	dy = max(box[1] - py, 0.0, py - box[3])
	return math.hypot(dx, dy)


def bounds(pts):
	return (min(p[0] for p in pts), min(p[1] for p in pts), max(p[0] for p in pts), max(p[1] for p in pts))


MAINBOX = bounds(MAINSEQ)
TRACKBOX = bounds(TRACKLINE)


def stroke(x, y, pts, box, w, n):
	"""Coverage of a pixel by a line of width w along pts. A pixel farther from the line's box
	than the line's half width and half a pixel is not touched: its coverage is 0 without
	measuring the distance to each segment, which large icons would spend most of their time on."""
	if boxdist(x, y, box) >= w / 2 + 0.5 / n:
		return 0.0
	return cover(w / 2 - linedist(x, y, pts), n)


def cover(d, n):
	"""Coverage of a pixel whose centre lies d (unit square) inside a shape's edge."""
	return max(0.0, min(1.0, 0.5 + d * n))


def roundbox(x, y, m, r):
	"""Signed distance inside a square with margin m and corner radius r (positive inside)."""
	qx = abs(x - 0.5) - (0.5 - m - r)
	qy = abs(y - 0.5) - (0.5 - m - r)
	out = math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0)
	return r - out


def over(dst, src, a):
	return tuple(d + (s - d) * a for d, s in zip(dst, src))


def draw(n, maskable=False):
	"""RGBA rows of the icon at n x n pixels."""
	# The picture's own unit square spans k pixels: n, or fewer in the maskable icon.
	k = n * MASKSCALE if maskable else n
	# Lines at least one pixel wide, however small the icon.
	w = max(0.045, 1.1 / k)
	margin = 1.0 / 32 if n >= 32 else 0.0
	rows = []
	for j in range(n):
		row = bytearray()
		for i in range(n):
			if maskable:
				x, y = (i + 0.5 - n / 2) / k + 0.5, (j + 0.5 - n / 2) / k + 0.5
			else:
				x, y = (i + 0.5) / n, (j + 0.5) / n
			body = 1.0 if maskable else cover(roundbox(x, y, margin, 0.16), n)
			c = (0.0, 0.0, 0.0)
			# Frame: a line just inside the edge, as the diagram's box.
			c = over(c, FRAME, cover(w / 2 - abs(roundbox(x, y, margin + 0.09, 0.07)), k))
			c = over(c, FRAME, stroke(x, y, MAINSEQ, MAINBOX, w, k))
			c = over(c, TRACK, stroke(x, y, TRACKLINE, TRACKBOX, w, k))
			c = over(c, WHITE, cover(0.055 - math.hypot(x - 0.34, y - 0.50), k))
			c = over(c, GIANT, cover(0.15 - math.hypot(x - 0.70, y - 0.31), k))
			# Colour stored unpremultiplied: the body's coverage goes to alpha alone.
			row += bytes([round(v) for v in c] + [round(255 * body)])
		rows.append(bytes(row))
	return rows


def rawdata(rows):
	return b"".join(b"\0" + r for r in rows)


def png(n, rows):
	def chunk(t, d):
		return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
	return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", n, n, 8, 6, 0, 0, 0)) +
		chunk(b"IDAT", zlib.compress(rawdata(rows), 9)) + chunk(b"IEND", b""))


def pixels(path):
	"""The decompressed image data of a PNG written by png() (every row with filter 0)."""
	with open(path, "rb") as f:
		d = f.read()
	i, idat = 8, b""
	while i < len(d):
		n, t = struct.unpack(">I4s", d[i:i + 8])
		if t == b"IDAT":
			idat += d[i + 8:i + 8 + n]
		i += 12 + n
	return zlib.decompress(idat)


def main(argv):
	args = argv[1:]
	check = args[:1] == ["--check"]
	args = args[1:] if check else args
	web = args[:1] == ["--web"]
	args = args[1:] if web else args
	if len(args) != 1 or args[0].startswith("--"):
		sys.stderr.write(__doc__)
		return 2
	out = args[0]
	if web:
		icons = [("%s/%s" % (out, name), n, mask) for name, n, mask in WEB]
	else:
		icons = [("%s/%dx%d/apps/vevo.png" % (out, n, n), n, False) for n in SIZES]
	bad = 0
	for path, n, mask in icons:
		rows = draw(n, mask)
		if check:
			try:
				same = pixels(path) == rawdata(rows)
			except (OSError, zlib.error, struct.error):
				same = False
			if not same:
				sys.stderr.write("%s differs from what mkicons.py draws\n" % path)
				bad = 1
		else:
			import os
			os.makedirs(os.path.dirname(path), exist_ok=True)
			with open(path, "wb") as f:
				f.write(png(n, rows))
	return bad


if __name__ == "__main__":
	sys.exit(main(sys.argv))
