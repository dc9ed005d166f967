#!/usr/bin/env python3
# real_data.py: the cluster members' conversion against published figures, and the committed tables' shape.
"""Usage: real_data.py TOOLS_DIR DATA_DIR

Expected values come from outside the conversion: the dwarf sequence's own rows, A10's extinction
law worked by hand, and the figures of an independent conversion by the same recipe (M67's
solar-type dwarfs, turn-off, red clump and blue stragglers, the Pleiades' added bright stars),
each with the tolerance stated beside it.
"""
import csv
import math
import os
import sys
import unittest

TOOLS, DATA = sys.argv[1], sys.argv[2]
sys.dont_write_bytecode = True   # the test leaves the source tree as it found it
sys.path.insert(0, TOOLS)
import mkreal  # noqa: E402

SEQ = mkreal.Seq(mkreal.readseq(os.path.join(DATA, "dwarf-sequence.txt")))
REAL, INDEX, RECS, _ = mkreal.build(DATA)
CL = mkreal.readclusters(os.path.join(DATA, "clusters.csv"))


def rows(name):
	with open(os.path.join(DATA, name), encoding="utf-8", newline="") as f:
		return list(csv.DictReader(f))


class Steps(unittest.TestCase):
	def test_colour_to_teff(self):
		# (BP-RP, Teff, tolerance K): the sequence's own rows, and the B stars that only its V-Ic
		# reaches, at the colours the fitted line gives them (B3V about -0.29, B0V about -0.50).
		for c, t, tol in [(-0.120, 10700, 1), (0.823, 5770, 1), (2.50, 3430, 1), (3.35, 3060, 1),
				(-0.29, 17000, 300), (-0.497, 31400, 600)]:
			with self.subTest(c=c):
				self.assertAlmostEqual(SEQ.teff(c), t, delta=tol)
		# Halfway in colour between two rows is halfway in log Teff: B1.5V (V-Ic -0.281, 24,500 K)
		# and B2V (-0.230, 20,600 K), 84 K below the arithmetic mean.
		a, b = SEQ.line
		self.assertAlmostEqual(SEQ.teff(a + b * (-0.281 - 0.230) / 2), math.sqrt(24500 * 20600), delta=3)
		for c in (-0.6, 5.2):
			with self.subTest(beyond=c):
				self.assertIsNone(SEQ.teff(c))

	def test_hot_line(self):
		a, b = SEQ.line
		self.assertAlmostEqual(a, -0.043, delta=0.001)
		self.assertAlmostEqual(b, 1.283, delta=0.002)

	def test_bolometric_correction(self):
		# The sequence's BCv - (G-V) above 8,000 K, and Andrae's fits meeting it at 8,000 K.
		for t, bc in [(10000, -0.29), (15000, -1.24), (20000, -1.97), (30000, -2.91), (5772, 0.060)]:
			with self.subTest(t=t):
				self.assertAlmostEqual(mkreal.bcg(SEQ, t), bc, delta=0.01)
		self.assertAlmostEqual(mkreal.bcg(SEQ, 8000.0), SEQ.bctable(8000.0), delta=0.01)
		# No jump where Andrae's two fits meet.
		self.assertAlmostEqual(mkreal.bcg(SEQ, 3999.999), mkreal.bcg(SEQ, 4000.0), delta=0.02)

	def test_extinction(self):
		# Worked by hand from A10's Table 1 at E(B-V) = 0.1 (A0 = 0.31), C = 0.82: k_BP - k_RP = 0.480
		# at C0 = 0.671, so C0 = 0.82 - 0.149; k_G = 0.854, so A_G = 0.265.
		g0, c0 = mkreal.deredden(10.0, 0.82, 0.1)
		self.assertAlmostEqual(c0, 0.671, delta=0.002)
		self.assertAlmostEqual(g0, 10.0 - 0.265, delta=0.002)
		self.assertEqual(mkreal.deredden(10.0, 0.82, 0.0), (10.0, 0.82))

	def test_sun_like_star(self):
		# A G2V dwarf (BP-RP 0.823, M_G 4.635) at 10 pc without reddening: 5,770 K and
		# 10^(-0.4 (4.635 + 0.060 - 4.74)) = 1.042 L_sun.
		star = {"g_mag": "4.635", "bp_rp": "0.823", "membership": "A10-A1a", "parallax_mas": "100"}
		t, l, dt, flags, giant = mkreal.convert(SEQ, star, {"dm": 0, "ebv": 0, "feh": 0})
		self.assertAlmostEqual(t, 5770, delta=1)
		self.assertAlmostEqual(l, 1.042, delta=0.002)
		self.assertEqual((dt, flags, giant), (None, "", False))

	def test_cases(self):
		# (what, star, expected kind): skipped with its reason, flagged, or placed.
		cl = {"dm": 5.0, "ebv": 0.0, "feh": 0.0}
		def star(g, c, memb, plx):
			return {"g_mag": g, "bp_rp": c, "membership": memb, "parallax_mas": plx}
		cases = [
			("no colour", star("10", "", "A10-A1a", "10"), "no colour"),
			("no magnitude", star("", "1.0", "A10-A1a", "10"), "no colour"),
			("nearby star without parallax", star("10", "1.0", "A10-A1a", ""), "no parallax"),
			("nearby star, parallax not positive", star("10", "1.0", "A10-A1a", "-0.5"), "no parallax"),
			("cluster distance: no parallax needed", star("10", "1.0", "DR3-bright", ""), "placed"),
			("white dwarf: blue and faint", star("13", "0.2", "A10-A1b", ""), "wd"),
			("blue but bright: no white dwarf", star("6", "0.2", "A10-A1b", ""), "placed"),
			("hot", star("3", "-0.2", "A10-A1b", ""), "hot"),
			("just bluer than B9V: hot", star("3", "-0.125", "A10-A1b", ""), "hot"),
			("just redder than B9V: measured colour", star("3", "-0.115", "A10-A1b", ""), "placed"),
			("giant", star("5", "1.2", "A10-A1b", ""), "giant"),
			("red, above the dwarfs but faint: a young M dwarf", star("13.5", "3.0", "A10-A1b", ""), "placed"),
		]
		for what, s, want in cases:
			with self.subTest(what):
				r = mkreal.convert(SEQ, s, cl)
				if isinstance(r, str):
					got = r
				elif r[3]:
					got = r[3]
				else:
					got = "giant" if r[4] else "placed"
				self.assertEqual(got, want)

	def test_hot_uncertainty(self):
		# Beyond B9V the colour barely follows Teff: the bar is several per cent of Teff and grows
		# with it.
		prev = 0
		for c in (-0.15, -0.25, -0.35):
			t = SEQ.teff(c)
			dt = mkreal.hotsigma(SEQ, c, t)
			with self.subTest(c=c):
				self.assertTrue(0.05 * t < dt < 0.2 * t, (t, dt))
				self.assertGreater(dt, prev)
			prev = dt

	def test_four_figures(self):
		for x, s in [(1.0, "1.000"), (1.04249, "1.042"), (12345.6, "12350"), (0.000012345, "0.00001234"),
				(999.96, "1000"), (0.1, "0.1000")]:
			with self.subTest(x=x):
				self.assertEqual(mkreal.sig4(x), s)
				self.assertAlmostEqual(float(s) / x, 1, delta=5e-4)


	def test_percentile(self):
		# Linear between order statistics: the 90th of 1..5 lies 60 % of the way from 4 to 5.
		for xs, p, want in [([5, 1, 4, 2, 3], 90, 4.6), ([1, 2, 3, 4], 50, 2.5), ([7], 90, 7), ([1, 3], 100, 3)]:
			with self.subTest(xs=xs, p=p):
				self.assertAlmostEqual(mkreal.pct(xs, p), want)


