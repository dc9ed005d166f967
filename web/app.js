// app.js: the page's side of the browser edition: keys and buttons into the core's key actions,
// one frame per animation frame put on the canvas, the picture fitted to the screen, the page's
// words in Japanese or English, high contrast, saving, and the status line.
// Everything inside one function: a global named "status" would be the window's own.
(function () {
"use strict";

var KEYS = { ArrowLeft: 100, ArrowUp: 101, ArrowRight: 102, ArrowDown: 103 }; // the core's codes

var app = document.getElementById("app");
var view = document.getElementById("view");
var canvas = document.getElementById("screen");
var ctx = canvas.getContext("2d");
var small = document.getElementById("small"); // the reduced copy, when in use
var sctx = small.getContext("2d");
var reduced = false;
var status = document.getElementById("status");
var m = null;        // the module, once it runs
var image = null;    // ImageData over the module's pixel buffer: no copy per frame
var frames = 0;
var pending = false; // a frame is requested; keys until then coalesce into it
var zoom = "fit";    // "fit", 1, 2 or 3
var contrast = false;
var lang = "en";
// The picture's size is the core's; until the module runs, the canvas's own attributes (which
// the tests hold to the module's) stand in for it.
var W = canvas.width, H = canvas.height;
var decoder = new TextDecoder();

// ---- the page's words ----

// The English words are the page's own text, read once from it; the Japanese ones are here.
var JA = {
	title: "vevo: HR 図で見る恒星の進化",
	subtitle: "HR 図で見る恒星の進化",
	canvas: "ヘルツシュプルング・ラッセル図（HR 図）：表面温度に対する光度の図に、選んだ質量の星の進化の道すじと、" +
		"今の段階の星を描いたもの。数値は状態の行にあります",
	mass: "質量", down: "軽く", up: "重く",
	evolution: "進化", back: "戻る", on: "進む",
	star: "星の形", open: "白丸", filled: "黒丸",
	zoom: "拡大", fit: "画面に合わせる",
	full: "全画面表示", contrast: "高コントラスト", save: "画像を保存",
	help: "キー操作と表示の説明", close: "閉じる", loading: "読み込み中…",
	keyhelp: "[0/1]         白丸／黒丸\n[↑/↓]         質量を変える\n[←/→]         進化させる\n[ESC]  ウィンドウを閉じる",
	helpnote: "ボタンはこれらのキーと同じ働きをし、押し続けると繰り返します。ブラウザーでは ESC は全画面表示を" +
		"終えるだけで、ほかには何もしません（終えるときはタブを閉じてください）。「高コントラスト」は図の線と" +
		"文字、進化の道すじを明るい色で描き、明るい教室やプロジェクターでも見やすくします。" +
		"「画像を保存」は今の図を PNG ファイルにします。",
	thcaption: "図の表示", thenglish: "英語"
};
var EN = {
	title: document.title,
	canvas: canvas.getAttribute("aria-label")
};
var texts = document.querySelectorAll("[data-t]");
texts.forEach(function (e) {
	if (!(e.dataset.t in EN))
		EN[e.dataset.t] = e.textContent;
});

// The address wins, then the reader's last choice, then the browser's order of languages.
function firstlang() {
	var q = new URLSearchParams(location.search).get("lang");
	if (q === "ja" || q === "en")
		return q;
	try {
		q = localStorage.getItem("vevo-lang");
		if (q === "ja" || q === "en")
			return q;
	} catch (e) {
		// storage refused (a locked-down browser): the other rules decide
	}
	var list = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ""];
	for (var i = 0; i < list.length; i++) {
		var l = String(list[i]).toLowerCase();
		if (l === "ja" || l.indexOf("ja-") === 0)
			return "ja";
		if (l === "en" || l.indexOf("en-") === 0)
			return "en";
	}
	return "en";
}

var langbutton = document.getElementById("lang");
function applylang() {
	var words = lang === "ja" ? JA : EN;
	document.documentElement.lang = lang;
	document.title = words.title;
	canvas.setAttribute("aria-label", words.canvas);
	small.setAttribute("aria-label", words.canvas);
	texts.forEach(function (e) {
		if (e.dataset.t)
			e.textContent = words[e.dataset.t];
	});
	// The switch names the other language in its own words and in Latin letters, legible
	// even where no Japanese font is installed.
	var other = document.createElement("span");
	other.lang = lang === "ja" ? "en" : "ja";
	other.textContent = lang === "ja" ? "English" : "日本語";
	langbutton.replaceChildren(other, lang === "ja" ? " / EN" : " / JA");
	// The frame that follows puts the status line in the new language.
	if (m) {
		m._vevo_setlang(lang === "ja" ? 0 : 1);
		redisplay();
	}
}

langbutton.addEventListener("click", function () {
	lang = lang === "ja" ? "en" : "ja";
	try {
		localStorage.setItem("vevo-lang", lang);
	} catch (e) {
		// not remembered, but switched
	}
	// An address that names the language would undo the choice on reload: it follows.
	var url = new URL(location.href);
	if (url.searchParams.has("lang")) {
		url.searchParams.set("lang", lang);
		history.replaceState(history.state, "", url.href);
	}
	applylang();
});

// ---- the status line ----

function text(p) {
	var end = p;
	while (m.HEAPU8[end])
		end++;
	return decoder.decode(m.HEAPU8.subarray(p, end));
}

function mass2() {
	return m._vevo_mass().toFixed(2);
}

// One line of the core's CSV into its fields; a field in quotes may hold commas and doubled quotes.
function csvfields(line) {
	var out = [], f = "", quoted = false;
	line = line.replace(/\r?\n$/, "");
	for (var i = 0; i < line.length; i++) {
		var c = line[i];
		if (quoted) {
			if (c === "\"" && line[i + 1] === "\"") {
				f += c;
				i++;
			} else if (c === "\"") {
				quoted = false;
			} else {
				f += c;
			}
		} else if (c === "\"") {
			quoted = true;
		} else if (c === ",") {
			out.push(f);
			f = "";
		} else {
			f += c;
		}
	}
	out.push(f);
	return out;
}

// What the picture shows, in words a speech synthesiser reads well: the step, the mass, the
// age, the star's numbers as vevo-snap's table gives them, the stage, and the end of the track.
function statustext() {
	var step = m._vevo_step(), age = text(m._vevo_agetext());
	var last = m._vevo_last();
	// 7.9 -> 8.0 can leave the step beyond the shorter track's end; the frame shows its last step.
	if (step > last)
		step = last;
	var row = csvfields(text(m._vevo_csvrow(step)));
	if (lang === "ja") {
		var j = [];
		j.push("ステップ " + step + "（全 " + last + "）。");
		j.push("質量 " + mass2() + " 太陽質量、年齢 " + age + " 億年。");
		j.push("表面温度 " + row[3] + " K、光度 " + row[5] + "、半径 " + row[6] + "（太陽 = 1）。");
		j.push(text(m._vevo_caption(0)) + "。");
		if (step === last)
			j.push("進化の道すじの終わりに着きました。");
		return j.join("");
	}
	// "105.0" hundred million years reads better as "105"; zero is just 0 years.
	var years = age.indexOf(".") >= 0 ? age.replace(/\.?0+$/, "") : age;
	years = years === "0" ? "0 years" : years + " hundred million years";
	var e = [];
	e.push("Step " + step + " of " + last + ".");
	e.push("Mass " + mass2() + " solar masses, age " + years + ".");
	e.push("Surface temperature " + row[3] + " K; luminosity " + row[5] + " and radius " + row[6] + " in solar units.");
	e.push(text(m._vevo_caption(1)) + ".");
	if (step === last)
		e.push("The star has reached the end of its track.");
	return e.join(" ");
}

// The status line is a polite live region: a screen reader reads each new text. So it changes
// only when the state has settled: not while a key or a repeating button is held down, but once
// at the state where it stops.
var keysdown = {};
var holder = null;  // the button held down, if any
var behind = false; // the status line is older than the frame
function held() {
	return holder !== null || Object.keys(keysdown).length > 0;
}
function showstatus() {
	behind = false;
	var line = statustext();
	// The same words again would be read out again: a frame that changes nothing the line says
	// (the star's symbol) leaves it alone.
	if (line === status.textContent && status.lang === lang)
		return;
	status.lang = lang;
	// A part in parentheses such as "(H->He)" stays on one line: broken after its hyphen it
	// reads badly.
	var parts = line.split(/(\([^)]*\))/);
	status.replaceChildren.apply(status, parts.map(function (t, i) {
		if (i % 2 === 0)
			return t;
		var keep = document.createElement("span");
		keep.className = "keep";
		keep.textContent = t;
		return keep;
	}));
}
function settle() {
	if (!m || frames === 0 || !behind)
		return;
	if (!held() && !pending)
		showstatus();
}

