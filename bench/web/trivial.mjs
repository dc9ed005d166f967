// trivial.mjs: the baseline page of the browser benchmarks: the least a page must do to show a
// frame after a key, with the same marks, measures and data attributes as the viewer's page, and
// one line of text, which Lighthouse needs as the page's largest paint (a canvas is none).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

// Writes it into a new temporary folder and returns the folder (the caller removes it).
export function trivialPage() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vevo-trivial-'));
  fs.writeFileSync(path.join(dir, 'index.html'), `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>trivial</title><link rel="icon" href="data:,"></head>
<body style="margin:0;background:#000"><p style="margin:0;color:#fff">trivial page</p>
<canvas id="screen" width="800" height="600"></canvas>
<script>
var ctx = document.getElementById("screen").getContext("2d"), image = new ImageData(800, 600);
var frames = 0, pending = false;
new Uint32Array(image.data.buffer).fill(0xff000000);
function draw() {
  performance.mark("frame-start");
  image.data[4 * (frames % 480000)] = 255;
  ctx.putImageData(image, 0, 0);
  performance.measure("vevo-frame", "frame-start");
  if (++frames === 1) performance.mark("vevo-first-frame");
  document.body.dataset.frames = String(frames);
}
requestAnimationFrame(draw);
document.addEventListener("keydown", function (e) {
  e.preventDefault();
  if (!pending) { pending = true; requestAnimationFrame(function () { pending = false; draw(); }); }
});
</script></body></html>
`);
  return dir;
}
