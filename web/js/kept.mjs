// kept.mjs: tracks kept side by side: "Keep this track", and the legend that lists each kept
// track by a swatch of its colour as the picture draws it, its mass, and a button that removes it.
import * as core from "./core.mjs";
import { page, on, news, note, redisplay } from "./state.mjs";
import { words, keptmass } from "./words.mjs";

const button = document.getElementById("keep");
const legend = document.getElementById("legend");
let shown = ""; // the tracks, their colours and the language that the legend shows

function hex(c) {
	return "#" + c.toString(16).padStart(6, "0");
}

// Rebuilt only when what it shows changed: the tracks, their colours (the colour map) or the
// language.
function showlegend() {
	// The key is built from the module's numbers alone: this runs after every frame.
	let key = page.lang;
	for (let k = 0, n = core.nkept(); k < n; k++)
		key += " " + core.keptmass(k) + ":" + core.keptcolour(k);
	if (key === shown)
		return;
	shown = key;
	const kept = core.kept(), w = words();
	legend.replaceChildren.apply(legend, kept.map(function (t, k) {
		const li = document.createElement("li"), sw = document.createElement("span"), name = document.createElement("span");
		const remove = document.createElement("button"), x = document.createElement("span"), mm = document.createElement("span");
		const m = keptmass(t.mass);
		sw.className = "kept-swatch";
		sw.setAttribute("aria-hidden", "true");
		sw.style.background = hex(t.colour);
		name.textContent = w.keptname(m);
		remove.type = "button";
		remove.dataset.kept = String(k);
		remove.setAttribute("aria-label", w.unkeepname(m));
		x.setAttribute("aria-hidden", "true");
		x.textContent = "×";
		// The mass on the button itself, for a short screen where the entry is its button alone.
		mm.className = "kept-m";
		mm.setAttribute("aria-hidden", "true");
		mm.textContent = m;
		remove.append(mm, x);
		li.append(sw, name, remove);
		return li;
	}));
	legend.hidden = kept.length === 0;
}
on("frame", showlegend);
on("lang", function () {
	if (core.running())
		showlegend();
});

button.addEventListener("click", function () {
	if (!core.running())
		return;
	if (core.keep(core.mass())) {
		redisplay();
		return;
	}
	const w = words();
	note(core.kept().length >= core.facts.maxkept ? w.keptfull : w.keptalready);
	news();
});

// One tap removes a track. The focus, which was on the button that went, goes to the button
// now in its place, or the one before it, or back to "Keep this track"; where that stands behind
// "More" (a closed dialog), to "More", which leads to it: focus on a hidden control is lost.
function visible(e) {
	return !!e && e.getClientRects().length > 0 && !e.closest("dialog:not([open])");
}
legend.addEventListener("click", function (e) {
	const b = e.target.closest("button[data-kept]");
	if (!b || !core.running())
		return;
	const k = Number(b.dataset.kept);
	if (!core.unkeep(k))
		return;
	showlegend();
	const left = legend.querySelectorAll("button[data-kept]");
	const next = left[Math.min(k, left.length - 1)] || button;
	(visible(next) ? next : document.getElementById("more-open")).focus();
	redisplay();
});