// ---- frames ----

// Below half a device pixel per frame pixel the compositor's bilinear filter skips pixels of the
// frame, and with them pieces of one-pixel lines; the canvas's own high-quality reduction weighs
// them all (see docs/web.md).
function shrink() {
	sctx.imageSmoothingEnabled = true;
	sctx.imageSmoothingQuality = "high";
	sctx.drawImage(canvas, 0, 0, small.width, small.height);
}

// The core's whole frame into its buffer, then onto the canvas.
function draw() {
	performance.mark("vevo-frame-start");
	m._vevo_frame();
	ctx.putImageData(image, 0, 0);
	if (reduced)
		shrink();
	performance.measure("vevo-frame", "vevo-frame-start");
	frames++;
	if (frames === 1)
		performance.mark("vevo-first-frame");
	document.body.dataset.frames = String(frames);
	document.body.dataset.state = mass2() + " " + m._vevo_step() + " " + m._vevo_style();
	var style = m._vevo_style();
	document.getElementById("style-open").setAttribute("aria-pressed", String(style === 0));
	document.getElementById("style-filled").setAttribute("aria-pressed", String(style === 1));
	behind = true;
	settle();
	// The whole of the frame's work, the status line and the buttons' states included.
	performance.measure("vevo-draw", "vevo-frame-start");
	performance.clearMarks("vevo-frame-start");
}

