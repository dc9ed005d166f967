#!/usr/bin/env python3
# mkreal.py: converts the Gaia cluster members in data/clusters to Teff and L for the diagram (real.csv, index.csv).
"""Usage:
  mkreal.py [DIR]            read DIR/members.csv, clusters.csv, dwarf-sequence.txt and write
                             DIR/real.csv and DIR/index.csv (DIR defaults to data/clusters)
  mkreal.py --check [DIR]    regenerate in memory and compare with the committed files byte for byte
                             (exit 0 equal, 1 different)
  mkreal.py --figures [DIR]  print the conversion's check figures (counts in the diagram's box, M67)

The conversion, step by step (C = BP-RP as observed, A0 = 3.1 E(B-V)):
  1. de-redden with Gaia Collaboration, Babusiaux et al. 2018 (A&A 616, A10), eq. 1 and Table 1;
  2. M_G from the star's own parallax (A10's nearby members) or the cluster's distance modulus;
  3. Teff of dwarfs from the Pecaut & Mamajek dwarf sequence, BP-RP -> Teff, interpolated in
     log Teff; of giants from Mucciarelli, Bellazzini & Massari 2021 (A&A 653, A90);
  4. white dwarfs flagged, not converted;
  5. BC_G from Andrae et al. 2018 (A&A 616, A8), from the dwarf sequence outside 3,300-8,000 K;
  6. log L = -0.4 (M_G + BC_G - 4.74).
"""
import csv
import io
import math
import os
import sys
from decimal import Decimal

# Each cluster's short name (the program's name for it), its name in members.csv and clusters.csv,
# its common name and the name Japanese textbooks give it, youngest first.
CLUSTERS = [
	("ic2602", "IC2602", "IC 2602", "IC 2602"),
	("ic2391", "IC2391", "IC 2391", "IC 2391"),
	("ngc2451a", "NGC2451A", "NGC 2451A", "NGC 2451A"),
	("alphaper", "alphaPer", "α Persei", "ペルセウス座α星団"),
	("pleiades", "Pleiades", "Pleiades", "プレアデス星団"),
	("blanco1", "Blanco1", "Blanco 1", "Blanco 1"),
	("ngc2516", "NGC2516", "NGC 2516", "NGC 2516"),
	("comaber", "ComaBer", "Coma Berenices", "かみのけ座星団"),
	("praesepe", "Praesepe", "Praesepe", "プレセペ星団"),
	("hyades", "Hyades", "Hyades", "ヒアデス星団"),
	("m67", "NGC2682", "M67", "M67"),
]

# A10 Table 1: k_X = c1 + c2 C0 + c3 C0^2 + c4 C0^3 + c5 A0 + c6 A0^2 + c7 C0 A0.
EXT = {
	"G": (0.9761, -0.1704, 0.0086, 0.0011, -0.0438, 0.0013, 0.0099),
	"BP": (1.1517, -0.0871, -0.0333, 0.0173, -0.0230, 0.0006, 0.0043),
	"RP": (0.6104, -0.0170, -0.0026, -0.0017, -0.0078, 0.00005, 0.0006),
}

# Mucciarelli et al. 2021, Table 1, giants, (BP-RP)0: 5040/Teff = b0 + b1 C + b2 C^2 + b3 F + b4 F^2 + b5 F C.
GIANT = (0.5323, 0.4775, -0.0344, -0.0110, -0.0020, -0.0009)
GIANT_RED = 2.55   # reddest giant colour converted (see giantteff)

# Andrae et al. 2018: BC_G = sum a_i (Teff - 5772)^i.
BC_WARM = (6.000e-02, 6.731e-05, -6.647e-08, 2.859e-11, -7.197e-15)    # 4,000-8,000 K
BC_COOL = (1.749e+00, 1.977e-03, 3.737e-07, -8.966e-11, -4.183e-14)    # 3,300-4,000 K

