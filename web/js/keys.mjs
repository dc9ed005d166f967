// keys.mjs: the keys, and the buttons that do what keys do: held down, a button repeats as a
// held key does.
//
// ESC, q and Q quit the desktop program; a page cannot close its tab, so they do nothing (ESC
// still leaves full screen and closes a dialog, as the browser makes it). The page's own keys
// are jumps (moves.mjs); Space plays and pauses unless a focused button or link takes it as its
// own click. A slider or the pace keeps its keys only when reached with the keyboard. Any other key stops play, so that whoever takes over is never chased by it; only
// the pace is chosen while it plays.
import * as core from "./core.mjs";
import { JUMPS, jump, act } from "./moves.mjs";
import { toggleplay, pacing } from "./play.mjs";
import { page, on, keydown, keyup, keysup, grab, letgo, pause } from "./state.mjs";

const modifier = { Shift: 1, Control: 1, Alt: 1, Meta: 1, AltGraph: 1, CapsLock: 1 };

// A slider or the pace reached with the keyboard (Tab) keeps its own keys, as any focused control
// does: its reader moves it with them. One that a click or a tap focused leaves every key to the
// star: the pointer set it, and the next arrow key means the star, not the control the pointer
// happened to leave focused (a student clicks the mass slider, then presses Right to step on).
let pointed = null; // the slider or select that a pointer focused, while the focus stays on it
function pointable(e) {
	return e && ((e.tagName === "INPUT" && e.type === "range") || e.tagName === "SELECT") ? e : null;
}
document.addEventListener("pointerdown", function (e) {
	const t = e.target, label = t.closest && t.closest("label");
	pointed = pointable(label ? label.control : t);
}, true);
document.addEventListener("focusin", function (e) {
	if (e.target !== pointed)
		pointed = null;
});

// The focused control takes this key itself.
function ownkeys(e) {
	return /^(INPUT|SELECT|TEXTAREA)$/.test(e.tagName) && e !== pointed;
}

document.addEventListener("keydown", function (e) {
	if (!modifier[e.key]) {
		keydown(e.code || e.key);
		if (e.key !== " " && !(pacing(e.target) && ownkeys(e.target)))
			pause();
	}
	if (e.ctrlKey || e.altKey || e.metaKey || document.querySelector("dialog[open]") || ownkeys(e.target))
		return;
	const k = e.key.length === 1 ? e.key.toLowerCase() : e.key;
	if (k === " ") {
		if (/^(BUTTON|A|SUMMARY)$/.test(e.target.tagName))
			return;
		e.preventDefault();
		if (!e.repeat)
			toggleplay();
	} else if (k in core.ARROWS) {
		e.preventDefault(); // no scrolling, and no slider or pace moved
		act(k);
	} else if (k === "0" || k === "1") {
		act(k);
	} else if (k in JUMPS) {
		e.preventDefault();
		jump(k);
	}
});
document.addEventListener("keyup", function (e) {
	keyup(e.code || e.key);
});
window.addEventListener("blur", keysup);

// Holding a button repeats like a held key: a pause, then a steady rate. Only the button that
// started a repeat stops it: pressing another one blurs the last, which must not end the new one.
let hold = null; // the repeat's timer
function stophold(b) {
	clearTimeout(hold);
	clearInterval(hold);
	hold = null;
	letgo(b);
}
document.querySelectorAll("button[data-key]").forEach(function (b) {
	const key = b.dataset.key;
	b.addEventListener("pointerdown", function (e) {
		if (e.button !== 0)
			return;
		pause();
		if (hold !== null) {
			clearTimeout(hold);
			clearInterval(hold);
		}
		grab(b);
		act(key);
		hold = setTimeout(function () {
			hold = setInterval(function () { act(key); }, 50);
		}, 500);
	});
	["pointerup", "pointerleave", "pointercancel", "blur"].forEach(function (t) {
		b.addEventListener(t, function () {
			if (page.holder === b)
				stophold(b);
		});
	});
	// Enter or Space on a focused button: a click with no pointer behind it.
	b.addEventListener("click", function (e) {
		if (e.detail === 0)
			act(key);
	});
	b.addEventListener("contextmenu", function (e) { e.preventDefault(); });
});

document.querySelectorAll("button[data-jump]").forEach(function (b) {
	b.addEventListener("click", function () {
		jump(b.dataset.jump);
	});
});

// The star's buttons say which symbol the frame shows.
const openbutton = document.getElementById("style-open"), filledbutton = document.getElementById("style-filled");
let shownstyle = -1;
on("frame", function () {
	const style = core.style();
	if (style !== shownstyle) {
		shownstyle = style;
		openbutton.setAttribute("aria-pressed", String(style === 0));
		filledbutton.setAttribute("aria-pressed", String(style === 1));
	}
});
