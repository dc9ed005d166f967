// realwords.mjs: the words of the real clusters (real.mjs, misfitcurve.mjs, realtable.mjs), in each
// language; words.mjs puts them into its tables. English words of index.html are the page's own.
export const realwords = {
	en: {
		// The chooser's entry: the common name, the distance in parsecs and the members.
		realentry: function (name, pc, n) { return name + " (" + pc + " pc, " + n + " stars)"; },
		realpublished: function (age) { return "Published age: " + age + "."; },
		realmissing: "The members of %c could not be loaded (no file; offline before it was ever loaded?). The picture is as it was.",
		realdamaged: "The members' file of %c is damaged or incomplete, so it is not shown. The picture is as it was; reload the page to try again.",
		fitincomplete: "No misfit curve: the list lacks the brightest members, or has too few to score an age. Read the age at the top of the main sequence, where the members stop.",
		fitcaption: "Misfit against age: lowest where the model fits best",
		fitworking: "Working out the misfit…",
		realrows: function (name, n) { return n + " members of " + name + " (Gaia)."; },
	},
	ja: {
		realcluster: "実際の星団", realnone: "なし", realshowage: "発表された年齢を表示",
		realentry: function (name, pc, n) { return name + "（" + pc + " pc、" + n + " 個）"; },
		realpublished: function (age) { return "発表された年齢：" + age + "。"; },
		realmissing: "%cのメンバー星のデータを読み込めませんでした（ファイルがないか、一度も読み込まないままオフラインになっています）。図は元のままです。",
		realdamaged: "%cのメンバー星のファイルが壊れているか途中で切れているため、表示しません。図は元のままです。ページを読み込み直してください。",
		fittitle: "年齢ごとのずれ",
		fitincomplete: "ずれの曲線はありません。明るい星がリストに欠けているか、少なすぎて年齢を決められないためです。年齢は主系列の上端（メンバー星が途切れるところ）で読み取ります。",
		fitcaption: "年齢ごとのずれ：いちばん低いところでモデルがよく合う",
		fitworking: "ずれを計算しています…",
		realtitle: "実際の星団のメンバー星", realcsv: "メンバー星の表をダウンロード（CSV）",
		realrows: function (name, n) { return name + "のメンバー星 " + n + " 個（Gaia）。"; },
		threal: "星団", thsource: "Gaia ソースID", threlease: "Gaia のデータリリース", thg: "G（等級）",
		thbprp: "BP−RP（等級）", thflags: "注記",
	},
};
