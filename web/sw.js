// sw.js: the offline copy of the site: its files kept in a cache named by the build, served from there.
// stamp.js writes the build's version (a hash of the files) and the file list into the copy in
// the site; a new build therefore changes this file, which is how the browser finds out.
"use strict";

var version = "@VERSION@";
var files = ["@FILES@"];

// Named by the folder as well, so that two copies of the site under one origin keep apart.
var prefix = "vevo " + self.registration.scope + " ";
var name = prefix + version;

// All files at once or none: a worker whose install failed never answers, and its cache goes
// with the next build's. "no-cache" asks the server again for each file, so that the cache gets
// this build's files and not older ones from the browser's cache; unchanged files come back as a
// short "not modified".
self.addEventListener("install", function (e) {
	e.waitUntil(Promise.all([caches.open(name), pageaddress()]).then(function (r) {
		var c = r[0], page = r[1];
		var rest = files.filter(function (f) { return f !== "index.html"; });
		return fetch(new Request(page, { cache: "no-cache" })).then(function (res) {
			if (!res.ok)
				throw new Error(page + ": " + res.status);
			return c.addAll(rest.map(function (f) { return new Request(f, { cache: "no-cache" }); })).then(function () {
				return c.put("index.html", res);
			});
		});
	}));
});

// The address by which the browser already has index.html: that of a page of this copy that is
// open (the folder's, with its query, or index.html's), so that the copy's own asks only whether
// it changed, where asking for "index.html" by name would bring it all a second time; where no
// such page is open, index.html by name. A folder's address that is not this page never comes
// here: a page of this copy was opened by it.
function pageaddress() {
	var scope = self.registration.scope;
	return self.clients.matchAll({ type: "window", includeUncontrolled: true }).then(function (list) {
		for (var i = 0; i < list.length; i++) {
			var url = new URL(list[i].url);
			url.hash = "";
			var base = url.origin + url.pathname;
			if (base === scope || base === scope + "index.html")
				return url.href;
		}
		return "index.html";
	});
}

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
