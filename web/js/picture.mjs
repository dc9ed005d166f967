// picture.mjs: what the page does with the picture besides showing it: high contrast for a bright
// room or a projector, and Save picture.
import * as core from "./core.mjs";
import { page, on, redisplay } from "./state.mjs";

const canvas = document.getElementById("screen");
const button = document.getElementById("contrast");
// Not remembered: the address alone (?colors=contrast) opens the page in it.
let contrast = new URLSearchParams(location.search).get("colors") === "contrast";

function showcontrast() {
	button.setAttribute("aria-pressed", String(contrast));
}
showcontrast();

button.addEventListener("click", function () {
	contrast = !contrast;
	showcontrast();
	if (core.running()) {
		core.setcolors(contrast);
		redisplay();
	}
});

on("start", function () {
	core.setcolors(contrast);
});

// The frame as a PNG, named by its state.
document.getElementById("save").addEventListener("click", function () {
	if (page.frames === 0)
		return;
	const name = "vevo-m" + core.mass().toFixed(2) + "-s" + String(core.shown()).padStart(3, "0") + ".png";
	canvas.toBlob(function (blob) {
		const a = document.createElement("a");
		a.href = URL.createObjectURL(blob);
		a.download = name;
		a.click();
		setTimeout(function () { URL.revokeObjectURL(a.href); }, 1000);
	}, "image/png");
});
