// lang.mjs: the choice of language: the one the page opens in, and the switch, which names the
// next language in its own words and is remembered.
import { JAWORD, JAWIDTH, JAPATH } from "./langname.mjs";
import { page, on, setlang } from "./state.mjs";
import { words, LANGS } from "./words.mjs";

const button = document.getElementById("lang");

// The address (its state, then its query) wins, then the reader's last choice, then the
// browser's order of languages; English where none of them names one the page has.
export function firstlang(linklang) {
	let q = linklang || new URLSearchParams(location.search).get("lang");
	if (LANGS.indexOf(q) >= 0)
		return q;
	try {
		q = localStorage.getItem("vevo-lang");
		if (LANGS.indexOf(q) >= 0)
			return q;
	} catch (e) {
		// storage refused (a locked-down browser): the other rules decide
	}
	const list = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ""];
	for (let i = 0; i < list.length; i++) {
		const l = String(list[i]).toLowerCase().split("-")[0];
		if (LANGS.indexOf(l) >= 0)
			return l;
	}
	return "en";
}

function next() {
	return LANGS[(LANGS.indexOf(page.lang) + 1) % LANGS.length];
}

// The switch names the next language in its own words and in Latin letters, legible even
// where no font for its script is installed. 日本語 is drawn in the program's own glyphs: as
// text, on a page in English, it alone made the browser load a Japanese font before the first
// frame (langname.mjs). Its title is its name, and its text.
const NS = "http://www.w3.org/2000/svg";
function jaword() {
	const svg = document.createElementNS(NS, "svg"), title = document.createElementNS(NS, "title");
	const path = document.createElementNS(NS, "path");
	svg.setAttribute("viewBox", "0 0 " + JAWIDTH + " 16");
	svg.setAttribute("class", "langname");
	svg.setAttribute("role", "img");
	title.textContent = JAWORD;
	path.setAttribute("d", JAPATH);
	svg.append(title, path);
	return svg;
}
on("lang", function () {
	const l = next(), other = document.createElement("span");
	other.lang = l;
	if (words(l).name === JAWORD)
		other.appendChild(jaword());
	else
		other.textContent = words(l).name;
	button.replaceChildren(other, " / " + words(l).code);
});

button.addEventListener("click", function () {
	const l = next();
	try {
		localStorage.setItem("vevo-lang", l);
	} catch (e) {
		// not remembered, but switched
	}
	// An address that names the language would undo the choice on reload: it follows.
	const url = new URL(location.href);
	if (url.searchParams.has("lang")) {
		url.searchParams.set("lang", l);
		history.replaceState(history.state, "", url.href);
	}
	setlang(l);
});
