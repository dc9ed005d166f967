// update.mjs: the notice that a new version of the site is ready, and the reload into it.
//
// The offline copy's worker of a new build (sw.js, which load.js registers) installs beside the
// one in charge and then waits until no page of the old build is open, so that no page mixes the
// files of two builds; without a word the old build would stay until every tab is closed. So a
// page that finds a new worker waiting says so. Its "Reload" asks that worker to take over and
// reloads once it has; every other open page of the old build then finds its worker replaced,
// and says so as well, its "Reload" a plain reload.
const sw = "serviceWorker" in navigator ? navigator.serviceWorker : null;
const box = document.getElementById("update");
let asked = false; // this page asked the new worker to take over

function show() {
	// A live region only while it is shown: the status line is the page's one otherwise.
	box.setAttribute("role", "status");
	box.hidden = false;
}

// A worker installed once another is in charge: a new version. (The first one, which makes the
// offline copy on a first visit, installs and takes over before sw.ready, unannounced.) It waits
// while this page is the old one's; a page that the old one never answered, a first visit still
// open, gets the new one at its next load all the same.
function watch(w) {
	if (!w)
		return;
	function check() {
		if (w.state === "installed")
			show();
	}
	w.addEventListener("statechange", check);
	check();
}

if (sw) {
	sw.ready.then(function (reg) {
		watch(reg.waiting);
		watch(reg.installing);
		reg.addEventListener("updatefound", function () { watch(reg.installing); });
	});
	sw.addEventListener("controllerchange", function () {
		if (asked)
			location.reload();
		else
			show();
	});
}

document.getElementById("update-reload").addEventListener("click", function () {
	asked = true;
	sw.getRegistration().then(function (reg) {
		if (reg && reg.waiting)
			reg.waiting.postMessage("activate");
		else
			location.reload();
	});
});

document.getElementById("update-later").addEventListener("click", function () {
	box.hidden = true;
	box.removeAttribute("role");
});
