// help.mjs: the help: the keys, the page's own keys, the picture's captions with their English,
// and what each stage means; the key help and the captions being the core's.
import * as core from "./core.mjs";
import { kept } from "./pagewords.mjs";
import { on } from "./state.mjs";
import { words } from "./words.mjs";

const help = document.getElementById("help");
const keyhelp = document.getElementById("keyhelp");
const captions = document.querySelector("#help tbody");
const glossary = document.getElementById("glossary");

// The desktop's lines in English, a language's own where its table has them; the ESC line is
// always the page's, since ESC here only leaves full screen.
function showkeys() {
	const w = words(), lines = w.keyhelp ? w.keyhelp.split("\n") : core.facts.keyhelp.filter(function (l) {
		return l.indexOf("[ESC]") !== 0;
	});
	keyhelp.textContent = lines.concat(w.esckey).join("\n");
}

// Each stage by the caption the picture gives it, in the page's language, and what it is.
function showstages() {
	const w = words(), list = [];
	for (let k = 0; k < core.facts.nstages; k++) {
		const dt = document.createElement("dt"), dd = document.createElement("dd");
		dt.append.apply(dt, kept(core.stagename(k, w.caption)));
		dd.textContent = w.glossary[k];
		list.push(dt, dd);
	}
	glossary.replaceChildren.apply(glossary, list);
}

// Every stage's caption in the picture's Japanese beside its English, after the rows of the
// other captions (index.html), which explain themselves in the page's words; and the stages. Made
// when the help is first opened, not with the first frame, which needs none of it.
let built = false;
function build() {
	for (let k = 0; k < core.facts.nstages; k++) {
		const tr = document.createElement("tr"), ja = document.createElement("td"), en = document.createElement("td");
		ja.lang = "ja";
		ja.append.apply(ja, kept(core.stagename(k, 0)));
		en.append.apply(en, kept(core.stagename(k, 1)));
		tr.append(ja, en);
		captions.appendChild(tr);
	}
	showstages();
	built = true;
}

on("start", function () {
	showkeys();
	if (help.open)
		build();
});
on("lang", function () {
	if (core.running())
		showkeys();
	if (built)
		showstages();
});

document.getElementById("help-open").addEventListener("click", function () {
	if (!built && core.running())
		build();
	help.showModal();
});
