// help.mjs: the help: the keys, the page's own keys, and the picture's captions with their
// English, the key help and the captions being the core's.
import * as core from "./core.mjs";
import { on } from "./state.mjs";
import { words, kept } from "./words.mjs";

const help = document.getElementById("help");
const keyhelp = document.getElementById("keyhelp");
const captions = document.querySelector("#help tbody");

// The desktop's lines in English, a language's own where its table has them.
function showkeys() {
	keyhelp.textContent = words().keyhelp || core.facts.keyhelp.join("\n");
}

// Every stage's caption in the picture's Japanese beside its English, after the rows of the
// other captions (index.html), which explain themselves in the page's words.
on("start", function () {
	for (let k = 0; k < core.facts.nstages; k++) {
		const tr = document.createElement("tr"), ja = document.createElement("td"), en = document.createElement("td");
		ja.lang = "ja";
		ja.append.apply(ja, kept(core.stagename(k, 0)));
		en.append.apply(en, kept(core.stagename(k, 1)));
		tr.append(ja, en);
		captions.appendChild(tr);
	}
	showkeys();
});
on("lang", showkeys);

document.getElementById("help-open").addEventListener("click", function () {
	help.showModal();
});