SIGMA_HOT = 0.04   # colour uncertainty (mag) behind a hot star's Teff bar: see hotsigma
HOT_EDGE = "B9V"   # the sequence's bluest measured BP-RP; bluer stars are flagged hot
RED_END = "M8.5V"  # the sequence's BP-RP rises to here and then falls back: the reddest usable row

# The diagram's box: log Teff 3.3..5.4, log L -1..5.
BOX = (3.3, 5.4, -1.0, 5.0)


def num(s):
	"""A table value, or None for the sequence's '...' and empty cells; U+2212 read as a minus."""
	s = s.strip().replace("\u2212", "-")
	if not s or s.strip(".") == "":
		return None
	return float(s)


def readseq(path):
	"""The dwarf sequence as (spectral type, {column: text}) in table order."""
	rows = []
	head = None
	with open(path, encoding="utf-8") as f:
		for line in f:
			w = line.split()
			if not w:
				if rows:
					break   # the notes start after the first blank line that follows the table
				continue
			if w[0] == "#SpT" and head is None:
				head = w
				continue
			if line.startswith("#") or head is None:
				continue
			if len(w) != len(head):
				raise ValueError("%s: row %s has %d fields, header %d" % (path, w[0], len(w), len(head)))
			rows.append((w[0], dict(zip(head, w))))
	return rows


class Seq:
	"""The interpolation tables drawn from the dwarf sequence."""

	def __init__(self, rows):
		names = [n for n, _ in rows]
		first, edge, last = names.index("B0V"), names.index(HOT_EDGE), names.index(RED_END)
		# Only B0V..RED_END is read: the brown dwarfs' rows mark uncertain values with a colon.
		rows = [(n, {h: num(v) for h, v in r.items() if h != "#SpT"}) for n, r in rows[:last + 1]]
		# The sequence measures BP-RP from B9V only; its V-Ic goes on to B0V. A line fitted to its
		# own B9V-A5V rows (where both are measured) carries V-Ic over to BP-RP.
		fit = [r for _, r in rows[edge:names.index("A5V") + 1]]
		xs = [r["V-Ic"] for r in fit]
		ys = [r["Bp-Rp"] for r in fit]
		mx, my = sum(xs) / len(xs), sum(ys) / len(ys)
		slope = sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sum((x - mx) ** 2 for x in xs)
		self.line = (my - slope * mx, slope)
		self.col = []      # (BP-RP, log Teff), bluest first
		for i, (_, r) in enumerate(rows[first:], first):
			c = r["Bp-Rp"] if i >= edge else self.line[0] + self.line[1] * r["V-Ic"]
			self.col.append((c, math.log10(r["Teff"])))
		for a, b in zip(self.col, self.col[1:]):
			if not b[0] > a[0]:
				raise ValueError("dwarf sequence: BP-RP does not rise from %.3f to %.3f" % (a[0], b[0]))
		self.hot = rows[edge][1]["Bp-Rp"]
		# Dwarf M_G against BP-RP, where the sequence gives both, for telling giants from dwarfs.
		self.mg = [(r["Bp-Rp"], r["M_G"]) for _, r in rows[edge:last + 1]
			if r["Bp-Rp"] is not None and r["M_G"] is not None]
		# BC_G = BCv - (G-V) against log Teff, where Andrae's fits do not reach.
		self.bc = sorted((math.log10(r["Teff"]), r["BCv"] - r["G-V"]) for _, r in rows[first:]
			if r["Teff"] is not None and r["BCv"] is not None and r["G-V"] is not None)

	def teff(self, c0):
		"""Dwarf Teff for a de-reddened colour, or None beyond the sequence."""
		lt = interp(self.col, c0)
		return None if lt is None else 10 ** lt

	def dwarfmg(self, c0):
		return interp(self.mg, c0)

	def bctable(self, teff):
		return interp(self.bc, math.log10(teff))


def interp(table, x):
	"""Linear interpolation in a table of (x, y) with rising x; None outside it."""
	if x < table[0][0] or x > table[-1][0]:
		return None
	for (x0, y0), (x1, y1) in zip(table, table[1:]):
		if x <= x1:
			return y0 + (y1 - y0) * (x - x0) / (x1 - x0)
	return None


