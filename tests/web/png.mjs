// png.mjs: PNG decoding for the browser tests: 8-bit greyscale, RGB, palette and RGBA images,
// not interlaced (what Chromium's screenshots and canvas downloads and modelframe write), to RGB.
import zlib from 'node:zlib';

// Returns { w, h, rgb } with rgb row 0 at the top, 3 bytes a pixel. Alpha is dropped: every
// image compared here is opaque, and a transparent pixel shows as its colour channels.
export function decode(buf) {
  if (buf.length < 8 || buf.readUInt32BE(0) !== 0x89504e47 || buf.readUInt32BE(4) !== 0x0d0a1a0a)
    throw new Error('not a PNG file');
  let w = 0, h = 0, depth = 0, type = 0, interlace = 0, palette = null;
  const idat = [];
  for (let at = 8; at + 8 <= buf.length;) {
    const len = buf.readUInt32BE(at), kind = buf.toString('latin1', at + 4, at + 8);
    const data = buf.subarray(at + 8, at + 8 + len);
    if (kind === 'IHDR') {
      w = data.readUInt32BE(0); h = data.readUInt32BE(4);
      depth = data[8]; type = data[9]; interlace = data[12];
    } else if (kind === 'PLTE') palette = data;
    else if (kind === 'IDAT') idat.push(data);
    else if (kind === 'IEND') break;
    at += 12 + len;
  }
  const chans = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 }[type];
  if (depth !== 8 || !chans || interlace || (type === 3 && !palette))
    throw new Error(`unsupported PNG: depth ${depth}, colour type ${type}, interlace ${interlace}`);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = w * chans;
  if (raw.length < h * (stride + 1)) throw new Error('PNG data too short');
  // One loop per filter type and per colour type: a test decodes some thousand screenshots, and
  // a branch per byte made decoding cost ten times the inflating.
  const px = new Uint8Array(h * stride);
  for (let y = 0; y < h; y++) {
    const f = raw[y * (stride + 1)], src = y * (stride + 1) + 1, row = y * stride, up = row - stride;
    if (f > 4) throw new Error(`bad PNG filter ${f}`);
    if (f === 0 || (f === 2 && y === 0)) px.set(raw.subarray(src, src + stride), row);
    else if (f === 1 || (f === 4 && y === 0)) {
      for (let i = 0; i < chans; i++) px[row + i] = raw[src + i];
      for (let i = chans; i < stride; i++) px[row + i] = raw[src + i] + px[row + i - chans];
    } else if (f === 2) {
      for (let i = 0; i < stride; i++) px[row + i] = raw[src + i] + px[up + i];
    } else if (f === 3) {
      for (let i = 0; i < chans; i++) px[row + i] = raw[src + i] + ((y ? px[up + i] : 0) >> 1);
      if (y) for (let i = chans; i < stride; i++) px[row + i] = raw[src + i] + ((px[row + i - chans] + px[up + i]) >> 1);
      else for (let i = chans; i < stride; i++) px[row + i] = raw[src + i] + (px[row + i - chans] >> 1);
    } else {
      // Paeth with a row above: left and upper-left are 0 for the first pixel.
      for (let i = 0; i < chans; i++) px[row + i] = raw[src + i] + px[up + i];
      for (let i = chans; i < stride; i++) {
        const a = px[row + i - chans], b = px[up + i], c = px[up + i - chans];
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        px[row + i] = raw[src + i] + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
      }
    }
  }
  const n = w * h, rgb = new Uint8Array(n * 3);
  if (type === 2) rgb.set(px);
  else if (type === 6) {
    for (let i = 0, s = 0, d = 0; i < n; i++, s += 4, d += 3) {
      rgb[d] = px[s]; rgb[d + 1] = px[s + 1]; rgb[d + 2] = px[s + 2];
    }
  } else if (type === 3) {
    for (let i = 0; i < n; i++) {
      const p = 3 * px[i];
      rgb[3 * i] = palette[p]; rgb[3 * i + 1] = palette[p + 1]; rgb[3 * i + 2] = palette[p + 2];
    }
  } else for (let i = 0; i < n; i++) rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = px[chans * i];
  return { w, h, rgb };
}

// Channel values that differ by more than tol, with the first few described.
export function differ(got, want, tol = 1) {
  if (got.w !== want.w || got.h !== want.h)
    return { bad: Infinity, text: `size ${got.w}x${got.h}, want ${want.w}x${want.h}` };
  let bad = 0;
  const where = [];
  for (let i = 0; i < want.rgb.length; i++)
    if (Math.abs(got.rgb[i] - want.rgb[i]) > tol && bad++ < 5) {
      const p = Math.floor(i / 3);
      where.push(`(${p % want.w},${Math.floor(p / want.w)}) channel ${i % 3}: got ${got.rgb[i]}, want ${want.rgb[i]}`);
    }
  return { bad, text: bad ? `${where.join('; ')}; ${bad} channel values differ` : '' };
}

// The image enlarged k times by pixel replication.
export function enlarge(im, k) {
  const w = im.w * k, h = im.h * k, rgb = new Uint8Array(w * h * 3);
  for (let y = 0; y < h; y++)
    for (let x = 0; x < w; x++) {
      const s = 3 * (Math.floor(y / k) * im.w + Math.floor(x / k)), d = 3 * (y * w + x);
      rgb[d] = im.rgb[s]; rgb[d + 1] = im.rgb[s + 1]; rgb[d + 2] = im.rgb[s + 2];
    }
  return { w, h, rgb };
}
