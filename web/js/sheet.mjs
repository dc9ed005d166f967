// sheet.mjs: the data panel's tables as CSV files for a spreadsheet in a classroom: headings and
// stages in the page's language, UTF-8 with a byte-order mark and CRLF line ends, which Excel on
// Japanese Windows needs to read UTF-8 (without the mark it takes the file for Shift_JIS and the
// Japanese comes out garbled). The plain CSV, vevo-snap's, is the core's own and is not made here.
//
// The numbers are the fields of the core's rows, unchanged, so that a sheet and vevo-snap's file
// agree digit for digit; the age alone is moved into the language's unit by moving its decimal
// point (10^8 years to million years in English), which rounds nothing.

// One row of the core's table into its fields: its captions are quoted, as they hold commas.
export function fields(line) {
	return line.replace(/\r?\n$/, "").match(/("[^"]*"|[^,]*)(,|$)/g).slice(0, -1).map(function (x) {
		return x.replace(/,$/, "").replace(/^"|"$/g, "");
	});
}

// A text field, quoted as CSV quotes (a quote inside doubled); numbers stay bare.
function quote(t) {
	return "\"" + String(t).replace(/"/g, "\"\"") + "\"";
}

// The file: the mark, then each row's fields joined by commas and ended by CRLF.
function file(rows) {
	return "\ufeff" + rows.map(function (r) { return r.join(",") + "\r\n"; }).join("");
}

// An age of the core's table (10^8 years, four decimals) as a whole number of its last digit,
// 10^4 years: sums of these are exact.
export function tenk(age) {
	const p = age.split(".");
	return Number(p[0]) * 10000 + Number((p[1] || "").padEnd(4, "0"));
}

// A number of 10^4 years in the sheet's unit: 億年 (four decimals, the core's own form) or
// million years (two decimals).
function unit(n, w) {
	const per = w.sheetunit, whole = Math.floor(n / per), part = String(n - whole * per).padStart(String(per).length - 1, "0");
	return whole + "." + part;
}

// The whole track: header, then one row per step (rows: the core's CSV lines of steps 0..last).
export function tracksheet(lines, w, stagename) {
	const out = [w.sheethead.map(quote)];
	lines.forEach(function (line) {
		const f = fields(line);
		out.push([f[0], unit(tenk(f[1]), w), f[2], f[3], f[4], f[5], f[6], quote(stagename(Number(f[0])))]);
	});
	return file(out);
}

// The cluster at one age (lines: the core's cluster table, header first): a row per mass; a star
// gone in its supernova has its mass and the words of its row alone, as in vevo-snap's table. The
// stage is the core's caption in the page's language (w.caption: 0 Japanese, 1 English).
export function clustersheet(lines, w) {
	const out = [w.clustersheethead.map(quote)];
	lines.slice(1).forEach(function (line) {
		const f = fields(line), stage = quote(f[8 + w.caption]);
		out.push(f[1] === "" ? [f[0], "", "", "", "", "", "", "", stage] :
			[f[0], f[1], unit(tenk(f[2]), w), f[3], f[4], f[5], f[6], f[7], stage]);
	});
	return file(out);
}

// The stage times: a row per stage run ({ first, last, name, moment }), each lasting from the
// age at its first step to the age at the next run's first step, the last run to the track's last
// step; so that the durations add up to the age of the last step exactly.
export function timessheet(lines, runs, w) {
	const age = function (s) { return tenk(fields(lines[s])[1]); };
	const out = [w.timeshead.map(quote)];
	runs.forEach(function (r, i) {
		const end = i + 1 < runs.length ? runs[i + 1].first : r.last;
		out.push([quote(r.name), r.first, r.last, unit(age(end) - age(r.first), w), quote(r.moment ? w.moment : "")]);
	});
	return file(out);
}