def kext(band, c0, a0):
	c = EXT[band]
	return c[0] + c[1] * c0 + c[2] * c0 ** 2 + c[3] * c0 ** 3 + c[4] * a0 + c[5] * a0 ** 2 + c[6] * c0 * a0


def deredden(g, c, ebv):
	"""(G0, C0): A10's extinction, the colour solved by three rounds of fixed-point iteration."""
	a0 = 3.1 * ebv
	c0 = c
	for _ in range(3):
		c0 = c - (kext("BP", c0, a0) - kext("RP", c0, a0)) * a0
	return g - kext("G", c0, a0) * a0, c0


def giantteff(c0, feh):
	"""Mucciarelli's giant Teff. Fitted for 0.33 <= C0 <= 1.81; the few redder giants (M67's and
	NGC 2516's brightest) take the same polynomial out to 2.55, where it still falls smoothly
	(about 3,600 K at 2.1), rather than being dropped from the picture."""
	if c0 > GIANT_RED:
		return None
	b = GIANT
	return 5040.0 / (b[0] + b[1] * c0 + b[2] * c0 ** 2 + b[3] * feh + b[4] * feh ** 2 + b[5] * feh * c0)


def bcg(seq, teff):
	def poly(a):
		x = teff - 5772.0
		return sum(ai * x ** i for i, ai in enumerate(a))
	if 4000.0 <= teff <= 8000.0:
		return poly(BC_WARM)
	if 3300.0 <= teff < 4000.0:
		return poly(BC_COOL)
	# Outside Andrae's fits the sequence's own BCv - (G-V) carries on, as the recipe does above
	# 8,000 K; below 3,300 K the cool polynomial would be an extrapolation.
	return seq.bctable(teff)


def hotsigma(seq, c0, teff):
	"""Half the Teff range spanned by C0 +- SIGMA_HOT. Beyond B9V the colour barely moves with
	Teff, so 0.04 mag (the bright stars' photometric calibration, the reddening and the
	sequence's own scatter together) spans 7-13 % of Teff, more the hotter the star."""
	lo = seq.teff(max(c0 - SIGMA_HOT, seq.col[0][0]))
	hi = seq.teff(min(c0 + SIGMA_HOT, seq.col[-1][0]))
	return (lo - hi) / 2.0


def sig4(x):
	"""A positive number to four significant figures, written without an exponent."""
	return format(Decimal("%.3e" % x), "f")


def convert(seq, star, cl):
	"""One member -> (teff, lum, dteff, flags, giant), or a reason string when it is skipped."""
	g, c = num(star["g_mag"] or ""), num(star["bp_rp"] or "")
	if g is None or c is None:
		return "no colour"
	if star["membership"] == "A10-A1a":
		# A10's nearby clusters are deep enough (the Hyades +-10 pc at 46 pc) for each star's own
		# parallax to matter.
		plx = num(star["parallax_mas"] or "")
		if plx is None or plx <= 0:
			return "no parallax"
		dm = 5 * math.log10(1000.0 / plx) - 5
	else:
		dm = cl["dm"]
	g0, c0 = deredden(g, c, cl["ebv"])
	mg = g0 - dm
	if c0 < 0.6 and mg > 7:
		return (None, None, None, "wd", False)
	flags = ""
	dwarf = seq.dwarfmg(c0)
	# Giants are the red stars well above the dwarf sequence. The young clusters' M dwarfs, still
	# contracting, sit as far above it, but several magnitudes fainter than any giant or subgiant:
	# M_G < 4 keeps them on the dwarf sequence (none of these clusters has a star between 4 and 7).
	giant = c0 > 0.65 and dwarf is not None and mg < dwarf - 1.5 and mg < 4
	if giant:
		teff = giantteff(c0, cl["feh"])
	else:
		teff = seq.teff(c0)
	if teff is None:
		return "beyond the colour sequence"
	dteff = None
	if c0 < seq.hot:
		flags = "hot"
		dteff = hotsigma(seq, c0, teff)
	lum = 10 ** (-0.4 * (mg + bcg(seq, teff) - 4.74))
	return (teff, lum, dteff, flags, giant)


