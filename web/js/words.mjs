// words.mjs: every word the page says, in each language, as tables keyed by the same names, and
// the page's own text put into the chosen language. A new language is one new table here.
//
// Each table gives the words of the elements marked data-t (their text) and data-a (their
// accessible name) in index.html, the words the scripts write, and a few sentences as functions
// of numbers already written as the page shows them. `caption` says which of the core's caption
// columns the picture and the stage names use: 0 Japanese, 1 English.
import { page, on } from "./state.mjs";

const en = {
	name: "English", code: "EN", caption: 1,
	// The rest of English is the page's own text, read from index.html below.
	pause: "Pause",
	copied: "The link is copied.", nocopy: "The link could not be copied; copy it from the address bar:",
	linkbad: "The link's %p “%v” cannot be shown, so it is %n.", linkdefault: "the default",
	age: "Age", teff: "Temperature", lum: "Luminosity", rad: "Radius", step: "Step", stage: "Stage",
	// A part of the address as its note names it.
	part: function (p) { return p; },
	// What the picture shows, in words a speech synthesiser reads well: the step, the mass, the
	// age, the star's numbers as vevo-snap's table gives them, the stage, and the end of the track.
	// The age as the status line says it, from the caption's "105.0" (10^8 years): "105.0"
	// hundred million years reads better as "105"; zero is just 0 years.
	agewords: function (age) {
		const years = age.indexOf(".") >= 0 ? age.replace(/\.?0+$/, "") : age;
		return years === "0" ? "0 years" : years + " hundred million years";
	},
	status: function (v) {
		const e = [];
		e.push("Step " + v.step + " of " + v.last + ".");
		e.push("Mass " + v.mass + " solar masses, age " + en.agewords(v.age) + ".");
		e.push("Surface temperature " + v.teff + " K; luminosity " + v.lum + " and radius " + v.rad + " in solar units.");
		e.push(v.stage + ".");
		if (v.step === v.last)
			e.push("The star has reached the end of its track.");
		return e.join(" ");
	},
	// Years y, written with the formatter f (three significant digits).
	years: function (y, f) {
		if (y >= 1e9) return f.format(y / 1e9) + " billion years";
		if (y >= 1e6) return f.format(y / 1e6) + " million years";
		return f.format(y) + " years";
	},
	// The sliders' values as a screen reader says them.
	massvalue: function (m) { return m + " solar masses"; },
	stepvalue: function (s, last) { return "step " + s + " of " + last; },
	// What is missing and what to try, when the viewer cannot run.
	nowasm: "This page needs WebAssembly, which this browser does not run. On an iPhone or iPad, Lockdown Mode " +
		"switches it off, and some managed devices do too. Open the page in another browser, or exclude this " +
		"site from Lockdown Mode (Settings › Privacy & Security › Lockdown Mode › Configure Web Browsing) and reload.",
	failed: "The viewer could not start in this browser. Reload the page; if that does not help, open it in another browser.",
	// ---- the cluster, the kept tracks and play by age (cluster.mjs, kept.mjs, clusterlink.mjs) ----
	// The stages by short names, in the core's order, and the stars gone in their supernova.
	stageshort: ["main sequence", "subgiant", "red giant", "helium burning", "asymptotic giant", "planetary nebula",
		"white dwarf", "supernova"],
	gone: "gone", gonerow: "Gone in its supernova explosion",
	// The cluster at the picture's age: the age in words, the turn-off (its mass written, "" above
	// the masses shown, null for none), the counts as [short name, n] of the stages that have stars,
	// then the star itself.
	clusterstatus: function (v) {
		const e = ["Cluster at " + v.age + "."];
		if (v.turnoff === null)
			e.push("No star is on the main sequence any more.");
		else if (v.turnoff === "")
			e.push("Turn-off above " + v.massmax + " solar masses: every star is still on the main sequence.");
		else
			e.push("Turn-off at " + v.turnoff + " solar masses.");
		e.push("Stars by stage: " + v.counts.map(function (c) { return c[0] + " " + c[1]; }).join(", ") + ".");
		e.push("The star of " + v.mass + " solar masses: step " + v.step + " of " + v.last + ", " + v.stage + ".");
		return e.join(" ");
	},
	agevalue: function (years) { return years; },
	keptname: function (m) { return m + " solar masses"; },
	unkeepname: function (m) { return "Remove the track of " + m + " solar masses"; },
	keptfull: "Three tracks are kept already: remove one to keep another.",
	keptalready: "This track is kept already.",
	clusterrow: function (age, n) { return "The cluster's " + n + " stars at " + age + "."; },
	// The address's cluster parts as the link's notes name them; the age's default in words.
	clusterpart: function (p) { return p; },
	linkownage: "the age of the star's step",
	none: "none",
};

