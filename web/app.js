// app.js: the page's side of the browser edition: keys and buttons into the core's key actions,
// one frame per animation frame put on the canvas, the picture fitted to the screen, the page's
// words in Japanese or English, high contrast, saving, the status line, play and jumps, links to a
// state in the address, and the data panel with the track's table and its stage times.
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
	thcaption: "図の表示", thenglish: "英語",
	motion: "動き", play: "再生", pause: "一時停止", pace: "速さ", slow: "ゆっくり", normal: "ふつう", fast: "速く",
	jump: "移動", first: "最初", prevstage: "段階", nextstage: "段階", last: "最後",
	prevname: "前の段階", nextname: "次の段階",
	licences: "プログラムとフォント・表のデータのライセンス（英語）",
	massslider: "質量（太陽質量）", stepslider: "ステップ",
	data: "データ", copylink: "リンクをコピー",
	pagekeysnote: "ページではさらに次のキーが使えます：",
	pagekeys: "[Space]            再生／一時停止\n[Home/End]         進化の道すじの最初／最後のステップ\n" +
		"[PageUp/PageDown]  質量を 1.0 重く／軽く\n[N/P]              次の段階／前の段階",
	datatitle: "データ", now: "今の星", times: "各段階の長さ",
	timesnote: "星がそれぞれの段階にいる時間。段階の最初のステップの年齢から最後のステップの年齢まで。",
	thstage: "段階", thsteps: "ステップ", thyears: "長さ", track: "進化の道すじ全体",
	csv: "表をダウンロード（CSV）", thstep: "ステップ", thage: "年齢（億年）", thteff: "表面温度（K）",
	thlum: "光度（太陽 = 1）", thrad: "半径（太陽 = 1）",
	copied: "リンクをコピーしました。", nocopy: "リンクをコピーできませんでした。アドレス欄からコピーしてください：",
	linkbad: "リンクの%p「%v」は使えないため、%n にしました。", linkdefault: "既定の値",
	age: "年齢", teff: "表面温度", lum: "光度", rad: "半径", step: "ステップ", stage: "段階"
};
var EN = {
	title: document.title,
	canvas: canvas.getAttribute("aria-label"),
	pause: "Pause",
	copied: "The link is copied.", nocopy: "The link could not be copied; copy it from the address bar:",
	linkbad: "The link's %p “%v” cannot be shown, so it is %n.", linkdefault: "the default",
	age: "Age", teff: "Temperature", lum: "Luminosity", rad: "Radius", step: "Step", stage: "Stage"
};
var texts = document.querySelectorAll("[data-t]");
texts.forEach(function (e) {
	if (!(e.dataset.t in EN))
		EN[e.dataset.t] = e.textContent;
});
// Names that only a screen reader hears.
var names = document.querySelectorAll("[data-a]");
names.forEach(function (e) {
	EN[e.dataset.a] = e.getAttribute("aria-label");
});

