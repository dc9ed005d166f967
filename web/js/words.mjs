// words.mjs: every word the page says, in each language, as tables keyed by the same names, and
// the forms of ages and numbers in them. A new language is one new table here.
//
// Each table gives the words of the elements marked data-t (their text) and data-a (their
// accessible name) in index.html, the words the scripts write, and a few sentences as functions
// of numbers already written as the page shows them. `caption` says which of the core's caption
// columns the picture and the stage names use: 0 Japanese, 1 English. English's words of the
// page's own text are index.html's, which pagewords.mjs reads into its table; this file touches no
// page, so that its forms can be tried without one.
import { page } from "./state.mjs";
import { clusterwords } from "./clusterwords.mjs";
import { glossary } from "./glossary.mjs";
import { realwords } from "./realwords.mjs";
import { sigfig } from "./sigfig.mjs";

const en = {
	name: "English", code: "EN", caption: 1,
	// The rest of English is the page's own text, read from index.html below.
	pause: "Pause",
	copied: "The link is copied.", nocopy: "The link could not be copied; copy it from the address bar:",
	linkbad: "The link's %p “%v” cannot be shown, so it is %n.",
	step: "Step", stage: "Stage",
	// A part of the address as its note names it.
	part: function (p) { return p; },
	// What the picture shows, in words a speech synthesiser reads well: the step, the mass, the
	// age, the star's numbers (luminosity and radius to three figures), the stage, and the end of
	// the track. v.age is already in words (agewords).
	status: function (v) {
		const e = [];
		e.push(en.stepwords(v.step, v.last) + ".");
		e.push("Mass " + v.mass + " solar masses, age " + v.age + ".");
		e.push("Surface temperature " + v.teff + " K; luminosity " + v.lum + " and radius " + v.rad + " in solar units.");
		e.push(v.stage + ".");
		if (v.step === v.last)
			e.push("The star has reached the end of its track.");
		return e.join(" ");
	},
	// While playing, the line says only the stage the star has come to.
	stagenow: function (name) { return "Stage: " + name + "."; },
	// Steps are numbered from 0, so the last of 190 is 189: the words name the range, never
	// "189 of 189", which would count one step too few.
	stepwords: function (s, last) { return "Step " + en.stepof(s, last); },
	stepof: function (s, last) {
		return s === last ? s + ", the last of steps 0 to " + last : s + " of steps 0 to " + last;
	},
	// An age y in years, already rounded to three significant figures, written with the formatter
	// f (no trailing zeros): billions and millions of years, as English textbooks give the ages of
	// stars ("3.5 billion years", "1 million years").
	years: function (y, f) {
		if (y >= 1e9) return f.format(y / 1e9) + " billion years";
		if (y >= 1e6) return f.format(y / 1e6) + " million years";
		return f.format(y) + " years";
	},
	// The sliders' values as a screen reader says them: never the slider's raw number, which
	// for the mass is a binary fraction such as 2.0999999046325684.
	massvalue: function (m) { return m + " solar masses"; },
	stepvalue: function (s, last) { return en.stepwords(s, last); },
	// A replaced link part became the default: its value said after it.
	default: function (v) { return "the default (" + v + ")"; },
	// A link part given twice: the first is used.
	twice: function (p, v) { return "The link gives " + p + " more than once; the first, “" + v + "”, is used."; },
	// The page's own ESC line of the key help: the desktop's closes its window, the page's cannot.
	esckey: "[ESC]         leave full screen (the desktop program: close the window)",
	// The files for a spreadsheet (sheet.mjs): their headings, and the age's unit as the number of
	// 10^4 years in one (a million years).
	sheethead: ["Step", "Age (million years)", "log Teff", "Surface temperature (K)", "log L", "Luminosity (Sun = 1)",
		"Radius (Sun = 1)", "Stage"],
	timeshead: ["Stage", "First step", "Last step", "Duration (million years)", "Note"],
	sheetunit: 100,
	// The supernova's row of the stage times: no duration but what happens.
	moment: "an explosion: it lasts moments",
	// What is missing and what to try, when the viewer cannot run.
	nowasm: "This page needs WebAssembly, which this browser does not run. On an iPhone or iPad, Lockdown Mode " +
		"switches it off, and some managed devices do too. Open the page in another browser, or exclude this " +
		"site from Lockdown Mode (Settings › Privacy & Security › Lockdown Mode › Configure Web Browsing) and reload.",
	failed: "The viewer could not start in this browser. Reload the page; if that does not help, open it in another browser.",
};