class Clusters(unittest.TestCase):
	"""The independent conversion's figures (cluster data's README) with the tolerances given."""

	def test_m67(self):
		f = mkreal.m67figures(RECS)
		checks = [
			("solar-type median L", f["sun_l"], 1.05, 0.05),
			("turn-off 90th percentile Teff", f["to_p90"], 6300, 100),
			("turn-off hottest Teff", f["to_max"], 6600, 100),
			("turn-off median L", f["to_l"], 3.2, 0.2),
			("red clump stars", f["clump_n"], 8, 2),
			("red clump median Teff", f["clump_t"], 4800, 100),
			("red clump median L", f["clump_l"], 60, 8),
			("blue stragglers", f["blue_n"], 6, 0),
			("coolest blue straggler", f["blue_t"][0], 7700, 150),
			("hottest blue straggler", f["blue_t"][1], 8900, 150),
			("faintest blue straggler", f["blue_l"][0], 9, 1),
			("brightest blue straggler", f["blue_l"][1], 40, 4),
		]
		for what, got, want, tol in checks:
			with self.subTest(what):
				self.assertAlmostEqual(got, want, delta=tol)

	def test_pleiades_bright(self):
		r = RECS["pleiades"]
		top = sorted(x[1] for x, b in zip(r["rows"], r["bright"]) if b)
		self.assertEqual(len(top), 4)
		self.assertAlmostEqual(top[0], 670, delta=35)
		self.assertAlmostEqual(top[-1], 1010, delta=50)


