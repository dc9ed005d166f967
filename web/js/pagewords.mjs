// pagewords.mjs: the page's own text in the chosen language: English read from index.html into
// words.mjs's table when the page loads, every marked element rewritten when the language changes,
// and a text's parenthesised parts kept on one line.
//
// main.mjs imports this first, so that its "lang" hook runs before any other module's: they then
// find the elements they write into already in the new language.
import { on, page } from "./state.mjs";
import { words, english } from "./words.mjs";

const canvas = document.getElementById("screen"), small = document.getElementById("small");
const texts = document.querySelectorAll("[data-t]");
const names = document.querySelectorAll("[data-a]"); // names that only a screen reader hears
english.title = document.title;
english.canvas = canvas.getAttribute("aria-label");
texts.forEach(function (e) {
	if (!(e.dataset.t in english))
		english[e.dataset.t] = e.textContent;
});
names.forEach(function (e) {
	english[e.dataset.a] = e.getAttribute("aria-label");
});

// A text as nodes, each part in parentheses such as "(H->He)" or 「（0〜189）」 kept on one line:
// broken after its hyphen or its dash it reads badly.
export function kept(t) {
	return t.split(/(\([^)]*\)|（[^）]*）)/).map(function (part, i) {
		if (i % 2 === 0)
			return part;
		const keep = document.createElement("span");
		keep.className = "keep";
		keep.textContent = part;
		return keep;
	});
}

on("lang", function () {
	const w = words();
	document.documentElement.lang = page.lang;
	document.title = w.title;
	canvas.setAttribute("aria-label", w.canvas);
	small.setAttribute("aria-label", w.canvas);
	texts.forEach(function (e) {
		if (e.dataset.t)
			e.textContent = w[e.dataset.t];
	});
	names.forEach(function (e) {
		e.setAttribute("aria-label", w[e.dataset.a]);
	});
});
