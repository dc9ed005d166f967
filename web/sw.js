// sw.js: the offline copy of the site: its files kept in a cache named by the build, served from there.
// stamp.js writes the build's version (a hash of the files) and the file list into the copy in
// the site; a new build therefore changes this file, which is how the browser finds out.
"use strict";

var version = "@VERSION@";
var files = ["@FILES@"];

// Named by the folder as well, so that two copies of the site under one origin keep apart.
var prefix = "vevo " + self.registration.scope + " ";
var name = prefix + version;

// All files at once or none: a half-filled cache never becomes the one that answers.
// "no-cache" asks the server again for each file, so that the cache gets this build's files and
// not older ones from the browser's cache; unchanged files come back as a short "not modified".
self.addEventListener("install", function (e) {
	e.waitUntil(caches.open(name).then(function (c) {
		return c.addAll(files.map(function (f) { return new Request(f, { cache: "no-cache" }); }));
	}));
});

// The old builds' caches go once this one is in charge. The new build waits until no page of
// the old one is open (the browser's default), so that a page never mixes the files of two
// builds, or until a page asks for it (below).
self.addEventListener("activate", function (e) {
	e.waitUntil(caches.keys().then(function (keys) {
		return Promise.all(keys.filter(function (k) {
			return k.indexOf(prefix) === 0 && k !== name;
		}).map(function (k) { return caches.delete(k); }));
	}));
});

// A page's "Reload" on its notice that a new version is ready: this build takes over at once, and
// that page reloads into it (update.mjs); the other pages of the old build show the notice.
self.addEventListener("message", function (e) {
	if (e.data === "activate")
		self.skipWaiting();
});

// From the cache first, so that the page opens the same with the network off; what the cache
// lacks (the embedded copy of the module, which no page over http needs) from the network.
// A page's address may carry a query (?lang=en) or name the folder alone: both are index.html.
self.addEventListener("fetch", function (e) {
	var req = e.request;
	if (req.method !== "GET")
		return;
	var nav = req.mode === "navigate";
	var key = req;
	if (nav) {
		var url = new URL(req.url);
		if (url.pathname.slice(-1) === "/")
			url.pathname += "index.html";
		url.search = "";
		key = url.href;
	}
	// A real cluster's members (clusters/) are not part of a first visit: each file is kept once
	// the page has fetched it whole, so that a cluster chosen once opens offline too. The page
	// checks each against its checksum before it draws a star of it.
	var later = new URL(req.url).pathname.indexOf("/clusters/") >= 0 && new URL(req.url).origin === location.origin;
	e.respondWith(caches.open(name).then(function (c) {
		return c.match(key).then(function (hit) {
			if (hit)
				return hit;
			return fetch(req).then(function (res) {
				if (later && res.ok)
					c.put(req, res.clone());
				return res;
			});
		});
	}));
});