function redisplay() {
	if (pending || !m)
		return;
	pending = true;
	requestAnimationFrame(function () {
		pending = false;
		draw();
	});
}

// One key action, as the desktop's callbacks take it: the state changes at once and a
// frame follows when the core says the picture changed.
function act(key) {
	if (!m)
		return;
	var changed = key in KEYS ? m._vevo_arrowkey(KEYS[key]) : m._vevo_stylekey(key.charCodeAt(0));
	if (changed)
		redisplay();
}

// ---- keys and buttons ----

var help = document.getElementById("help");
var modifier = { Shift: 1, Control: 1, Alt: 1, Meta: 1, AltGraph: 1, CapsLock: 1 };
// ESC, q and Q quit the desktop program; a page cannot close its tab, so they do nothing (ESC
// still leaves full screen and closes the help, as the browser makes it).
document.addEventListener("keydown", function (e) {
	if (!modifier[e.key])
		keysdown[e.code || e.key] = true;
	if (e.ctrlKey || e.altKey || e.metaKey || help.open || /^(INPUT|SELECT|TEXTAREA)$/.test(e.target.tagName))
		return;
	if (e.key in KEYS) {
		e.preventDefault(); // no scrolling
		act(e.key);
	} else if (e.key === "0" || e.key === "1") {
		act(e.key);
	}
});
document.addEventListener("keyup", function (e) {
	delete keysdown[e.code || e.key];
	settle();
});
// A key released while the window has no focus never reports it.
window.addEventListener("blur", function () {
	keysdown = {};
	settle();
});

// Holding a button repeats like a held key: a pause, then a steady rate. Only the button that
// started a repeat stops it: pressing another one blurs the last, which must not end the new one.
var hold = null;
function stophold() {
	if (hold !== null) {
		clearTimeout(hold);
		clearInterval(hold);
		hold = null;
	}
	holder = null;
	settle();
}
document.querySelectorAll("button[data-key]").forEach(function (b) {
	var key = b.dataset.key;
	b.addEventListener("pointerdown", function (e) {
		if (e.button !== 0)
			return;
		if (hold !== null) {
			clearTimeout(hold);
			clearInterval(hold);
		}
		holder = b;
		act(key);
		hold = setTimeout(function () {
			hold = setInterval(function () { act(key); }, 50);
		}, 500);
	});
	["pointerup", "pointerleave", "pointercancel", "blur"].forEach(function (t) {
		b.addEventListener(t, function () {
			if (holder === b)
				stophold();
		});
	});
	// Enter or Space on a focused button: a click with no pointer behind it.
	b.addEventListener("click", function (e) {
		if (e.detail === 0)
			act(key);
	});
	b.addEventListener("contextmenu", function (e) { e.preventDefault(); });
});