def readclusters(path):
	out = {}
	with open(path, encoding="utf-8") as f:
		for r in csv.DictReader(f):
			out[r["Cluster"]] = {"dm": num(r["DM"]), "logage": num(r["log(age)"]), "feh": num(r["[Fe/H]"]),
				"ebv": num(r["E(B\u2212V)"]), "raw": r}
	return out


def plain(s):
	return s.strip().replace("\u2212", "-")


def build(d):
	"""(real.csv text, index.csv text, per-cluster records) for the inputs in directory d."""
	seq = Seq(readseq(os.path.join(d, "dwarf-sequence.txt")))
	cls = readclusters(os.path.join(d, "clusters.csv"))
	with open(os.path.join(d, "members.csv"), encoding="utf-8", newline="") as f:
		members = list(csv.DictReader(f))
	known = {src for _, src, _, _ in CLUSTERS}
	stray = sorted({m["cluster"] for m in members} - known)
	if stray:
		raise ValueError("members.csv: clusters not in the program's list: " + ", ".join(stray))
	real = io.StringIO()
	w = csv.writer(real, lineterminator="\n")
	w.writerow(["cluster", "source_id", "gaia_release", "g_mag", "bp_rp", "teff", "lum", "dteff", "flags"])
	index = io.StringIO()
	x = csv.writer(index, lineterminator="\n")
	x.writerow(["cluster", "common", "japanese", "dm", "ebv", "feh", "age", "distance", "members", "skipped",
		"wd", "complete"])
	recs = {}
	for short, src, common, japanese in CLUSTERS:
		cl = cls[src]
		rows, bright, skipped, wd = [], [], {}, 0
		for m in members:
			if m["cluster"] != src:
				continue
			r = convert(seq, m, cl)
			if isinstance(r, str):
				skipped[r] = skipped.get(r, 0) + 1
				continue
			teff, lum, dteff, flags, _ = r
			wd += flags == "wd"
			w.writerow([short, m["source_id"], m["gaia_release"], m["g_mag"], m["bp_rp"],
				"" if teff is None else "%d" % round(teff), "" if lum is None else sig4(lum),
				"" if dteff is None else "%d" % round(dteff), flags])
			rows.append(r)
			bright.append(m["membership"] == "DR3-bright")
		age = float("%.3g" % 10 ** cl["logage"])
		# A list reaches its turn-off, and the misfit can score an age on it, when the cluster is
		# old enough (0.3 Gyr and more) for Gaia's member lists to keep its turn-off stars, fainter
		# than G ~ 6 there, and for the turn-off to hold many stars of colours the dwarf table
		# converts well. The younger lists lack their brightest stars. The Pleiades, with its four
		# brightest added back, is not counted either: its nine members above 100 L_sun are too
		# few to fill the model's upper main sequence hundredth by hundredth, and their colours
		# (G 3.6-6, at Gaia's bright limit, near the table's hot end) put them 0.02-0.1 dex cooler
		# than the model there; its least misfit falls at twice its age (docs/real-clusters.md).
		complete = cl["logage"] >= math.log10(3e8)
		x.writerow([short, common, japanese, plain(cl["raw"]["DM"]), plain(cl["raw"]["E(B\u2212V)"]),
			plain(cl["raw"]["[Fe/H]"]), "%d" % age, "%d" % round(10 ** (cl["dm"] / 5 + 1)), len(rows),
			sum(skipped.values()), wd, 1 if complete else 0])
		recs[short] = {"rows": rows, "bright": bright, "skipped": skipped, "wd": wd, "complete": complete}
	return real.getvalue(), index.getvalue(), recs, seq


def inbox(teff, lum):
	lt, ll = math.log10(teff), math.log10(lum)
	return BOX[0] <= lt <= BOX[1] and BOX[2] <= ll <= BOX[3]