const ja = {
	name: "日本語", code: "JA", caption: 0,
	title: "vevo: HR 図で見る恒星の進化",
	subtitle: "HR 図で見る恒星の進化",
	canvas: "ヘルツシュプルング・ラッセル図（HR 図）：横軸に表面温度、縦軸に光度をとった図に、選んだ質量の星の" +
		"進化の道すじと、今の段階の星を描いたもの。星の数値は図のそばの説明文にあります",
	mass: "質量", down: "軽く", up: "重く",
	evolution: "進化", back: "戻る", on: "進む",
	star: "星の描き方", open: "白丸", filled: "黒丸",
	zoom: "拡大", fit: "画面に合わせる",
	full: "全画面表示", contrast: "高コントラスト", save: "画像を保存",
	help: "使い方と各段階の説明", close: "閉じる", loading: "読み込み中…",
	// The desktop's key help in Japanese; English has the core's own lines (help.mjs). ESC is
	// the page's own: it does not close anything here.
	keyhelp: "[0/1]         白丸／黒丸\n[↑/↓]         質量を変える\n[←/→]         進化させる",
	esckey: "[ESC]         全画面表示を終える（デスクトップ版ではウィンドウを閉じる）",
	helpnote: "ボタンはこれらのキーと同じ働きをし、押し続けると繰り返します。ブラウザーでは ESC は全画面表示を" +
		"終えるだけで、ほかには何もしません（使い終わったらタブを閉じてください）。「高コントラスト」は図の線と" +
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
		"[PageUp/PageDown]  質量を 1.0 太陽質量ずつ重く／軽く\n[N/P]              次の段階／前の段階",
	datatitle: "データ", now: "今の星", times: "各段階の期間",
	timesnote: "星がそれぞれの段階にとどまる期間です。段階の最初のステップの年齢から次の段階の最初のステップの年齢までとし、" +
		"最後の段階は、その最初のステップから進化の道すじの最後のステップまでとします。合計すると星の一生（最後のステップの年齢）になります。",
	thstage: "段階", thsteps: "ステップ", thyears: "期間", track: "進化の道すじ全体",
	csv: "表をダウンロード（CSV）", thstep: "ステップ", thage: "年齢", thteff: "表面温度（K）",
	thlum: "光度（太陽 = 1）", thrad: "半径（太陽 = 1）",
	copied: "リンクをコピーしました。", nocopy: "リンクをコピーできませんでした。アドレス欄からコピーしてください：",
	linkbad: "リンクの%p「%v」は使えないため、%nにしました。",
	step: "ステップ", stage: "段階",
	// The address's own word, and what it means.
	part: function (p) {
		const name = { mass: "質量", step: "ステップ", star: "星の描き方", lang: "言語", cluster: "星団", age: "年齢",
			keep: "残した進化の道すじ", real: "実際の星団" }[p];
		return name ? name + "（" + p + "）" : p;
	},
	status: function (v) {
		const j = [];
		j.push(ja.stepwords(v.step, v.last) + "。");
		j.push("質量 " + v.mass + " 太陽質量、年齢 " + v.age + "。");
		j.push("表面温度 " + v.teff + " K、光度 " + v.lum + "、半径 " + v.rad + "（太陽 = 1）。");
		j.push(v.stage + "。");
		if (v.step === v.last)
			j.push("進化の道すじの終点に達しました。");
		return j.join("");
	},
	stagenow: function (name) { return "段階：" + name + "。"; },
	stepwords: function (s, last) { return "ステップ " + ja.stepof(s, last); },
	stepof: function (s, last) { return s + "（0〜" + last + (s === last ? " の最後）" : "）"); },
	// 億 and 万 are the units in which Japanese textbooks give ages ("46億年"), written without
	// a space, and combined as a teacher writes them: 1億1000万年, not 1.1億年. An age of 10,000
	// years or more, rounded to three figures, is a whole number, so its parts are whole too.
	years: function (y, f) {
		if (y < 1e4) return f.format(y) + "年";
		const oku = Math.floor(y / 1e8), man = Math.floor((y % 1e8) / 1e4), rest = y % 1e4;
		return (oku ? oku + "億" : "") + (man ? man + "万" : "") + (rest ? rest : "") + "年";
	},
	massvalue: function (m) { return m + " 太陽質量"; },
	stepvalue: function (s, last) { return ja.stepwords(s, last); },
	default: function (v) { return "既定の値（" + v + "）"; },
	twice: function (p, v) { return "リンクに" + p + "が二つ以上あるため、最初の「" + v + "」を使いました。"; },
	sheethead: ["ステップ", "年齢（億年）", "log Teff", "表面温度（K）", "log L", "光度（太陽 = 1）", "半径（太陽 = 1）", "段階"],
	timeshead: ["段階", "最初のステップ", "最後のステップ", "期間（億年）", "備考"],
	sheetunit: 10000,
	csvsheet: "Excel 用にダウンロード（CSV）", csvtimes: "各段階の期間をダウンロード（CSV）",
	csvnote: "「Excel 用」は見出しと段階がこのページの言語で書かれ、日本語の Windows の Excel でも文字化けせずに開けます。" +
		"年齢の単位は億年です。「表をダウンロード」は vevo-snap が出力するものと同じファイルです。",
	stagesword: "各段階の説明", axes: "図の軸",
	axisy: "縦軸：光度 L（太陽 = 1）。上ほど明るい",
	axisx: "横軸：表面温度（K、ケルビン）。左ほど高温",
	moment: "爆発：一瞬で終わる",
	// Ages are written without digit grouping: before 億 or 万 a number has at most four digits.
	grouping: false,
	nowasm: "このページには WebAssembly が必要ですが、このブラウザーでは動きません。iPhone や iPad ではロックダウン" +
		"モードで無効になり、管理された端末で無効のこともあります。別のブラウザーで開くか、このサイトをロックダウン" +
		"モードの対象から外して（設定 › プライバシーとセキュリティ › ロックダウンモード › Web ブラウズを構成）" +
		"読み込み直してください。",
	failed: "このブラウザーでは表示を始められませんでした。読み込み直してください。それでも直らないときは、別のブラウザーで開いてください。",
	// The layout's own words: the button that shows the rest of the controls where they have no
	// room, and full screen's way out.
	more: "その他", exitfull: "全画面表示を終える",
};