const ja = {
	name: "日本語", code: "JA", caption: 0,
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
	// The desktop's key help in Japanese; English has the core's own lines (help.mjs).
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
	age: "年齢", teff: "表面温度", lum: "光度", rad: "半径", step: "ステップ", stage: "段階",
	// The address's own word, and what it means.
	part: function (p) {
		return { mass: "質量", step: "ステップ", star: "星の形", lang: "言語" }[p] + "（" + p + "）";
	},
	agewords: function (age) {
		return age + " 億年";
	},
	status: function (v) {
		const j = [];
		j.push("ステップ " + v.step + "（全 " + v.last + "）。");
		j.push("質量 " + v.mass + " 太陽質量、年齢 " + ja.agewords(v.age) + "。");
		j.push("表面温度 " + v.teff + " K、光度 " + v.lum + "、半径 " + v.rad + "（太陽 = 1）。");
		j.push(v.stage + "。");
		if (v.step === v.last)
			j.push("進化の道すじの終わりに着きました。");
		return j.join("");
	},
	years: function (y, f) {
		if (y >= 1e8) return f.format(y / 1e8) + " 億年";
		if (y >= 1e4) return f.format(y / 1e4) + " 万年";
		return f.format(y) + " 年";
	},
	massvalue: function (m) { return m + " 太陽質量"; },
	stepvalue: function (s, last) { return "ステップ " + s + "（全 " + last + "）"; },
	nowasm: "このページには WebAssembly が必要ですが、このブラウザーでは動きません。iPhone や iPad ではロックダウン" +
		"モードで無効になり、管理された端末で無効のこともあります。別のブラウザーで開くか、このサイトをロックダウン" +
		"モードの対象から外して（設定 › プライバシーとセキュリティ › ロックダウンモード › Web ブラウズを構成）" +
		"読み込み直してください。",
	failed: "このブラウザーでは表示を始められませんでした。読み込み直してください。それでも直らないときは、別のブラウザーで開いてください。",
	// The layout's own words: the button that shows the rest of the controls where they have no
	// room, and full screen's way out.
	more: "その他", exitfull: "全画面表示を終える",
	// ---- the cluster, the kept tracks and play by age (cluster.mjs, kept.mjs, clusterlink.mjs) ----
	byage: "年齢で", ageslider: "年齢", cluster: "星団", keep: "この道すじを残す", legend: "残した道すじ",
	clustertitle: "星団", clustercsv: "星団の表をダウンロード（CSV）", thmass: "質量（太陽 = 1）",
	clusterhelptitle: "星団と道すじの比較（先生方へ）",
	clusterhelp: "「星団」は、キーで選べるすべての質量（0.8～10.0 太陽質量、0.1 きざみの 93 個の星）が同時に生まれ、" +
		"同じ年齢になったところを、それぞれ温度の色の小さな点で描きます。輪で囲んだ点が転向点で、まだ主系列にいる" +
		"いちばん重い星です。その質量が図の上に書かれます。年齢は今の星の年齢です。◀ ▶ で星を進めると星団全体が" +
		"ついてきます。▲ ▼ では同じ年齢のまま星団の別の星を選びます。「年齢」のスライダーで年齢を 100 万年から" +
		" 138 億年まで直接決められます。",
	turnoffhelp: "星団の年齢の読み方：星団が古いほど転向点は軽くなります。観測した星団の転向点の質量になるまで年齢を" +
		"動かし、その年齢を読みます。このモデルでは、転向点が 5.0 太陽質量ならおよそ 1 億年、1.3 太陽質量なら" +
		"およそ 35 億年です。",
	limitshelp: "モデルの限界：質量は 0.8～10 太陽質量しかありません。およそ 2100 万年より若い星団ではすべての星が" +
		"まだ主系列にいるので、転向点は 10 太陽質量より上にあります（「>10.00」と表示）。宇宙の年齢の 138 億年でも" +
		"転向点はおよそ 0.9 太陽質量で、それより古い星団は読めません。",
	ageshelp: "年齢と各段階の長さはこのモデルによるものです。標準的な恒星進化の近似モデルと比べると、主系列と" +
		"ヘリウム燃焼は約 20 % 以内で一致しますが、漸近巨星分枝はここでは 3～7 倍、1～2 太陽質量の星の準巨星の" +
		"段階は 2～4 倍長く続きます。",
	kepthelp: "「この道すじを残す」は今の星の道すじを 3 本まで残します。それぞれ自分の色で描かれ、同じ年齢の星が" +
		"その上に示され、ボタンの下の凡例に並びます。凡例のボタンを 1 回押すと消えます。速さの「年齢で」は毎秒" +
		"同じ年数だけ進めるので、太陽の一生では主系列がほとんどを占めます。再生中は状態の行の上の帯が、星の各段階を" +
		"長さの順に並べ、今の年齢に印を付けて示します。",
	stageshort: ["主系列星", "準巨星", "赤色巨星", "ヘリウム燃焼", "漸近巨星", "惑星状星雲", "白色矮星", "超新星爆発"],
	gone: "消滅", gonerow: "超新星爆発で消滅",
	clusterstatus: function (v) {
		const j = ["星団、年齢 " + v.age + "。"];
		if (v.turnoff === null)
			j.push("主系列の星はもうありません。");
		else if (v.turnoff === "")
			j.push("転向点は " + v.massmax + " 太陽質量より上で、すべての星がまだ主系列にいます。");
		else
			j.push("転向点 " + v.turnoff + " 太陽質量。");
		j.push("段階ごとの星の数：" + v.counts.map(function (c) { return c[0] + " " + c[1]; }).join("、") + "。");
		j.push(v.mass + " 太陽質量の星：ステップ " + v.step + "（全 " + v.last + "）、" + v.stage + "。");
		return j.join("");
	},
	agevalue: function (years) { return years; },
	keptname: function (m) { return m + " 太陽質量"; },
	unkeepname: function (m) { return m + " 太陽質量の道すじを消す"; },
	keptfull: "道すじはもう 3 本残しています。別の道すじを残すには、どれかを消してください。",
	keptalready: "この道すじはもう残しています。",
	clusterrow: function (age, n) { return "年齢 " + age + "の星団の " + n + " 個の星。"; },
	clusterpart: function (p) {
		return { cluster: "星団", age: "年齢", keep: "残した道すじ", step: "ステップ" }[p] + "（" + p + "）";
	},
	linkownage: "星のステップの年齢",
	none: "なし",
};

// The notice that a new version is ready (update.mjs); English is index.html's own.
Object.assign(ja, {
	update: "新しいバージョンの準備ができました：", reload: "読み込み直す", later: "あとで",
});

// In the order the language switch goes round and the message without WebAssembly lists them.
const tables = { en: en, ja: ja };
export const LANGS = Object.keys(tables);

// The words of the page's language, or of another.
export function words(lang) {
	return tables[lang || page.lang];
}

// The English words are the page's own text.
const canvas = document.getElementById("screen"), small = document.getElementById("small");
const texts = document.querySelectorAll("[data-t]");
const names = document.querySelectorAll("[data-a]"); // names that only a screen reader hears
en.title = document.title;
en.canvas = canvas.getAttribute("aria-label");
texts.forEach(function (e) {
	if (!(e.dataset.t in en))
		en[e.dataset.t] = e.textContent;
});
names.forEach(function (e) {
	en[e.dataset.a] = e.getAttribute("aria-label");
});

// A text as nodes, each part in parentheses such as "(H->He)" kept on one line: broken after
// its hyphen it reads badly.
export function kept(t) {
	return t.split(/(\([^)]*\))/).map(function (part, i) {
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
