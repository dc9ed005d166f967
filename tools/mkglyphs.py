#!/usr/bin/env python3
"""mkglyphs.py: builds core/data/glyphs.cpp, the viewer's 8x16 and 16x16 bitmap font as base64 slots,
from the Shinonome, JIS X 0213, efont and JIS X 0212 PCF fonts of Debian's X11 font packages.

    mkglyphs.py OUT.cpp        write the table
    mkglyphs.py --check FILE   regenerate in memory and compare byte for byte
                               (0 equal, 1 different, 77 a font file is missing)
"""

import base64
import gzip
import os
import struct
import sys
import unicodedata

FONTDIR = '/usr/share/fonts/X11/misc'

# File, description for the banner. Versions are those of the Debian packages the table was
# made from; they are fixed here so that the output does not depend on the machine.
ANK = ('shnm8x16r.pcf.gz', 'Shinonome Gothic 8x16 JIS X 0201 (xfonts-shinonome 1:0.9.11-7)')
LATIN = ('shnm8x16a.pcf.gz', 'Shinonome Gothic 8x16 ISO 8859-1 (xfonts-shinonome 1:0.9.11-7)')
KANJI = ('shnmk16.pcf.gz', 'Shinonome Gothic 16x16 JIS X 0208 (xfonts-shinonome 1:0.9.11-7)')
X0213 = ('jiskan16-2004-1.pcf.gz', 'jiskan16 JIS X 0213:2004 plane 1 (xfonts-jisx0213 0+20040511-8)')
EFONT = ('f16.pcf.gz', 'efont f16 ISO 10646 (xfonts-efont-unicode 0.4.2-12)')
X0212 = ('jksp16.pcf.gz', 'jksp16 JIS X 0212 (xfonts-intl-japanese 1.2.1-10.1)')
FONTS = (ANK, LATIN, KANJI, X0213, EFONT, X0212)

# IBM-extension kanji that none of the fonts draws: they show the geta mark, the
# typesetter's stand-in for a missing kanji (JIS X 0208 row 2 cell 14).
GETA = (0x22 << 8) | 0x2E

NSLOT = 8904


class Missing(Exception):
	pass


# ---- PCF reader ----

PCF_PROPERTIES = 1 << 0
PCF_ACCELERATORS = 1 << 1
PCF_METRICS = 1 << 2
PCF_BITMAPS = 1 << 3
PCF_BDF_ENCODINGS = 1 << 5
PCF_BDF_ACCELERATORS = 1 << 8

PCF_BYTE_MSB = 1 << 2
PCF_BIT_MSB = 1 << 3
PCF_COMPRESSED_METRICS = 0x100