class Tables(unittest.TestCase):
	"""The committed real.csv and index.csv, as other parts of the program read them."""

	def test_regenerated(self):
		for name, text in (("real.csv", REAL), ("index.csv", INDEX)):
			with open(os.path.join(DATA, name), encoding="utf-8", newline="") as f:
				self.assertEqual(f.read(), text, name)

	def test_checksums(self):
		# The folder's README names each shipped file's SHA-256: a stale one is a wrong provenance.
		import hashlib, re
		with open(os.path.join(DATA, "README.md"), encoding="utf-8") as f:
			listed = dict(re.findall(r"^\| `([^`]+)` \|.*\| `([0-9a-f]{64})` \|$", f.read(), re.M))
		self.assertEqual(sorted(listed), ["clusters.csv", "dwarf-sequence.txt", "index.csv", "members.csv",
			"real.csv"])
		for name, digest in listed.items():
			with self.subTest(name), open(os.path.join(DATA, name), "rb") as f:
				self.assertEqual(hashlib.sha256(f.read()).hexdigest(), digest)

	def test_real(self):
		members = rows("members.csv")
		real = rows("real.csv")
		index = rows("index.csv")
		names = [r["cluster"] for r in index]
		self.assertEqual(names, ["ic2602", "ic2391", "ngc2451a", "alphaper", "pleiades", "blanco1",
			"ngc2516", "comaber", "praesepe", "hyades", "m67"])
		ages = [float(r["age"]) for r in index]
		self.assertEqual(ages, sorted(ages))
		src = {s: m for s, m, _, _ in mkreal.CLUSTERS}
		bycl = {}
		for r in real:
			bycl.setdefault(r["cluster"], []).append(r)
			with self.subTest(source_id=r["source_id"]):
				flags = r["flags"].split(";") if r["flags"] else []
				if "wd" in flags:
					self.assertEqual((r["teff"], r["lum"], r["dteff"]), ("", "", ""))
					continue
				t, l = int(r["teff"]), float(r["lum"])
				self.assertTrue(2000 < t < 40000 and l > 0)
				self.assertEqual(len(r["lum"].replace(".", "").lstrip("0")), 4)
				self.assertEqual(r["dteff"] != "", "hot" in flags)
		self.assertEqual(list(bycl), names)
		for row in index:
			c = row["cluster"]
			given = [m for m in members if m["cluster"] == src[c]]
			with self.subTest(cluster=c):
				self.assertEqual(int(row["members"]), len(bycl[c]))
				self.assertEqual(int(row["members"]) + int(row["skipped"]), len(given))
				self.assertEqual(int(row["wd"]), sum(1 for r in bycl[c] if "wd" in r["flags"]))
				# A row without a colour never reaches the table.
				missing = {m["source_id"] for m in given if not m["bp_rp"] or not m["g_mag"]}
				self.assertFalse(missing & {r["source_id"] for r in bycl[c]})
				# Ages published as log(age): 3 significant figures of 10^log(age); distance from DM.
				logage = CL[src[c]]["logage"]
				self.assertAlmostEqual(float(row["age"]) / 10 ** logage, 1, delta=0.005)
				self.assertAlmostEqual(float(row["distance"]), 10 ** (float(row["dm"]) / 5 + 1), delta=0.5)
				# Complete from 0.3 Gyr on; the Pleiades too young, its four bright stars added or not.
				self.assertEqual(row["complete"], "1" if logage >= 8.47 else "0")


if __name__ == "__main__":
	unittest.main(argv=sys.argv[:1], verbosity=1)