def pct(xs, p):
	"""The p-th percentile by linear interpolation between order statistics."""
	xs = sorted(xs)
	k = (len(xs) - 1) * p / 100.0
	i = int(math.floor(k))
	return xs[i] if i + 1 >= len(xs) else xs[i] + (xs[i + 1] - xs[i]) * (k - i)


def m67figures(recs):
	"""M67's check figures: the solar-type dwarfs, the turn-off, the red clump, the blue stragglers."""
	stars = [x for x in recs["m67"]["rows"] if x[0] is not None]
	dwarfs = [x for x in stars if not x[4]]
	sun = [x[1] for x in dwarfs if 5700 <= x[0] <= 5900]
	to = [x for x in dwarfs if 2 <= x[1] <= 8]
	clump = [x for x in stars if x[4] and 4600 <= x[0] <= 5100 and 40 <= x[1] <= 100]
	# Hotter than the hottest turn-off dwarf by a margin: blue stragglers.
	blue = [x for x in stars if x[0] > 7000]
	return {
		"sun_n": len(sun), "sun_l": pct(sun, 50),
		"to_n": len(to), "to_p90": pct([x[0] for x in to], 90), "to_max": max(x[0] for x in to),
		"to_l": pct([x[1] for x in to], 50),
		"clump_n": len(clump), "clump_t": pct([x[0] for x in clump], 50), "clump_l": pct([x[1] for x in clump], 50),
		"blue_n": len(blue), "blue_t": (min(x[0] for x in blue), max(x[0] for x in blue)),
		"blue_l": (min(x[1] for x in blue), max(x[1] for x in blue)),
	}


def figures(recs):
	out = ["cluster   members in-box outside  wd hot skipped"]
	for short, _, common, _ in CLUSTERS:
		r = recs[short]
		placed = [x for x in r["rows"] if x[0] is not None]
		box = sum(1 for x in placed if inbox(x[0], x[1]))
		out.append("%-9s %7d %6d %7d %3d %3d %7d" % (short, len(r["rows"]), box, len(placed) - box, r["wd"],
			sum(1 for x in placed if x[3] == "hot"), sum(r["skipped"].values())))
	f = m67figures(recs)
	out.append("m67 solar-type dwarfs (5,700-5,900 K): %d, median L %.3f" % (f["sun_n"], f["sun_l"]))
	out.append("m67 turn-off (dwarfs at 2-8 L_sun): %d, Teff 90th percentile %.0f K, hottest %.0f K, median L %.2f"
		% (f["to_n"], f["to_p90"], f["to_max"], f["to_l"]))
	out.append("m67 red clump (giants at 4,600-5,100 K, 40-100 L_sun): %d, median Teff %.0f K, median L %.1f"
		% (f["clump_n"], f["clump_t"], f["clump_l"]))
	out.append("m67 blue stragglers (above 7,000 K): %d at %.0f-%.0f K, %.1f-%.1f L_sun"
		% ((f["blue_n"],) + f["blue_t"] + f["blue_l"]))
	top = sorted(x[1] for x, m in zip(recs["pleiades"]["rows"], recs["pleiades"]["bright"]) if m)
	out.append("pleiades added bright stars: " + ", ".join("%.0f" % l for l in top) + " L_sun")
	return "\n".join(out)


def main(argv):
	check = "--check" in argv
	figs = "--figures" in argv
	args = [a for a in argv if not a.startswith("--")]
	d = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "clusters")
	real, index, recs, _ = build(d)
	if figs:
		print(figures(recs))
		return 0
	bad = 0
	for name, text in (("real.csv", real), ("index.csv", index)):
		path = os.path.join(d, name)
		if check:
			with open(path, encoding="utf-8", newline="") as f:
				if f.read() != text:
					print("%s differs from what mkreal.py makes of the inputs" % path, file=sys.stderr)
					bad = 1
		else:
			with open(path + ".tmp", "w", encoding="utf-8", newline="") as f:
				f.write(text)
			os.replace(path + ".tmp", path)
	return bad


if __name__ == "__main__":
	sys.exit(main(sys.argv[1:]))
