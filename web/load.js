// load.js: starts the viewer's module without ever holding up the page, and keeps the site for offline use.
// Defines vevoload: a promise of the running module (Emscripten's), rejected with an Error whose
// kind is "nowasm" where the browser has no WebAssembly and "failed" when no copy of the module
// could be started. Loaded async; vevo.js (Emscripten's loader) may come before or after it.
var vevoload = (function () {
"use strict";

var http = location.protocol === "http:" || location.protocol === "https:";
var wasm = typeof WebAssembly === "object";

function problem(kind, what) {
	var e = what instanceof Error ? what : new Error(String(what));
	e.kind = kind;
	return e;
}

// The module's own file over http(s), compiled by the browser on its own threads while it
// downloads: index.html starts that (vevostart) before the page is laid out. Where it failed
// (a server that sends another type than application/wasm, or none) the file once more, compiled
// once it is all there; null where it cannot be had: from file://, where fetch() is refused, or
// from a server without it.
function download() {
	return fetch("vevo.wasm").then(function (r) {
		return r.ok ? r.arrayBuffer().then(function (b) { return WebAssembly.compile(b); }) : null;
	});
}
var started = typeof vevostart === "object" && vevostart ? vevostart : Promise.resolve(null);
var compiled = !http || !wasm ? Promise.resolve(null) : started.then(function (mod) {
	return mod || download();
}).catch(function () {
	return null;
});

function script(src) {
	return new Promise(function (resolve, reject) {
		var s = document.createElement("script");
		s.src = src;
		s.onload = resolve;
		s.onerror = function () { reject(new Error(src + " could not be loaded")); };
		document.head.appendChild(s);
	});
}

// The embedded copy: vevo-embed.js sets vevowasm to the module as base64. It is a script of its
// own so that only a page that needs it (opened from file://, or from a server without
// vevo.wasm) downloads its 700 KB; compiled off the main thread as well.
function embedded() {
	return script("vevo-embed.js").then(function () {
		var text = window.vevowasm, bytes;
		window.vevowasm = undefined; // the string is not needed once decoded
		if (typeof text !== "string")
			throw new Error("vevo-embed.js holds no module");
		if (Uint8Array.fromBase64) {
			bytes = Uint8Array.fromBase64(text);
		} else {
			var b = atob(text);
			bytes = new Uint8Array(b.length);
			for (var i = 0; i < b.length; i++)
				bytes[i] = b.charCodeAt(i);
		}
		return WebAssembly.compile(bytes);
	});
}

// Emscripten's loader, from the script element that index.html gives it.
function loader() {
	if (typeof vevo === "function")
		return Promise.resolve();
	var s = document.getElementById("vevo-js");
	if (!s)
		return Promise.reject(new Error("index.html has no vevo.js"));
	return new Promise(function (resolve, reject) {
		s.addEventListener("load", resolve);
		s.addEventListener("error", function () { reject(new Error("vevo.js could not be loaded")); });
	});
}

var ready = !wasm ? Promise.reject(problem("nowasm", "this browser has no WebAssembly")) : loader().then(function () {
	return new Promise(function (resolve, reject) {
		vevo({
			instantiateWasm: function (info, receive) {
				compiled.then(function (mod) {
					return mod || embedded();
				}).then(function (mod) {
					return WebAssembly.instantiate(mod, info).then(function (inst) { receive(inst, mod); });
				}).catch(reject);
				return {}; // Emscripten's sign for "receive() comes later"
			},
			onAbort: reject,
		}).then(function (module) {
			// Handed over at once: a task of its own for the first frame made it come 40 ms
			// later, for no shorter longest task (docs/performance.md).
			resolve(module);
		}, reject);
	});
}).catch(function (e) {
	throw problem("failed", e);
});

// The app's manifest, over http(s) alone: from file:// Chromium refuses to read it (an error in
// the console) and nothing there can be installed anyway.
if (http) {
	var link = document.createElement("link");
	link.rel = "manifest";
	link.href = "manifest.webmanifest";
	document.head.appendChild(link);
}

// The offline copy: a service worker (sw.js) that keeps the site's files. Registered only once
// the page has loaded and the module runs, so that its downloads of the same files come after
// the page's own and can be answered from the browser's cache.
if (http && "serviceWorker" in navigator) {
	var loaded = new Promise(function (resolve) {
		if (document.readyState === "complete")
			resolve();
		else
			window.addEventListener("load", resolve);
	});
	Promise.all([ready, loaded]).then(function () {
		return navigator.serviceWorker.register("sw.js");
	}).catch(function () {
		// No offline copy (a private window, a browser that refuses it): the page works as it is.
	});
}

return ready;
})();