// ---- the picture's size ----

// The largest size at which the picture fits a room of rw x rh CSS pixels. Where a whole
// number of device pixels per frame pixel reaches 90 % of that, it is used, so that every
// pixel of the frame is an exact square block; otherwise the largest size in whole device
// pixels. Returned in CSS pixels, with the device pixels per frame pixel.
function fitsize(rw, rh, dpr) {
	var s = Math.min(rw / W, rh / H) * dpr;
	var n = Math.floor(s + 1e-9);
	if (n >= 1 && n >= 0.9 * s)
		s = n;
	return { w: Math.floor(W * s + 1e-6) / dpr, h: Math.floor(H * s + 1e-6) / dpr, scale: s };
}

function fullscreen() {
	return (document.fullscreenElement || document.webkitFullscreenElement) === view;
}

// A CSS length that lands on a whole device pixel.
function snap(x, dpr) {
	return Math.round(x * dpr) / dpr;
}

function layout() {
	var dpr = window.devicePixelRatio || 1;
	app.classList.remove("zoomed");
	view.style.width = view.style.height = "";
	// The room's own size, not clientWidth's whole pixels, which may round it up.
	var room = view.getBoundingClientRect();
	var rw = room.width, rh = room.height;
	var w, h, scale;
	if (zoom === "fit" || fullscreen()) {
		var f = fitsize(rw, rh, dpr);
		w = f.w;
		h = f.h;
		scale = f.scale;
	} else {
		w = W * zoom;
		h = H * zoom;
		scale = zoom * dpr;
		// Larger than the room: the page scrolls to it, the controls below.
		if (w > rw || h > rh) {
			app.classList.add("zoomed");
			view.style.width = w + "px";
			view.style.height = h + "px";
			rw = w;
			rh = h;
		}
	}
	canvas.style.width = w + "px";
	canvas.style.height = h + "px";
	canvas.style.left = snap((rw - w) / 2, dpr) + "px";
	canvas.style.top = fullscreen() ? snap((rh - h) / 2, dpr) + "px" : "0px";
	// Reduced below one device pixel per frame pixel, dropping pixels would lose one-pixel lines
	// and strokes of the captions; smoothing keeps them (see docs/web.md).
	canvas.classList.toggle("smooth", scale < 1);
	reduced = scale < 0.5 && m !== null;
	small.hidden = !reduced;
	canvas.style.visibility = reduced ? "hidden" : "";
	if (reduced) {
		small.width = Math.round(w * dpr);
		small.height = Math.round(h * dpr);
		small.style.cssText = canvas.style.cssText.replace(/visibility:[^;]*;?/, "");
		if (frames > 0)
			shrink();
	}
	document.querySelectorAll("button[data-zoom]").forEach(function (b) {
		b.setAttribute("aria-pressed", String(b.dataset.zoom === String(zoom)));
	});
}

document.querySelectorAll("button[data-zoom]").forEach(function (b) {
	b.addEventListener("click", function () {
		zoom = b.dataset.zoom === "fit" ? "fit" : Number(b.dataset.zoom);
		layout();
	});
});
window.addEventListener("resize", layout);
document.addEventListener("fullscreenchange", layout);
document.addEventListener("webkitfullscreenchange", layout);
// Moving the window to a screen of another pixel density changes no size but the pixels.
(function watchdpr() {
	var q = matchMedia("(resolution: " + (window.devicePixelRatio || 1) + "dppx)");
	q.addEventListener("change", function once() {
		q.removeEventListener("change", once);
		layout();
		watchdpr();
	});
})();

var full = document.getElementById("full");
if (!(document.fullscreenEnabled || document.webkitFullscreenEnabled))
	full.hidden = true;
