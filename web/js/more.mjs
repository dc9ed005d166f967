// more.mjs: "More": where the screen has no room for the controls a lesson needs less often
// (#more), layout.mjs hides them and this button shows them in a dialog of their own.
//
// The controls themselves move into the dialog and back, so that each keeps its listeners and
// its state (the pace chosen, a pressed zoom); a press of any button among them closes the
// dialog again, as its work is then on the page.
const app = document.getElementById("app");
const more = document.getElementById("more");
const home = more.parentNode, after = more.nextSibling;
const sheet = document.getElementById("more-sheet");
const button = document.getElementById("more-open");

button.addEventListener("click", function () {
	sheet.appendChild(more);
	sheet.showModal();
	button.setAttribute("aria-expanded", "true");
});

sheet.addEventListener("close", function () {
	home.insertBefore(more, after);
	button.setAttribute("aria-expanded", "false");
	// The button that did its work may now be hidden; the focus goes back to where it came from,
	// after the browser's own return of it (Firefox's goes where the focus was before "More").
	setTimeout(function () {
		if (!document.querySelector("dialog[open]") && app.classList.contains("compact"))
			button.focus();
	}, 0);
});

// Closed after the button's own work (its click listeners run first). The path the click took,
// not the target's ancestors: that work may have replaced the button's words the press was on
// (the language switch does).
more.addEventListener("click", function (e) {
	if (sheet.open && e.composedPath().some(function (n) { return n.tagName === "BUTTON"; }))
		sheet.close();
});

// No room any longer for the dialog's reason (the window grew): it closes.
export function roomy() {
	if (sheet.open)
		sheet.close();
}
