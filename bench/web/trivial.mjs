// trivial.mjs: the baseline page of the browser benchmarks: the least a page must do to show a
// frame after a key, or to play (Space) at a pace (#pace) to a last step (#last=N in the address,
// default 189), with the same marks, measures and data attributes as the viewer's page, and one
// line of text, which Lighthouse needs as the page's largest paint (a canvas is none).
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
<select id="pace" hidden><option>slow</option><option selected>normal</option><option>fast</option></select>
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
  performance.measure("vevo-draw", "frame-start");
}
requestAnimationFrame(draw);
// Play as the viewer does: the steps due since play began, checked once per animation frame,
// one frame drawn when any are.
var PACES = { slow: 5, normal: 19, fast: 60 }, last = Number((/last=(\\d+)/.exec(location.hash) || [])[1] || 189);
var pace = document.getElementById("pace"), playing = false, since = null, done = 0;
document.body.dataset.playing = "0";
function tick(t) {
  if (since === null) since = t;
  var due = Math.min(last, Math.floor((t - since) * PACES[pace.value] / 1000)) - done;
  if (due > 0) { done += due; draw(); }
  if (done < last) requestAnimationFrame(tick);
  else { playing = false; document.body.dataset.playing = "0"; }
}
document.addEventListener("keydown", function (e) {
  e.preventDefault();
  if (e.key === " ") {
    if (!playing) { playing = true; since = null; done = 0; document.body.dataset.playing = "1"; requestAnimationFrame(tick); }
  } else if (!pending) { pending = true; requestAnimationFrame(function () { pending = false; draw(); }); }
});
</script></body></html>
`);
  return dir;
}
