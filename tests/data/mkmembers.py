#!/usr/bin/env python3
"""mkmembers.py: the test fixture members.h: Gaia members of a few clusters as Teff and L.

Reads the Gaia member lists, the clusters' parameters and the dwarf colour-temperature sequence
from DIR (members.csv, clusters.csv, dwarf-sequence.txt) and converts each member in the way the
data's README gives: extinction, absolute G, Teff from the dwarf sequence (or the giants'
colour relation), bolometric correction, L. White dwarfs and rows without colour or parallax
are left out. Only the tests read the output; the program ships its own converted table.

usage: mkmembers.py DIR OUT.h [CLUSTER ...]
"""
import csv
import math
import re
import sys

KG = (0.9761, -0.1704, 0.0086, 0.0011, -0.0438, 0.0013, 0.0099)
KBP = (1.1517, -0.0871, -0.0333, 0.0173, -0.0230, 0.0006, 0.0043)
KRP = (0.6104, -0.0170, -0.0026, -0.0017, -0.0078, 0.00005, 0.0006)
GIANT = (0.5323, 0.4775, -0.0344, -0.0110, -0.0020, -0.0009)
BCHOT = (6.000e-02, 6.731e-05, -6.647e-08, 2.859e-11, -7.197e-15)
BCCOOL = (1.749e+00, 1.977e-03, 3.737e-07, -8.966e-11, -4.183e-14)


def k(c, c0, a0):
    return c[0] + c[1] * c0 + c[2] * c0 ** 2 + c[3] * c0 ** 3 + c[4] * a0 + c[5] * a0 ** 2 + c[6] * c0 * a0


def num(s):
    try:
        return float(s.replace('\u2212', '-'))
    except ValueError:
        return None


def dwarfs(path):
    """(Bp-Rp, log Teff, BCv - (G-V), M_G) for B0V..M5V, hottest first."""
    rows, on = [], False
    for line in open(path, encoding='utf-8'):
        f = line.split()
        if not f or f[0].startswith('#'):
            continue
        if not re.match(r'^[OBAFGKMLTY][0-9.]+V$', f[0]):
            if on:
                break
            continue
        on = True
        if f[0] == 'B0V':
            rows = []
            take = True
        if not rows and f[0] != 'B0V':
            continue
        rows.append((f[0], num(f[1]), num(f[3]), num(f[10]), num(f[11]), num(f[13]), num(f[17])))
        if f[0] == 'M5V':
            break
    # Hotter than B9V the table has no Bp-Rp: a line through its own B9V..A5V rows of Bp-Rp
    # against V-Ic carries it on.
    b9 = [i for i, r in enumerate(rows) if r[0] == 'B9V'][0]
    a5 = [i for i, r in enumerate(rows) if r[0] == 'A5V'][0]
    fit = [(r[6], r[4]) for r in rows[b9:a5 + 1] if r[6] is not None and r[4] is not None]
    n = len(fit)
    mx = sum(p[0] for p in fit) / n
    my = sum(p[1] for p in fit) / n
    slope = sum((p[0] - mx) * (p[1] - my) for p in fit) / sum((p[0] - mx) ** 2 for p in fit)
    out = []
    for i, r in enumerate(rows):
        c = r[4]
        if i < b9:
            c = my + slope * (r[6] - mx) if r[6] is not None else None
        if c is None or r[1] is None:
            continue
        bc = r[2] - r[3] if r[2] is not None and r[3] is not None else None
        out.append((c, math.log10(r[1]), bc, r[5]))
    return out


def interp(tab, x, xi, yi):
    """Linear interpolation of column yi at column xi = x, rising xi, clamped at both ends."""
    pts = sorted((r[xi], r[yi]) for r in tab if r[yi] is not None)
    if x <= pts[0][0]:
        return pts[0][1]
    if x >= pts[-1][0]:
        return pts[-1][1]
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        if x0 <= x <= x1:
            return y0 if x1 == x0 else y0 + (y1 - y0) * (x - x0) / (x1 - x0)


def convert(row, cl, tab):
    """(teff, lum, dteff, hot) or None: a white dwarf, or a row without colour or parallax."""
    g, c = num(row['g_mag']), num(row['bp_rp'])
    if g is None or c is None:
        return None
    dm = cl['DM']
    if row['membership'] == 'A10-A1a':
        p = num(row['parallax_mas'])
        if p is None or p <= 0:
            return None
        dm = 5 * math.log10(1000 / p) - 5
    a0 = 3.1 * cl['EBV']
    c0 = c
    for _ in range(3):
        c0 = c - (k(KBP, c0, a0) - k(KRP, c0, a0)) * a0
    mg = g - k(KG, c0, a0) * a0 - dm
    if c0 < 0.6 and mg > 7:
        return None
    lt = interp(tab, c0, 0, 1)
    if c0 > 0.65 and mg < interp(tab, c0, 0, 3) - 1.5:
        x, f = min(max(c0, 0.33), 1.81), cl['FeH']
        b = GIANT
        lt = math.log10(5040 / (b[0] + b[1] * x + b[2] * x * x + b[3] * f + b[4] * f * f + b[5] * f * x))
    t = 10 ** lt
    if t > 8000:
        bc = interp(tab, lt, 1, 2)
    else:
        a = BCHOT if t >= 4000 else BCCOOL
        d = max(t, 3300) - 5772
        bc = sum(a[i] * d ** i for i in range(5))
    lum = 10 ** (-0.4 * (mg + bc - 4.74))
    hot = t > 10000
    return t, lum, 0.15 * t if hot else 0.0, hot


def main():
    src, out, names = sys.argv[1], sys.argv[2], sys.argv[3:]
    tab = dwarfs(src + '/dwarf-sequence.txt')
    cls = {}
    for r in csv.DictReader(open(src + '/clusters.csv', encoding='utf-8')):
        cls[r['Cluster']] = {'DM': num(r['DM']), 'EBV': num(r['E(B\u2212V)']), 'FeH': num(r['[Fe/H]'])}
    rows = []
    for r in csv.DictReader(open(src + '/members.csv', encoding='utf-8')):
        if names and r['cluster'] not in names:
            continue
        m = convert(r, cls[r['cluster']], tab)
        if m:
            rows.append((r['cluster'], m))
    with open(out, 'w') as f:
        f.write('// members.h: Gaia members as Teff (K), L (L_sun), Teff uncertainty (K) and flags, made by\n')
        f.write('// mkmembers.py from the Gaia lists (credit: ESA/Gaia/DPAC; data under CC BY-SA 3.0 IGO).\n')
        f.write('struct fixmember {\n\tconst char *cluster;\n\tdouble teff, lum, dteff;\n\tint flags;\n};\n')
        f.write('inline const fixmember fixmembers[] = {\n')
        for name, (t, l, d, h) in rows:
            f.write('\t{"%s", %.0f, %.5g, %.0f, %d},\n' % (name, t, l, d, 1 if h else 0))
        f.write('};\n')


main()
