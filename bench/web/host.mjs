// host.mjs: a static web server for the loading benchmarks as a web host would run it (gzip, ETag, 304), counting the bytes it sends.
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';

// Gzip (-9) for everything but PNG, an ETag and "Cache-Control: no-cache": the browser asks again
// each time and gets a short "304 Not Modified" for what it has, the strictest a host is set up.
// Each file is compressed once, before the first request, as a host that keeps .gz files beside
// them would, so that the compressing never delays an answer.
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};
const tag = (body) => '"' + crypto.createHash('sha256').update(body).digest('hex').slice(0, 20) + '"';

export function host(dir) {
  dir = path.resolve(dir);
  const sockets = new Set(), log = [], gz = new Map();
  for (const f of fs.readdirSync(dir, { recursive: true }).map((f) => path.join(dir, String(f)))) {
    if (!fs.statSync(f).isFile()) continue;
    const body = fs.readFileSync(f);
    gz.set(tag(body), zlib.gzipSync(body, { level: 9 }));
  }
  const server = http.createServer((req, res) => {
    let file = path.join(dir, path.normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)));
    if (file.endsWith(path.sep)) file = path.join(file, 'index.html');
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      log.push(`404 ${req.url}`);
      res.writeHead(404).end();
      return;
    }
    let body = fs.readFileSync(file);
    const type = types[path.extname(file)] || 'application/octet-stream';
    const etag = tag(body);
    const head = { 'Content-Type': type, ETag: etag, 'Cache-Control': 'no-cache' };
    if (req.headers['if-none-match'] === etag) {
      log.push(`304 ${req.url}`);
      res.writeHead(304, head).end();
      return;
    }
    if (type !== 'image/png' && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      if (!gz.has(etag)) gz.set(etag, zlib.gzipSync(body, { level: 9 }));
      body = gz.get(etag);
      head['Content-Encoding'] = 'gzip';
    }
    head['Content-Length'] = body.length;
    log.push(`200 ${req.url} ${body.length}`);
    res.writeHead(200, head).end(body);
  });
  server.on('connection', (s) => sockets.add(s));
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`,
    sent: () => [...sockets].reduce((n, s) => n + s.bytesWritten, 0),
    log,
    close: () => new Promise((r) => { server.closeAllConnections(); server.close(r); }),
  })));
}

