// load.js: starts the viewer's module without ever holding up the page, and keeps the site for offline use.
// Defines vevoload: a promise of the running module (Emscripten's), rejected with an Error when
// no copy of it could be started, whose kind is "nowasm" where the browser has no WebAssembly and
// "failed" otherwise. vevo.js (Emscripten's loader) must have run before this file.
var vevoload = (function () {
"use strict";

var http = location.protocol === "http:" || location.protocol === "https:";

// The embedded copy: vevo-embed.js sets vevowasm to the module as base64. It is a script of its
// own so that only a page that needs it (opened from file://, or a server without vevo.wasm)
// downloads its 700 KB.
function embedded() {
	return new Promise(function (resolve, reject) {
		var s = document.createElement("script");
		s.src = "vevo-embed.js";
		s.onload = function () {
			var text = window.vevowasm, bytes;
			window.vevowasm = undefined; // the string is not needed once decoded
			if (typeof text !== "string")
				return reject(new Error("vevo-embed.js holds no module"));
			if (Uint8Array.fromBase64) {
				bytes = Uint8Array.fromBase64(text);
			} else {
				var b = atob(text);
				bytes = new Uint8Array(b.length);
				for (var i = 0; i < b.length; i++)
					bytes[i] = b.charCodeAt(i);
			}
			resolve(bytes);
		};
		s.onerror = function () { reject(new Error("vevo-embed.js could not be loaded")); };
		document.head.appendChild(s);
	});
}

// The module's own file over http(s), or null where it cannot be had: the page opened from
// file://, where fetch() is refused, or a server that lacks the file.
function download() {
	if (!http)
		return Promise.resolve(null);
	return fetch("vevo.wasm").then(function (r) {
		return r.ok ? r : null;
	}, function () {
		return null;
	});
}

// Compiled off the main thread in every case: while it downloads where the server sends the
// WebAssembly type, else from the whole download, else from the embedded copy.
function instantiate(info) {
	return download().then(function (r) {
		if (!r)
			return embedded().then(function (bytes) { return WebAssembly.instantiate(bytes, info); });
		var type = (r.headers.get("Content-Type") || "").split(";")[0].trim().toLowerCase();
		if (type === "application/wasm" && WebAssembly.instantiateStreaming)
			return WebAssembly.instantiateStreaming(r, info);
		return r.arrayBuffer().then(function (b) { return WebAssembly.instantiate(b, info); });
	});
}

function problem(kind, what) {
	var e = what instanceof Error ? what : new Error(String(what));
	e.kind = kind;
	return e;
}

var ready = new Promise(function (resolve, reject) {
	var fail = function (e) { reject(problem("failed", e)); };
	if (typeof WebAssembly !== "object")
		return reject(problem("nowasm", "this browser has no WebAssembly"));
	if (typeof vevo !== "function")
		return fail("vevo.js did not load");
	try {
		vevo({
			instantiateWasm: function (info, receive) {
				instantiate(info).then(function (r) { receive(r.instance, r.module); }, fail);
				return {}; // Emscripten's sign for "receive() comes later"
			},
			onAbort: fail,
		}).then(resolve, fail);
	} catch (e) {
		fail(e);
	}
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