full.addEventListener("click", function () {
	if (view.requestFullscreen)
		view.requestFullscreen().catch(function () {});
	else if (view.webkitRequestFullscreen)
		view.webkitRequestFullscreen();
});

// ---- high contrast, saving, help ----

var contrastbutton = document.getElementById("contrast");
function applycontrast() {
	contrastbutton.setAttribute("aria-pressed", String(contrast));
	if (m) {
		m._vevo_setcolors(contrast ? 1 : 0);
		redisplay();
	}
}
contrastbutton.addEventListener("click", function () {
	contrast = !contrast;
	applycontrast();
});

document.getElementById("save").addEventListener("click", function () {
	if (!m || frames === 0)
		return;
	var name = "vevo-m" + mass2() + "-s" + String(m._vevo_step()).padStart(3, "0") + ".png";
	canvas.toBlob(function (blob) {
		var a = document.createElement("a");
		a.href = URL.createObjectURL(blob);
		a.download = name;
		a.click();
		setTimeout(function () { URL.revokeObjectURL(a.href); }, 1000);
	}, "image/png");
});

document.getElementById("help-open").addEventListener("click", function () {
	help.showModal();
});

// ---- loading ----

// What is missing and what to try, in both languages: the reader's choice may not be known yet.
var PROBLEMS = {
	nowasm: [
		"This page needs WebAssembly, which this browser does not run. On an iPhone or iPad, Lockdown Mode " +
		"switches it off, and some managed devices do too. Open the page in another browser, or exclude this " +
		"site from Lockdown Mode (Settings › Privacy & Security › Lockdown Mode › Configure Web Browsing) and reload.",
		"このページには WebAssembly が必要ですが、このブラウザーでは動きません。iPhone や iPad ではロックダウン" +
		"モードで無効になり、管理された端末で無効のこともあります。別のブラウザーで開くか、このサイトをロックダウン" +
		"モードの対象から外して（設定 › プライバシーとセキュリティ › ロックダウンモード › Web ブラウズを構成）" +
		"読み込み直してください。"
	],
	failed: [
		"The viewer could not start in this browser. Reload the page; if that does not help, open it in another browser.",
		"このブラウザーでは表示を始められませんでした。読み込み直してください。それでも直らないときは、別のブラウザーで開いてください。"
	]
};
function problem(kind, detail) {
	var box = document.getElementById("problem");
	box.replaceChildren();
	["en", "ja"].forEach(function (l, i) {
		var p = document.createElement("p");
		p.lang = l;
		p.textContent = PROBLEMS[kind][i];
		box.appendChild(p);
	});
	if (detail) {
		var d = document.createElement("p");
		d.textContent = String(detail);
		box.appendChild(d);
	}
	box.hidden = false;
	app.classList.add("failed");
	document.querySelectorAll(".needs-script").forEach(function (e) { e.hidden = true; });
}

// load.js has the module downloading and compiling meanwhile, without blocking the page;
// vevoload is its promise.
function run() {
	vevoload.then(function (module) {
		m = module;
		m._vevo_start();
		m._vevo_setlang(lang === "ja" ? 0 : 1);
		m._vevo_setcolors(contrast ? 1 : 0);
		W = canvas.width = m._vevo_width();
		H = canvas.height = m._vevo_height();
		app.style.setProperty("--aspect", String(W / H));
		layout();
		image = new ImageData(new Uint8ClampedArray(m.HEAPU8.buffer, m._vevo_buffer(), W * H * 4), W, H);
		delete status.dataset.t; // from now on the status line is the state's
		// The first frame at once, as the desktop draws on its window's first expose.
		draw();
	}, function (e) {
		problem(e.kind || "failed", e.message);
	});
}

lang = firstlang();
applylang();
contrast = new URLSearchParams(location.search).get("colors") === "contrast";
applycontrast();
layout();
// load.js loads asynchronously: it may come before or after this file.
if (typeof vevoload === "object") {
	run();
} else {
	var loading = document.getElementById("vevo-load");
	loading.addEventListener("load", run);
	loading.addEventListener("error", function () { problem("failed", "load.js could not be loaded"); });
}
})();
