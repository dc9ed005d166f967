// realwords.mjs: the words of the real clusters (real.mjs, misfitcurve.mjs, realtable.mjs), in each
// language; words.mjs puts them into its tables. English words of index.html are the page's own.
export const realwords = {
	en: {
		// The chooser's entry: the common name, the distance in parsecs and the members.
		realentry: function (name, pc, n) { return name + " (" + pc + " pc, " + n + " stars)"; },
		realpublished: function (age) { return "Published age: " + age + "."; },
		realmissing: "The members of %c could not be loaded (no file; offline before it was ever loaded?). The picture is as it was.",
		realdamaged: "The members' file of %c is damaged or incomplete, so it is not shown. The picture is as it was; reload the page to try again.",
		fitincomplete: "No misfit curve for a cluster this young: its brightest members, the turn-off, are missing from the list, or too few and too uncertain in colour to score an age. Read the age from the top of the main sequence, where the members stop.",
		fitworking: "Working out the misfit…",
		realrows: function (name, n) { return n + " members of " + name + " (Gaia)."; },
	},
	ja: {
		realcluster: "実際の星団", realnone: "なし", realshowage: "発表された年齢を表示",
		realentry: function (name, pc, n) { return name + "（" + pc + " pc、" + n + " 個）"; },
		realpublished: function (age) { return "発表された年齢：" + age + "。"; },
		realmissing: "%cのメンバーのデータを読み込めませんでした（ファイルがないか、一度も読み込まないままオフラインになっています）。図は元のままです。",
		realdamaged: "%cのメンバーのファイルが壊れているか途中で切れているため、表示しません。図は元のままです。ページを読み込み直してください。",
		fittitle: "年齢ごとのずれ",
		fitincomplete: "この若い星団には、ずれの曲線はありません。転向点にあたる最も明るい星がリストに欠けているか、少なすぎて色も不確かなため、年齢を採点できません。年齢は主系列の上端（メンバーが途切れるところ）から読み取ります。",
		fitworking: "ずれを計算しています…",
		realtitle: "実際の星団のメンバー", realcsv: "メンバーの表をダウンロード（CSV）",
		realrows: function (name, n) { return name + "のメンバー " + n + " 個（Gaia）。"; },
		threal: "星団", thsource: "Gaia ソースID", threlease: "Gaia のリリース", thg: "G（等級）",
		thbprp: "BP−RP（等級）", thflags: "注記",
	},
};