// What each stage is, in each language (glossary.mjs); the cluster's words (clusterwords.mjs).
en.glossary = glossary.en;
ja.glossary = glossary.ja;
Object.assign(en, clusterwords.en);
Object.assign(ja, clusterwords.ja);
Object.assign(en, realwords.en);
Object.assign(ja, realwords.ja);

// The notice that a new version is ready (update.mjs); English is index.html's own.
Object.assign(ja, {
	update: "新しいバージョンの準備ができました：", reload: "読み込み直す", later: "あとで",
});

// In the order the language switch goes round and the message without WebAssembly lists them.
const tables = { en: en, ja: ja };
export const LANGS = Object.keys(tables);
export const english = en; // pagewords.mjs completes it from index.html

// The words of the page's language, or of another.
export function words(lang) {
	return tables[lang || page.lang];
}

// One form of an age in each language wherever the page writes one in words (the status line,
// the data panel, its tables, the caption text above the picture): three significant figures and
// the unit the language's textbooks use, billion or million years in English, 億年 or 万年 in
// Japanese ("10.5 billion years", "105億年"). Three figures, because they differ from step to
// step wherever the age moves enough to matter; the CSV keeps every digit. lang: a key of the
// tables, the page's language when left out.
// An age is rounded to three figures before its unit is chosen, so that 999,999 years is
// "1 million years", and written without trailing zeros ("3.5 billion years", 7億年), as a teacher
// writes it; luminosity and radius keep theirs (figures below), as a table of measurements does.
// Both languages write the numbers alike (sigfig.mjs), Japanese without grouping before 億 and 万.
export function agewords(years, lang) {
	const w = tables[lang || page.lang], grouping = w.grouping !== false;
	return w.years(Number(years.toPrecision(3)), { format: function (v) { return sigfig(v, 1, grouping); } });
}

// An age in the fewest characters, for the play bar's narrow bands of decades: "1M", "10B" in
// English, 「100万」「1億」 in Japanese, in the language's own units of large numbers.
// One formatter a language, made at its first use (the bar shows only while the cluster plays):
// a formatter's first use loads the language's locale data.
const compacts = {};
export function agecompact(years, lang) {
	const l = lang || page.lang;
	if (!compacts[l])
		compacts[l] = new Intl.NumberFormat(l, { notation: "compact" });
	return compacts[l].format(years);
}

// A number to three significant figures, as the page writes luminosity and radius (the CSV has
// six): 0.794, 2.40, 463, 34,000.
export function figures(v) {
	return sigfig(v, 3, true);
}

// A kept track's mass as the page writes it (the legend, the address): tenths as the keys' masses
// are written ("5.0"), with the hundredths where a link named them ("7.99"). Kept masses are
// rounded to hundredths, as the core rounds every mass and vevo-snap's --keep takes them.
export function keptmass(m) {
	return Math.round(m * 100) % 10 === 0 ? m.toFixed(1) : m.toFixed(2);
}
