// start.js: over http(s), starts downloading and compiling the module at once, before the page is laid out; and keeps the page unseen until app.js has laid it out.
// A script of its own rather than inline, so that the page runs under a policy that allows no
// inline script. Not async: it runs before the parser goes on, and it is a few lines; load.js
// takes its promise, vevostart, from there. From file:// fetch() cannot reach the module.
var vevostart = /^https?:$/.test(location.protocol) && typeof WebAssembly === "object" && WebAssembly.compileStreaming ?
	WebAssembly.compileStreaming(fetch("vevo.wasm")).catch(function () { return null; }) : null;

// The picture's size and which controls go behind "More" are app.js's to decide, from the
// window and the words' widths: painted before, the page would jump under the reader's eyes.
// Until app.js lays it out, the page is neither laid out nor seen (the class "laying",
// style.css), and app.js takes the class away (vevolaying) just before its first layout. The
// title and the axes' words, below the status line, stay unseen ("waiting") until the module
// runs or cannot, as the status line then grows from "Loading…" to the state's line and moves
// them (vevowaiting). Should app.js never run, both end after WAIT ms, the page shown as it is;
// without scripts this never runs, and the page is seen at once.
var vevolaying, vevowaiting;
(function () {
	var WAIT = 3000, root = document.documentElement;
	root.classList.add("laying", "waiting");
	vevolaying = function () { root.classList.remove("laying"); };
	vevowaiting = function () { root.classList.remove("laying", "waiting"); };
	setTimeout(vevowaiting, WAIT);
})();
