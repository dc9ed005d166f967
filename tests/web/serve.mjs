// serve.mjs: a small static file server on 127.0.0.1 and a free port, for the browser tests and
// the benchmark: serves one directory, nothing outside it, and remembers requests it could not
// serve. It sends the site's security policy as a header with every file, as a server set up
// for the site would: the policy of the index.html in the file's folder or the nearest above it
// (its Content-Security-Policy meta element), so that a site in a folder of the root has its own.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.wasm': 'application/wasm', '.png': 'image/png', '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon', '.json': 'application/json', '.txt': 'text/plain; charset=utf-8',
  '.webmanifest': 'application/manifest+json',
};

// The policy of the site a file belongs to, or null where no index.html above it has one.
const meta = /<meta http-equiv="Content-Security-Policy" content="([^"]*)">/;
function policy(root, file) {
  for (let dir = path.dirname(file); dir === root || dir.startsWith(root + path.sep); dir = path.dirname(dir)) {
    const index = path.join(dir, 'index.html');
    if (fs.existsSync(index)) return meta.exec(fs.readFileSync(index, 'utf8'))?.[1] ?? null;
  }
  return null;
}

// Resolves to { url, misses, close }: url ends with '/', misses lists the paths answered 404.
// csp: false sends no policy header (the page's own meta element still applies).
export function serve(root, { csp = true } = {}) {
  root = path.resolve(root);
  const misses = [];
  const server = http.createServer((req, res) => {
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    } catch {
      rel = null;
    }
    let file = rel === null ? null : path.join(root, path.normalize(rel));
    if (file && file !== root && !file.startsWith(root + path.sep)) file = null;
    if (file && fs.existsSync(file) && fs.statSync(file).isDirectory()) file = path.join(file, 'index.html');
    if (!file || !fs.existsSync(file) || !fs.statSync(file).isFile() || req.method !== 'GET' && req.method !== 'HEAD') {
      misses.push(req.url);
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('not found\n');
      return;
    }
    const body = fs.readFileSync(file);
    // No caching: every page load fetches the site as a first visit does.
    const head = {
      'Content-Type': types[path.extname(file).toLowerCase()] || 'application/octet-stream',
      'Content-Length': body.length, 'Cache-Control': 'no-store',
    };
    const p = csp && policy(root, file);
    if (p) head['Content-Security-Policy'] = p;
    res.writeHead(200, head);
    res.end(req.method === 'HEAD' ? undefined : body);
  });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => resolve({
      url: `http://127.0.0.1:${server.address().port}/`,
      misses,
      close: () => new Promise((r) => { server.closeAllConnections?.(); server.close(r); }),
    }));
  });
}
