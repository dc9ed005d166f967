// captions.cpp: the one table of the picture's caption texts, in Japanese and in English, and the stage of a segment.
#include "internal.h"

// Japanese is the program's own wording. The English is ASCII alone: the font draws its Latin
// glyphs as single bytes, eight pixels wide, and the arrow or any other sign outside ASCII would
// come out as a full-width glyph. Each English text fits the cells its caption has on the row
// y = 24 before the next one begins: the mass 14 (x 48..159), the age 19 (160..311), the label
// 6 (312..359) and the stage 55 (360..799).
static const char *const texts[][2] = {
	{"質量:", "Mass:"},      // before the mass, five wide
	{"年齢:", "Age:"},       // before the age, five wide
	{" 億年", "x10^8 yr"},   // after the age: its unit
	{"段階: ", "Stage:"},    // at x = 312, ending at 360
	{"", " "},              // before the stage: the Japanese label ends in its own blank
	// The stages, in order of a star's life.
	{"水素燃焼 (H→He) [主系列星]", "Hydrogen burning (H->He) [main-sequence star]"},
	{"ヘリウムコア収縮 [準巨星]", "Helium core contraction [subgiant]"},
	{"ヘリウムコア収縮 [赤色巨星]", "Helium core contraction [red giant]"},
	{"ヘリウム燃焼 (He→C,O) [クランプ星/ブルーループ星]", "Helium burning (He->C,O) [clump star / blue-loop star]"},
	{"炭素酸素コア収縮 [漸近巨星]", "Carbon-oxygen core contraction [asymptotic giant]"},
	{"惑星状星雲を経て白色矮星へ", "Through a planetary nebula to a white dwarf"},
	{"白色矮星へ", "To a white dwarf"},
	{"超新星爆発", "Supernova explosion"},
	// The cluster's turn-off, on the row below the captions from x = 48: its mass follows, five
	// wide (">10.00" above the range), or the word for a cluster whose every star has left the
	// main sequence; 15 cells at most, well before the legend at x = 360.
	{"転向点:", "Turn-off:"},
	{" なし", " none"},
	// The cluster's table: the row of a star no longer there.
	{"超新星爆発で消滅", "Gone in its supernova explosion"},
	// The turn-off of the model's fine grid, inside the diagram's top left corner: the name,
	// then its mass, Teff and L with their units after them.
	{"等時線の転向点:", "Isochrone turn-off:"},
	{"太陽質量", " Msun"},
	{"太陽光度", " Lsun"},
};

const char *captext(int k, int en) { return texts[k][en ? 1 : 0]; }

int supernova(double m) { return m > snmass; }

const char *stagetext(int k, int en) { return captext(tstages + k, en); }

// The stage follows the point at the start of the star's segment i.
int stageof(int i, double m)
{
	bool sn = supernova(m);
	if (i <= 7)
		return stagems;
	if (i <= 11)
		return stagesub;
	if (i <= 13)
		return stagerg;
	if (i <= 29)
		return stagehe;
	if (!sn && i <= 36)
		return stageagb;
	if (!sn && i <= 39)
		return stagepn;
	if (!sn)
		return stagewd;
	if (i <= 35)
		return stageagb;
	return stagesn;
}

const char *stagename(int i, double m, int en) { return stagetext(stageof(i, m), en); }
const char *caption(int i, double m) { return stagename(i, m, 0); }
const char *english(int i, double m) { return stagename(i, m, 1); }
