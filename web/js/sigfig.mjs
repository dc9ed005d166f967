// sigfig.mjs: a number to three significant figures as the page writes it (2.40, 0.794, 34,000;
// 3.5 without trailing zeros), written here rather than by Intl.NumberFormat.
//
// Both languages write numbers alike: a point before the decimals, commas between thousands. A
// browser's first number formatter loads its locale data, which took 30 ms of the task that drew
// the page's first frame; these few lines give the same text (tests/web/units.mjs holds them to
// Intl.NumberFormat): the number is rounded half away from zero in the shortest decimal digits
// that read back as it (2.345 is "2.35", as 2.345 is what the reader sees), as the formatter does.

// v rounded to three significant figures, written with at least min of them (1 to 3: trailing
// zeros beyond min dropped), the whole part grouped by commas where grouping is true.
export function sigfig(v, min, grouping) {
	if (!isFinite(v))
		return v !== v ? "NaN" : v > 0 ? "∞" : "-∞";
	const sign = v < 0 || Object.is(v, -0) ? "-" : "";
	// The shortest digits: "2.345e+0" gives 2345 and the power of ten of its first digit.
	const m = /^(\d)(?:\.(\d+))?e([+-]\d+)$/.exec(Math.abs(v).toExponential());
	let digits = (m[1] + (m[2] || "")).split("").map(Number), exp = Number(m[3]);
	if (digits[0] === 0)
		digits = [0], exp = 0;
	if (digits.length > 3) {
		const up = digits[3] >= 5;
		digits.length = 3;
		for (let i = 2; up && i >= 0; i--) {
			if (digits[i] < 9) {
				digits[i]++;
				break;
			}
			digits[i] = 0;
			if (i === 0) {
				digits.unshift(1);
				digits.length = 3;
				exp++;
			}
		}
	}
	while (digits.length < 3)
		digits.push(0);
	// Trailing zeros beyond min go (those of the whole part come back below).
	while (digits.length > min && digits[digits.length - 1] === 0)
		digits.length--;
	let whole, frac;
	if (exp < 0) {
		whole = "0";
		frac = "0".repeat(-exp - 1) + digits.join("");
	} else {
		const all = digits.join("") + "0".repeat(Math.max(0, exp + 1 - digits.length));
		whole = all.slice(0, exp + 1);
		frac = all.slice(exp + 1);
	}
	if (grouping)
		whole = whole.replace(/\B(?=(\d{3})+$)/g, ",");
	return sign + whole + (frac ? "." + frac : "");
}