// The address (its state, then its query) wins, then the reader's last choice, then the browser's order of languages.
function firstlang() {
	var q = link.lang || new URLSearchParams(location.search).get("lang");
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
	names.forEach(function (e) {
		e.setAttribute("aria-label", words[e.dataset.a]);
	});
	showplay();
	if (data.open)
		filldata();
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

// The numbers of step s as vevo-snap's table prints them, at the table's columns (1 age, 3 Teff,
// 5 L, 6 R), with the stage's caption in both languages.
function g6(v) {
	return String(Number(v.toPrecision(6)));
}
function numbers(s) {
	var row = [];
	row[1] = m._vevo_age(s);
	row[3] = m._vevo_teff(s).toFixed(0);
	row[5] = g6(m._vevo_lum(s));
	row[6] = g6(m._vevo_rad(s));
	var k = m._vevo_stageof(s);
	row.ja = row[7] = text(m._vevo_stagename(k, 0));
	row.en = row[8] = text(m._vevo_stagename(k, 1));
	return row;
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
	var step = m._vevo_shown(), age = text(m._vevo_agetext());
	var last = m._vevo_last();
	var row = numbers(step);
	if (lang === "ja") {
		var j = [];
		j.push("ステップ " + step + "（全 " + last + "）。");
		j.push("質量 " + mass2() + " 太陽質量、年齢 " + age + " 億年。");
		j.push("表面温度 " + row[3] + " K、光度 " + row[5] + "、半径 " + row[6] + "（太陽 = 1）。");
		j.push(row.ja + "。");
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
	e.push(row.en + ".");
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
	return playing || holder !== null || Object.keys(keysdown).length > 0;
}
function showstatus() {
	behind = false;
	var line = statustext();
	// The same words again would be read out again: a frame that changes nothing the line says
	// (the star's symbol) leaves it alone.
	if (notes.length) {
		line = notes.join(" ") + " " + line;
		notes = [];
	}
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
	if (!held() && !pending) {
		showstatus();
		sliderwords();
		writelink();
	}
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
var shownstyle = -1;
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
	if (style !== shownstyle) {
		shownstyle = style;
		document.getElementById("style-open").setAttribute("aria-pressed", String(style === 0));
		document.getElementById("style-filled").setAttribute("aria-pressed", String(style === 1));
	}
	showsliders();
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
// The page's own keys move the state by the desktop's key actions (see jump()); Space plays and
// pauses unless a focused button or link takes it as its own click. Any other key stops the
// motion, so that whoever takes over is never chased by it; only the pace is chosen while it plays.
document.addEventListener("keydown", function (e) {
	if (!modifier[e.key]) {
		keysdown[e.code || e.key] = true;
		if (e.key !== " " && e.target !== pace)
			pause();
	}
	if (e.ctrlKey || e.altKey || e.metaKey || help.open || data.open || /^(INPUT|SELECT|TEXTAREA)$/.test(e.target.tagName))
		return;
	var k = e.key.length === 1 ? e.key.toLowerCase() : e.key;
	if (k === " ") {
		if (/^(BUTTON|A|SUMMARY)$/.test(e.target.tagName))
			return;
		e.preventDefault();
		if (!e.repeat)
			toggleplay();
	} else if (k in KEYS) {
		e.preventDefault(); // no scrolling
		act(k);
	} else if (k === "0" || k === "1") {
		act(k);
	} else if (k in JUMPS) {
		e.preventDefault();
		jump(k);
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
		pause();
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

// ---- jumps and sliders ----

// Each jump is the key presses it stands for, made at once and drawn as one frame, so that it
// reaches exactly the state (and the frame) those presses reach. A press at a bound changes
// nothing, as the desktop's does; the step's bound is the settled track's, as after a frame.
function presses(code, n) {
	var changed = 0;
	for (var i = 0; i < n; i++) {
		if (!m._vevo_arrowkey(code))
			break;
		changed = 1;
	}
	return changed;
}
// d presses of the key more (d > 0) or of the key less (d < 0).
function move(d, more, less) {
	return presses(d > 0 ? more : less, Math.abs(d));
}

// The stage caption runs of the settled track: [{ first, last, from, to, en, ja }], ages in
// 10^8 years as the model has them.
var runs = null, runsmass = -1;
function stages() {
	m._vevo_settle();
	if (runs && runsmass === m._vevo_mass())
		return runs;
	runs = [];
	runsmass = m._vevo_mass();
	for (var k = 0, n = m._vevo_runs(); k < n; k++) {
		var first = m._vevo_runfirst(k), last = m._vevo_runlast(k), stage = m._vevo_stageof(first);
		runs.push({ first: first, last: last, from: m._vevo_age(first), to: m._vevo_age(last), stage: stage,
			en: text(m._vevo_stagename(stage, 1)), ja: text(m._vevo_stagename(stage, 0)) });
	}
	return runs;
}

// The run that holds the step the frame shows.
function runof(r, step) {
	var k = 0;
	while (k + 1 < r.length && r[k + 1].first <= step)
		k++;
	return k;
}

var JUMPS = {
	Home: function () { return presses(KEYS.ArrowLeft, m._vevo_step()); },
	End: function () { m._vevo_settle(); return presses(KEYS.ArrowRight, m._vevo_last() - m._vevo_step()); },
	PageUp: function () { return presses(KEYS.ArrowUp, 10); },
	PageDown: function () { return presses(KEYS.ArrowDown, 10); },
	// The first step of the next stage; nothing in the last one.
	n: function () {
		var r = stages(), step = m._vevo_step(), k = runof(r, m._vevo_shown());
		return k + 1 < r.length ? presses(KEYS.ArrowRight, r[k + 1].first - step) : 0;
	},
	// The first step of the stage before; in the first stage its first step.
	p: function () {
		var r = stages(), step = m._vevo_step(), k = runof(r, m._vevo_shown());
		return presses(KEYS.ArrowLeft, step - (k > 0 ? r[k - 1].first : 0));
	}
};
function jump(k) {
	if (m && JUMPS[k]())
		redisplay();
}
document.querySelectorAll("button[data-jump]").forEach(function (b) {
	b.addEventListener("click", function () {
		jump(b.dataset.jump);
	});
});

// The sliders are the keys' state shown and set: moving one presses the keys that reach its
// value, and every frame sets both from the state.
var massslider = document.getElementById("mass-slider"), massout = document.getElementById("mass-out");
var stepslider = document.getElementById("step-slider"), stepout = document.getElementById("step-out");
// Written only when they change: while playing, only the step does. Their values in words are
// for a screen reader, which hears them once the state rests (sliderwords()).
var shownmass = "", shownlast = -1, shownstep = -1;
function showsliders() {
	var mass = m._vevo_mass().toFixed(1), last = m._vevo_last(), step = m._vevo_shown();
	if (mass !== shownmass) {
		shownmass = mass;
		massslider.value = massout.value = mass;
	}
	if (last !== shownlast) {
		shownlast = last;
		stepslider.max = String(last);
	}
	if (step !== shownstep) {
		shownstep = step;
		stepslider.value = stepout.value = String(step);
	}
}
function sliderwords() {
	massslider.setAttribute("aria-valuetext", shownmass + (lang === "ja" ? " 太陽質量" : " solar masses"));
	stepslider.setAttribute("aria-valuetext", lang === "ja" ? "ステップ " + shownstep + "（全 " + shownlast + "）" :
		"step " + shownstep + " of " + shownlast);
}
massslider.addEventListener("input", function () {
	if (!m)
		return;
	pause();
	var d = Math.round(Number(massslider.value) * 10) - Math.round(m._vevo_mass() * 10);
	if (move(d, KEYS.ArrowUp, KEYS.ArrowDown))
		redisplay();
});
stepslider.addEventListener("input", function () {
	if (!m)
		return;
	pause();
	m._vevo_settle();
	var d = Number(stepslider.value) - m._vevo_step();
	if (move(d, KEYS.ArrowRight, KEYS.ArrowLeft))
		redisplay();
});
// Keys on a slider stay the slider's; the status line waits for them as for any held key, and
// for a slider dragged until it is let go.
[massslider, stepslider].forEach(function (s) {
	s.addEventListener("pointerdown", function () { holder = s; });
	["pointerup", "pointercancel", "change"].forEach(function (t) {
		s.addEventListener(t, function () {
			if (holder === s)
				holder = null;
			settle();
		});
	});
});

// ---- play ----

// Steps per second: a whole life (189 steps) in about 40 s, 10 s and 3 s.
var PACES = { slow: 5, normal: 19, fast: 60 };
var pace = document.getElementById("pace");
var playbutton = document.getElementById("play");
var playing = false, since = null, done = 0;
if (matchMedia("(prefers-reduced-motion: reduce)").matches)
	pace.value = "slow";
function showplay() {
	var words = lang === "ja" ? JA : EN;
	playbutton.setAttribute("aria-pressed", String(playing));
	playbutton.querySelector(".word").textContent = playing ? words.pause : words.play;
	playbutton.querySelector(".sym").textContent = playing ? "⏸" : "▶";
	document.body.dataset.playing = playing ? "1" : "0";
}
// The steps due since play began are pressed once per animation frame, and one frame drawn:
// the pace holds whatever the display's rate, and a slow frame is caught up, not queued.
// It stops in the frame after the last step's: that frame is drawn first, so the button says
// "Play" again only once the last step shows.
function tick(t) {
	if (!playing)
		return;
	if (m._vevo_step() >= m._vevo_last()) {
		pause();
		return;
	}
	if (since === null) {
		since = t;
		done = 0;
	}
	var due = Math.floor((t - since) * PACES[pace.value] / 1000) - done;
	if (due > 0) {
		done += due;
		if (presses(KEYS.ArrowRight, due))
			redisplay();
	}
	requestAnimationFrame(tick);
}
function toggleplay() {
	if (!m)
		return;
	if (playing) {
		pause();
		return;
	}
	m._vevo_settle();
	// At the end of the track, play starts the life again.
	if (m._vevo_step() >= m._vevo_last() && JUMPS.Home())
		redisplay();
	playing = true;
	since = null;
	showplay();
	requestAnimationFrame(tick);
}
function pause() {
	if (!playing)
		return;
	playing = false;
	showplay();
	settle();
}
playbutton.addEventListener("click", toggleplay);
// Any other button stops the motion too, as any key does: whoever takes over is never chased
// by it. Only the pace is chosen while it plays.
document.addEventListener("click", function (e) {
	var b = e.target.closest && e.target.closest("button");
	if (b && b !== playbutton)
		pause();
}, true);
// A new pace counts from now, so the star neither jumps nor waits.
pace.addEventListener("change", function () {
	since = null;
});

// ---- links to a state ----

// The address's state: #mass=2.1&step=150&star=open&lang=en, every part optional. A value that
// cannot be shown is replaced by the nearest that can (or the start value) and the status line
// says so; the page opens whatever the address holds.
var notes = [];
function badlink(part, value, now) {
	var words = lang === "ja" ? JA : EN;
	// The address's own word, and in Japanese what it means.
	if (lang === "ja")
		part = { mass: "質量", step: "ステップ", star: "星の形", lang: "言語" }[part] + "（" + part + "）";
	notes.push(words.linkbad.replace("%p", part).replace("%v", value.length > 20 ? value.slice(0, 20) + "…" : value).replace("%n", now));
}
function readlink() {
	var q = new URLSearchParams(location.hash.replace(/^#/, "")), l = q.get("lang");
	return { q: q, lang: l === "ja" || l === "en" ? l : null, badlang: l !== null && l !== "ja" && l !== "en" ? l : null };
}
var link = readlink();

// A number as a link writes it, or NaN: Number() alone would read "" and " " as 0.
function num(s) {
	return /^\s*[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?\s*$/.test(s) ? Number(s) : NaN;
}

// The link's state from the start state, by the keys that reach it: the mass, then the step on
// the settled track, then the star.
function applylink() {
	var q = link.q, words = lang === "ja" ? JA : EN;
	var m10 = 10, step = 0, style = 1, s;
	if (link.badlang)
		badlink("lang", link.badlang, lang);
	if ((s = q.get("mass")) !== null) {
		var v = num(s);
		m10 = isFinite(v) ? Math.min(100, Math.max(8, Math.round(v * 10))) : 10;
		if (!(isFinite(v) && Math.abs(m10 / 10 - v) < 1e-9))
			badlink("mass", s, isFinite(v) ? (m10 / 10).toFixed(1) : words.linkdefault + " (1.0)");
	}
	move(m10 - Math.round(m._vevo_mass() * 10), KEYS.ArrowUp, KEYS.ArrowDown);
	m._vevo_settle();
	var last = m._vevo_last();
	if ((s = q.get("step")) !== null) {
		var n = num(s);
		step = isFinite(n) ? Math.min(last, Math.max(0, Math.round(n))) : 0;
		if (!(isFinite(n) && n === step))
			badlink("step", s, isFinite(n) ? String(step) : words.linkdefault + " (0)");
	}
	// The step stays where it is when it is already past the track's end (7.9 -> 8.0 late in
	// life) and the link names no other.
	var now = m._vevo_step();
	if (s !== null || now <= last)
		move(step - now, KEYS.ArrowRight, KEYS.ArrowLeft);
	if ((s = q.get("star")) !== null) {
		if (s === "open")
			style = 0;
		else if (s !== "filled")
			badlink("star", s, words.linkdefault + " (filled)");
	}
	m._vevo_stylekey(style ? 49 : 48);
}

// The address follows each settled state, without a history entry of its own.
function writelink() {
	var h = "#mass=" + m._vevo_mass().toFixed(1) + "&step=" + m._vevo_shown() +
		"&star=" + (m._vevo_style() ? "filled" : "open") + "&lang=" + lang;
	if (location.hash !== h)
		history.replaceState(history.state, "", h);
}

// A link typed into the address bar, or followed from another on the page.
window.addEventListener("hashchange", function () {
	link = readlink();
	if (!m)
		return;
	pause();
	if (link.lang && link.lang !== lang) {
		lang = link.lang;
		applylang();
	}
	applylink();
	redisplay();
});

document.getElementById("copy-link").addEventListener("click", function () {
	var words = lang === "ja" ? JA : EN;
	function said(t) {
		notes.push(t);
		behind = true;
		settle();
	}
	if (m)
		writelink();
	var href = location.href;
	if (navigator.clipboard && navigator.clipboard.writeText)
		navigator.clipboard.writeText(href).then(function () { said(words.copied); }, function () { said(words.nocopy + " " + href); });
	else
		said(words.nocopy + " " + href);
});

// ---- the data panel ----

var data = document.getElementById("data");
var csvlink = document.getElementById("csv");
var built = ""; // the mass and language that the panel's tables were built for

// Years, written out in the page's language with three significant digits.
function years(y) {
	var f = new Intl.NumberFormat(lang, { maximumSignificantDigits: 3 });
	if (lang === "ja") {
		if (y >= 1e8) return f.format(y / 1e8) + " 億年";
		if (y >= 1e4) return f.format(y / 1e4) + " 万年";
		return f.format(y) + " 年";
	}
	if (y >= 1e9) return f.format(y / 1e9) + " billion years";
	if (y >= 1e6) return f.format(y / 1e6) + " million years";
	return f.format(y) + " years";
}

function cell(tag, t) {
	var c = document.createElement(tag);
	c.textContent = t;
	return c;
}

function filldata() {
	var words = lang === "ja" ? JA : EN;
	var r = stages(), last = m._vevo_last(), step = m._vevo_shown();
	var row = numbers(step);
	var now = document.getElementById("data-now");
	now.replaceChildren();
	[[words.step, step + " / " + last], [words.age, years(row[1] * 1e8)], [words.teff, row[3] + " K"],
		[words.lum, row[5]], [words.rad, row[6]], [words.stage, lang === "ja" ? row[7] : row[8]]].forEach(function (p) {
		now.append(cell("dt", p[0]), cell("dd", p[1]));
	});
	var key = m._vevo_mass() + lang;
	if (key === built)
		return;
	built = key;
	// Stage times: the bar to see, the table to read.
	var bar = document.getElementById("stage-bar"), tbody = document.querySelector("#stage-table tbody");
	bar.replaceChildren();
	tbody.replaceChildren();
	r.forEach(function (run, k) {
		var y = (run.to - run.from) * 1e8, name = lang === "ja" ? run.ja : run.en;
		var seg = document.createElement("div");
		seg.className = "seg c" + run.stage;
		seg.style.flexGrow = String(y);
		seg.dataset.first = String(run.first);
		seg.dataset.last = String(run.last);
		seg.dataset.years = String(y);
		seg.title = name + ": " + years(y);
		bar.appendChild(seg);
		var tr = document.createElement("tr"), th = cell("th", name), sw = document.createElement("span");
		th.scope = "row";
		sw.className = "swatch c" + run.stage;
		sw.setAttribute("aria-hidden", "true");
		th.prepend(sw);
		tr.append(th, cell("td", run.first + "–" + run.last), cell("td", years(y)));
		tbody.appendChild(tr);
	});
	// The whole track, and the same rows as vevo-snap's table for download.
	var csv = [text(m._vevo_csvhead())], body = document.querySelector("#track-table tbody"), rows = [];
	for (var s = 0; s <= last; s++) {
		var line = text(m._vevo_csvrow(s)), f = csvfields(line), tr2 = document.createElement("tr");
		csv.push(line);
		tr2.append(cell("td", f[0]), cell("td", f[1]), cell("td", f[3]), cell("td", f[5]), cell("td", f[6]), cell("td", lang === "ja" ? f[7] : f[8]));
		rows.push(tr2);
	}
	body.replaceChildren.apply(body, rows);
	if (csvlink.href.indexOf("blob:") === 0)
		URL.revokeObjectURL(csvlink.href);
	csvlink.href = URL.createObjectURL(new Blob(csv, { type: "text/csv;charset=utf-8" }));
	csvlink.download = "vevo-m" + mass2() + ".csv";
}

document.getElementById("data-open").addEventListener("click", function () {
	if (!m || frames === 0)
		return;
	filldata();
	data.showModal();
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
	var name = "vevo-m" + mass2() + "-s" + String(m._vevo_shown()).padStart(3, "0") + ".png";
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
		applylink();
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
