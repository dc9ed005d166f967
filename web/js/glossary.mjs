// glossary.mjs: what each stage of the model is, in each language, by the core's stage number (the
// order of its captions): what burns, what the star looks like, what comes next; one or two
// sentences each, for the help (words.mjs puts each list into its language's table).
export const glossary = {
	en: [
		"Hydrogen fuses into helium in the core; the star shines steadily and spends most of its life here. " +
			"When the hydrogen in the core runs out, the core begins to contract.",
		"Hydrogen burning in the core has stopped: the core is now helium, which does not burn yet, and it contracts while " +
			"hydrogen burns in a shell around it. The star swells and cools a little, and next becomes a red giant.",
		"The helium core goes on contracting and heating while the star swells into a large, cool, red and very " +
			"bright giant. When the core is hot enough, helium begins to burn.",
		"Helium fuses into carbon and oxygen in the core; the star, smaller again, stays in one place on the " +
			"diagram (a clump star) or, if heavier, swings to hotter temperatures and back (a blue loop). When the " +
			"helium in the core runs out, the carbon-oxygen core contracts.",
		"The carbon-oxygen core contracts while helium and hydrogen burn in shells around it, and the star swells " +
			"into a giant larger and brighter than before. A star lighter than about 8 solar masses then sheds its " +
			"outer layers; a heavier one (8 to 10 solar masses here) is at this stage a red supergiant, though the " +
			"picture's caption names the stage after the lighter stars' asymptotic giant branch, and then explodes as a supernova.",
		"The star blows off its outer layers, which glow around it as a planetary nebula. The hot core left " +
			"behind moves quickly left (hotter) and then down (fainter) on the diagram, becoming a white dwarf.",
		"Nothing burns any more: a small, hot remnant about the size of the Earth slowly cools and fades. The " +
			"track ends here, but the cooling goes on for billions of years.",
		"The core of a heavy star collapses and the star explodes, for a short time as bright as a whole galaxy. " +
			"A neutron star or a black hole is left; the track ends here.",
	],
	ja: [
		"中心核で水素がヘリウムに変わる核融合が起き、星は安定して輝きます。一生の大部分をこの段階で過ごし、" +
			"中心核の水素がなくなると中心核が縮み始めます。",
		"中心核での水素の燃焼が終わり、ヘリウムだけになった中心核は、ヘリウムがまだ燃えないまま縮んでいきます。" +
			"そのまわりの殻で水素が燃え、星は少しふくらんで表面温度が下がり、やがて赤色巨星になります。",
		"ヘリウムの中心核はさらに縮みながら高温になり、星は大きくふくらんで、表面温度が低く赤い、とても明るい巨星になります。" +
			"中心核が十分に高温になると、ヘリウムが燃え始めます。",
		"中心核でヘリウムが炭素と酸素に変わり、ふたたび小さくなった星は、HR 図の上でほぼ一か所にとどまる（クランプ星）か、" +
			"重い星では高温側へ移ってまた戻ります（ブルーループ星）。中心核のヘリウムがなくなると、炭素と酸素でできた中心核が縮み始めます。",
		"炭素と酸素でできた中心核が縮み、そのまわりの殻でヘリウムと水素が燃えて、星は前よりも大きく明るい巨星" +
			"（漸近巨星分枝星）になります。質量が太陽の約 8 倍より小さい星はこのあと外側の層を放出しますが、それより重い星" +
			"（このモデルでは 8〜10 倍）はこの段階では赤色超巨星で（図の表示は軽い星にならって「漸近巨星」としています）、" +
			"やがて超新星爆発を起こします。",
		"星は外側の層を放出し、それが残った中心核に照らされて輝く惑星状星雲になります。高温の中心核は HR 図の上を" +
			"左（高温側）へすばやく移り、それから下（暗い側）へ進んで白色矮星になります。",
		"もう何も燃えず、地球ほどの大きさの小さく高温の星が残って、ゆっくり冷えて暗くなっていきます。" +
			"進化の道すじはここで終わりますが、冷えていく過程は何十億年も続きます。",
		"重い星の中心核が一気につぶれて星全体が爆発し、しばらくの間、銀河全体に匹敵するほど明るく輝きます。あとには" +
			"中性子星かブラックホールが残り、進化の道すじはここで終わります。",
	],
};