class Pcf:
	"""The parts of a PCF font the table needs: font ascent, and each glyph's ink placed in
	its character cell, looked up by encoding (byte1 << 8 | byte2)."""

	def __init__(self, path):
		if not os.path.exists(path):
			raise Missing(path)
		self.data = gzip.open(path).read()
		if self.data[:4] != b'\x01fcp':
			raise ValueError(path + ': not a PCF font')
		ntab, = struct.unpack_from('<i', self.data, 4)
		self.tables = {}
		for i in range(ntab):
			typ, fmt, _size, off = struct.unpack_from('<iiii', self.data, 8 + 16 * i)
			self.tables[typ] = (fmt, off)
		self._properties()
		self._accelerators()
		self._metrics()
		self._bitmaps()
		self._encodings()

	# Every table repeats its format word first, in little-endian order; the rest of the
	# table is in the byte order that word names.
	def _table(self, typ):
		fmt, off = self.tables[typ]
		again, = struct.unpack_from('<i', self.data, off)
		if again != fmt:
			raise ValueError('PCF table %d: format mismatch' % typ)
		return fmt, off + 4, '>' if fmt & PCF_BYTE_MSB else '<'

	def _properties(self):
		_fmt, p, e = self._table(PCF_PROPERTIES)
		n, = struct.unpack_from(e + 'i', self.data, p)
		p += 4
		raw = [struct.unpack_from(e + 'ibi', self.data, p + 9 * i) for i in range(n)]
		p += 9 * n + (-n & 3)
		size, = struct.unpack_from(e + 'i', self.data, p)
		strings = self.data[p + 4:p + 4 + size]

		def text(o):
			return strings[o:strings.index(b'\0', o)].decode('latin-1')

		self.props = {text(name): text(v) if isstr else v for name, isstr, v in raw}

	def _accelerators(self):
		typ = PCF_BDF_ACCELERATORS if PCF_BDF_ACCELERATORS in self.tables else PCF_ACCELERATORS
		_fmt, p, e = self._table(typ)
		self.ascent, self.descent = struct.unpack_from(e + 'ii', self.data, p + 8)

	def _metrics(self):
		fmt, p, e = self._table(PCF_METRICS)
		if fmt & PCF_COMPRESSED_METRICS:
			n, = struct.unpack_from(e + 'h', self.data, p)
			self.metrics = [tuple(v - 0x80 for v in self.data[p + 2 + 5 * i:p + 7 + 5 * i])
					for i in range(n)]
		else:
			n, = struct.unpack_from(e + 'i', self.data, p)
			self.metrics = [struct.unpack_from(e + 'hhhhh', self.data, p + 4 + 12 * i)
					for i in range(n)]

	def _bitmaps(self):
		fmt, p, e = self._table(PCF_BITMAPS)
		n, = struct.unpack_from(e + 'i', self.data, p)
		offsets = struct.unpack_from(e + '%di' % n, self.data, p + 4)
		sizes = struct.unpack_from(e + '4i', self.data, p + 4 + 4 * n)
		base = p + 4 + 4 * n + 16
		bits = self.data[base:base + sizes[fmt & 3]]
		pad = 1 << (fmt & 3)
		unit = 1 << ((fmt >> 4) & 3)
		# Bring every glyph to left-to-right order: most significant bit first and bytes in
		# sequence. Bit order LSB reverses the bits of each byte; a byte order that differs
		# from the bit order swaps the bytes within each scan unit.
		if not fmt & PCF_BIT_MSB:
			bits = bytes(int('{:08b}'.format(b)[::-1], 2) for b in bits)
		if bool(fmt & PCF_BYTE_MSB) != bool(fmt & PCF_BIT_MSB) and unit > 1:
			bits = b''.join(bits[i:i + unit][::-1] for i in range(0, len(bits), unit))
		self.bits, self.offsets, self.pad = bits, offsets, pad

	def _encodings(self):
		_fmt, p, e = self._table(PCF_BDF_ENCODINGS)
		min2, max2, min1, max1, _default = struct.unpack_from(e + '5h', self.data, p)
		n2 = max2 - min2 + 1
		n = n2 * (max1 - min1 + 1)
		index = struct.unpack_from(e + '%dH' % n, self.data, p + 10)
		self.index = {}
		for i, g in enumerate(index):
			if g != 0xFFFF:
				self.index[(min1 + i // n2) << 8 | (min2 + i % n2)] = g

	def has(self, code):
		return code in self.index

	def cell(self, code, width):
		"""The glyph of code as rows of a width x 16 cell, each an int with bit width-1 the
		leftmost pixel; the baseline lies below row ascent - 1 of the font."""
		if self.ascent + self.descent != 16:
			raise ValueError('font is not 16 pixels high')
		lsb, rsb, _adv, asc, desc = self.metrics[self.index[code]]
		w = rsb - lsb
		stride = ((w + 7) // 8 + self.pad - 1) // self.pad * self.pad
		off = self.offsets[self.index[code]]
		rows = [0] * 16
		for j in range(asc + desc):
			line = self.bits[off + j * stride:off + (j + 1) * stride]
			v = int.from_bytes(line, 'big') >> (8 * stride - w)
			y = self.ascent - asc + j
			for i in range(w):
				if v >> (w - 1 - i) & 1:
					x = lsb + i
					if not (0 <= x < width and 0 <= y < 16):
						raise ValueError('glyph %04X has ink outside its cell' % code)
					rows[y] |= 1 << (width - 1 - x)
		return rows


# ---- slots ----

def sjis_of(row, cell):
	"""Shift_JIS lead and trail byte of JIS X 0208 row and cell (both from 1)."""
	lead = (row + 1) // 2 + (0x80 if row <= 62 else 0xC0)
	if row % 2:
		trail = cell + 0x3F + (cell >= 64)
	else:
		trail = cell + 0x9E
	return lead, trail


def pack(rows, width):
	return b''.join(r.to_bytes(width // 8, 'big') for r in rows)


def ank(rows):
	"""Fit a Shinonome 8x16 glyph to the viewer's half-width metrics: capitals on rows 2..13
	(Shinonome's are a row taller) and a blank column on the left."""
	rows = list(rows)
	if rows[0] or rows[1]:
		# Drop one row that repeats the row above it, so that strokes lose a pixel of
		# length but no detail; inked rows first, nearest the middle of the capitals.
		dup = [r for r in range(2, 14) if rows[r] == rows[r - 1]]
		dup.sort(key=lambda r: (rows[r] == 0, abs(2 * r - 15), r))
		if not dup:
			raise ValueError('cannot fit glyph')
		del rows[dup[0]]
		rows.insert(0, 0)
	# Glyphs that use the last column keep their place: moving them would cut them.
	if not any(r & 1 for r in rows):
		rows = [r >> 1 for r in rows]
	return rows


def build(fonts):
	"""Return the slots as (glyph bytes, code text, character) triples."""
	ank16, latin, kanji, x0213, efont, x0212 = fonts
	slots = []

	# Single-byte codes. JIS X 0201 has the yen sign at 0x5C and an overline at 0x7E; the
	# viewer shows a tilde at 0x7E, so that one comes from the ISO 8859-1 face of the same
	# family, as does the backslash that the 0xFF slot holds. Shinonome's 0x01..0x1F hold
	# the DEC terminal graphics, not the viewer's set; those slots are never drawn and
	# stay blank.
	for b in range(256):
		ch = ''
		rows = [0] * 16
		if 0x21 <= b <= 0x7D or 0xA1 <= b <= 0xDF:
			rows = ank(ank16.cell(b, 8))
			ch = '\u00a5' if b == 0x5C else bytes([b]).decode('cp932')
		elif b == 0x7E:
			rows = ank(latin.cell(0x7E, 8))
			ch = '~'
		elif b == 0xFF:
			rows = ank(latin.cell(0x5C, 8))
			ch = '\\'
		slots.append((pack(rows, 8), '%02X' % b, ch))

	# Unicode -> JIS X 0213 plane 1 and JIS X 0212 positions, for the fallback fonts.
	pos0213, pos0212 = {}, {}
	for r in range(1, 95):
		for c in range(1, 95):
			jis = (0x20 + r) << 8 | (0x20 + c)
			for pos, pre, codec in ((pos0213, b'', 'euc_jis_2004'), (pos0212, b'\x8f', 'euc_jp')):
				try:
					u = (pre + bytes([0xA0 + r, 0xA0 + c])).decode(codec)
				except UnicodeDecodeError:
					continue
				if len(u) == 1:
					pos.setdefault(u, jis)

	def glyph(ch):
		if ch in pos0213 and x0213.has(pos0213[ch]):
			return x0213.cell(pos0213[ch], 16)
		if efont.has(ord(ch)):
			return efont.cell(ord(ch), 16)
		if ch in pos0212 and x0212.has(pos0212[ch]):
			return x0212.cell(pos0212[ch], 16)
		# A compatibility ideograph that is canonically the same as a JIS X 0208 kanji.
		n = unicodedata.normalize('NFC', ch)
		try:
			e = n.encode('euc_jp')
		except UnicodeEncodeError:
			e = b''
		if n != ch and len(e) == 2:
			return kanji.cell(int.from_bytes(e, 'big') & 0x7F7F, 16)
		return None

	images = geta = 0
	for r in range(1, 93):
		for c in range(1, 95):
			lead, trail = sjis_of(r, c)
			code = '%02X%02X' % (lead, trail)
			try:
				ch = bytes([lead, trail]).decode('cp932')
			except UnicodeDecodeError:
				slots.append((bytes(32), code, ''))
				continue
			if (r, c) == (1, 1):
				slots.append((bytes(32), code, ch))
				continue
			try:
				bytes([0xA0 + r, 0xA0 + c]).decode('euc_jp')
				rows = kanji.cell((0x20 + r) << 8 | (0x20 + c), 16)
			except UnicodeDecodeError:
				rows = glyph(ch)
				if rows is None:
					rows = kanji.cell(GETA, 16)
					geta += 1
			if not any(rows):
				raise ValueError('blank glyph for %s U+%04X' % (code, ord(ch)))
			images += 1
			slots.append((pack(rows, 16), code, ch))

	assert len(slots) == NSLOT, len(slots)
	assert images == 7335, images
	assert geta == 13, geta
	return slots


def comment(code, ch):
	# A backslash ending a // comment would splice the next line into it.
	if ch == '\\':
		ch = 'backslash'
	elif ch == '\u3000':
		ch = 'ideographic space'
	return ('// %s %s' % (code, ch)).rstrip()


def render(fonts):
	slots = build(fonts)
	out = []
	out.append('// glyphs.cpp: the viewer\'s bitmap font, base64 text per slot: 8x16 glyphs in slots')
	out.append('// 0..255 (single-byte Shift_JIS codes), 16x16 glyphs in slots 256..8903 (JIS X 0208')
	out.append('// rows 1..92, slot 256 + 94 * (row - 1) + (cell - 1)); rows top first, bit 7 leftmost.')
	out.append('// Generated by tools/mkglyphs.py from these public-domain and BSD-licensed fonts:')
	for f in FONTS:
		out.append('//   %s: %s' % (f[0], f[1]))
	out.append('// Single bytes: JIS X 0201 (yen sign at 0x5C), a tilde at 0x7E, a backslash at 0xFF,')
	out.append('// each glyph with one doubled row dropped where it reaches the top two rows (capitals')
	out.append('// on rows 2..13) and moved one column right where its last column is blank; 0x01..0x1F')
	out.append('// blank. Double bytes: every CP932 code in rows 1..92 but the ideographic space: JIS X')
	out.append('// 0208 positions from shnmk16, the rest by Unicode character from jiskan16, efont, jksp16')
	out.append('// or a canonically equal JIS X 0208 kanji; 13 IBM kanji none of them has show the geta')
	out.append('// mark. Do not edit: run the script. Comments give the Shift_JIS code and character.')
	out.append('#include "internal.h"')
	out.append('')
	out.append('const char _bmpb64[8904][48] = {')
	for glyph, code, ch in slots:
		text = base64.b64encode(glyph).decode('ascii')
		out.append('\t"%s",\t%s' % (text, comment(code, ch)))
	out.append('};')
	return ('\n'.join(out) + '\n').encode('utf-8')


def main(argv):
	check = len(argv) == 3 and argv[1] == '--check'
	if not check and len(argv) != 2:
		sys.stderr.write(__doc__)
		return 2
	try:
		fonts = [Pcf(os.path.join(FONTDIR, f[0])) for f in FONTS]
	except Missing as e:
		sys.stderr.write('mkglyphs.py: font file %s is not installed; skipping\n' % e)
		return 77
	text = render(fonts)
	if check:
		with open(argv[2], 'rb') as f:
			old = f.read()
		if old != text:
			sys.stderr.write('mkglyphs.py: %s differs from what the fonts give; run '
					 'tools/mkglyphs.py %s\n' % (argv[2], argv[2]))
			return 1
		return 0
	with open(argv[1], 'wb') as f:
		f.write(text)
	return 0


if __name__ == '__main__':
	sys.exit(main(sys.argv))
