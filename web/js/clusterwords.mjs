// clusterwords.mjs: the words of the cluster, the kept tracks and play by age (cluster.mjs,
// kept.mjs, clusterdata.mjs, clusterlink.mjs), in each language; words.mjs puts them into its
// tables. Ages come written already, in the page's one form (agewords).
export const clusterwords = {
	en: {
		// The stages by short names, in the core's order, and the stars gone in their supernova.
		stageshort: ["main sequence", "subgiant", "red giant", "helium burning", "asymptotic giant", "planetary nebula",
			"white dwarf", "supernova"],
		gonerow: "Gone in its supernova explosion",
		// The stars counted by what they are (never by what burns in them), as [one, many], in the
		// core's order of stages, and the stars gone in their supernova last.
		kinds: [["main-sequence star", "main-sequence stars"], ["subgiant", "subgiants"], ["red giant", "red giants"],
			["helium-burning giant", "helium-burning giants"], ["asymptotic giant", "asymptotic giants"],
			["star shedding a planetary nebula", "stars shedding a planetary nebula"], ["white dwarf", "white dwarfs"],
			["star exploding as a supernova", "stars exploding as supernovae"], ["gone in a supernova", "gone in supernovae"]],
		count: function (k, n) { return n + " " + clusterwords.en.kinds[k][n === 1 ? 0 : 1]; },
		// The cluster at the picture's age: the age in words, the turn-off (its mass written, "" above
		// the masses shown, null for none), the counts as [kind, n] of the kinds that have stars,
		// then the star itself (v.step: its step in words, stepof's).
		turnoffwords: function (v) {
			if (v.turnoff === null)
				return "No star is on the main sequence any more.";
			if (v.turnoff === "")
				return "Turn-off above " + v.massmax + " solar masses: every star is still on the main sequence.";
			return "Turn-off at " + v.turnoff + " solar masses.";
		},
		// The turn-off in the age control's room, where it is always in view: short, and kept on one
		// line (no-break spaces), so that its number never starts a line of its own.
		turnoffshort: function (v) {
			return v.turnoff === null ? "turn-off:\u00a0none" : v.turnoff === "" ? "turn-off\u00a0above\u00a0" + v.massmax :
				"turn-off\u00a0" + v.turnoff;
		},
		clusterstatus: function (v) {
			const e = ["Cluster at " + v.age + ".", clusterwords.en.turnoffwords(v)];
			e.push("Stars: " + v.counts.map(function (c) { return clusterwords.en.count(c[0], c[1]); }).join(", ") + ".");
			e.push("The star of " + v.mass + " solar masses: step " + v.step + ", " + v.stage + ".");
			return e.join(" ");
		},
		agevalue: function (years) { return years; },
		keptname: function (m) { return m + " solar masses"; },
		unkeepname: function (m) { return "Remove the track of " + m + " solar masses"; },
		keptfull: "Three tracks are kept already: remove one to keep another.",
		keptalready: "This track is kept already.",
		clusterrow: function (age, n) { return "The cluster's " + n + " stars at " + age + "."; },
		// The table's own words: its turn-off row's mark, the spreadsheet's headings (the age of each
		// star's step in the sheet's unit, million years), and the star now's age in the cluster.
		turnoffmark: "turn-off",
		// The word of the age in the caption text and the star now, which no element of the page
		// carries for the English table to read (the cluster's column is the step's age).
		thage: "Age",
		clustersheethead: ["Mass (Sun = 1)", "Step", "Age of the star's step in the model (million years)", "log Teff",
			"Surface temperature (K)", "log L", "Luminosity (Sun = 1)", "Radius (Sun = 1)", "Stage"],
		// The age a link's unreadable age leaves.
		linkownage: "the age of the star's step",
		none: "none",
	},
	ja: {
		byage: "一定の年数ずつ", ageslider: "年齢", cluster: "星団", keep: "この進化の道すじを残す", legend: "残した進化の道すじ",
		clustertitle: "星団", clustercsv: "星団の表をダウンロード（CSV）", thmass: "質量（太陽 = 1）",
		clusterhelptitle: "星団と進化の道すじの比較（先生方へ）",
		clusterhelp: "「星団」は、キーで選べるすべての質量（0.8〜10.0 太陽質量、0.1 きざみの 93 個）の星が同時に生まれたとして、" +
			"ある年齢でのようすを、表面温度に応じた色の小さな点で描きます。輪で囲んだ点が転向点（まだ主系列にとどまっている" +
			"いちばん重い星）で、その質量が図の上に表示されます。星団の年齢は選んでいる星の年齢と同じで、◀ ▶ で星を進めたり" +
			"戻したりすると星団全体もいっしょに年をとります。▲ ▼ では、同じ年齢のまま星団の別の星を選びます。「年齢」の" +
			"スライダーでは、100万年から138億年までの年齢を直接指定できます。",
		turnoffhelp: "星団の年齢の読み方：星団が古いほど、転向点の星は軽く、暗く、赤く（表面温度が低く）なります。観測した" +
			"星団の主系列が途切れるあたりの星の色（表面温度）と明るさに、図の転向点の星が重なるまで年齢を動かし、そのときの" +
			"年齢を読み取ります。このモデルでは、転向点が 5.0 太陽質量ならおよそ1億年、1.3 太陽質量ならおよそ35億年です。",
		limitshelp: "モデルの限界：このモデルで扱う質量は 0.8〜10 太陽質量だけです。およそ2100万年より若い星団では" +
			"すべての星がまだ主系列にいるので、転向点は 10 太陽質量より上にあります（「>10.00」と表示）。宇宙の年齢である" +
			"138億年でも転向点はおよそ 0.9 太陽質量で、これより軽い転向点をもつほど古い星団は宇宙にありません。",
		ageshelp: "年齢と各段階の期間は、このモデルによるものです。広く使われている恒星進化の簡略なモデルと比べると、" +
			"主系列とヘリウム燃焼の期間は約 20 % 以内で一致しますが、漸近巨星分枝の期間はここでは 3〜7 倍、1〜2 太陽質量の星の" +
			"準巨星の期間は 2〜4 倍長くなっています。",
		kepthelp: "「この進化の道すじを残す」は、今の星の進化の道すじを 3 本まで残します。それぞれ別の色で描かれ、" +
			"その上に今の星と同じ年齢の星が示され、ボタンの下の凡例に並びます。凡例のボタンを押すと消えます。" +
			"リンクの keep では質量を 0.01 きざみで指定できます（keep=7.99 なら 7.99。vevo-snap の --keep と同じ）。" +
			"キーで選べるのは 0.1 きざみです。速さを「一定の年数ずつ」にすると 1 秒ごとに同じ年数だけ進むので、太陽の一生では" +
			"主系列の期間がほとんどを占めます。再生中は説明文の上の帯が、星の各段階をその期間に比例した幅で並べ、今の年齢に" +
			"印を付けて示します。星団では速さの設定にかかわらず年齢を進め、年齢の 1 けた分（100万年から1000万年、1000万年から" +
			"1億年…）ごとに同じ時間をかけます。そのとき帯は年齢をこの目盛り（対数目盛り）で示し、けたごとに区切って値を書き込みます。",
		stageshort: ["主系列", "準巨星", "赤色巨星", "ヘリウム燃焼", "漸近巨星分枝", "惑星状星雲", "白色矮星", "超新星爆発"],
		gonerow: "超新星爆発で消滅",
		kinds: ["主系列星", "準巨星", "赤色巨星", "ヘリウム燃焼中の巨星", "漸近巨星分枝星", "惑星状星雲を放出中の星", "白色矮星",
			"超新星爆発中の星", "超新星で消滅"],
		// A kind, its number and its counter kept on one line (no-break spaces): 「白色矮星 54 個」.
		count: function (k, n) { return clusterwords.ja.kinds[k] + "\u00a0" + n + "\u00a0個"; },
		turnoffwords: function (v) {
			if (v.turnoff === null)
				return "主系列の星はもうありません。";
			if (v.turnoff === "")
				return "転向点は " + v.massmax + " 太陽質量より上で、すべての星がまだ主系列にいます。";
			return "転向点 " + v.turnoff + " 太陽質量。";
		},
		turnoffshort: function (v) {
			return v.turnoff === null ? "転向点：なし" : v.turnoff === "" ? "転向点\u00a0" + v.massmax + "\u00a0より上" :
				"転向点\u00a0" + v.turnoff;
		},
		clusterstatus: function (v) {
			const j = ["星団の年齢 " + v.age + "。", clusterwords.ja.turnoffwords(v)];
			j.push("星の数：" + v.counts.map(function (c) { return clusterwords.ja.count(c[0], c[1]); }).join("、") + "。");
			j.push(v.mass + " 太陽質量の星：ステップ " + v.step + "、" + v.stage + "の段階。");
			return j.join("");
		},
		agevalue: function (years) { return years; },
		keptname: function (m) { return m + " 太陽質量"; },
		unkeepname: function (m) { return m + " 太陽質量の進化の道すじを消す"; },
		keptfull: "進化の道すじはもう 3 本残しています。別の進化の道すじを残すには、どれかを消してください。",
		keptalready: "この進化の道すじはもう残しています。",
		clusterrow: function (age, n) { return "年齢 " + age + "の星団の " + n + " 個の星。"; },
		turnoffmark: "転向点",
		clustersheethead: ["質量（太陽 = 1）", "ステップ", "モデルでのこのステップの年齢（億年）", "log Teff", "表面温度（K）", "log L",
			"光度（太陽 = 1）", "半径（太陽 = 1）", "段階"],
		thstepage: "モデルでのこのステップの年齢", clustersheet: "星団の表を Excel 用にダウンロード（CSV）",
		linkownage: "星のステップの年齢",
		none: "なし",
	},
};
