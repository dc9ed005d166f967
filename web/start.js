// start.js: over http(s), starts downloading and compiling the module at once, before the page is laid out.
// A script of its own rather than inline, so that the page runs under a policy that allows no
// inline script. Not async: it runs before the parser goes on, and it is a few lines; load.js
// takes its promise, vevostart, from there. From file:// fetch() cannot reach the module.
var vevostart = /^https?:$/.test(location.protocol) && typeof WebAssembly === "object" && WebAssembly.compileStreaming ?
	WebAssembly.compileStreaming(fetch("vevo.wasm")).catch(function () { return null; }) : null;
