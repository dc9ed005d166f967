// expect.h: the texts the tests expect the program to show: the captions in Japanese and in English,
// and the desktop viewer's help lines.
#ifndef EXPECT_H
#define EXPECT_H

#include <string>

namespace expect {

// A caption in both languages.
struct text {
	const char *ja, *en;
};

// The stage captions, in order of a star's life.
inline const text ms = {"水素燃焼 (H→He) [主系列星]", "Hydrogen burning (H->He) [main-sequence star]"};
inline const text sub = {"ヘリウムコア収縮 [準巨星]", "Helium core contraction [subgiant]"};
inline const text rg = {"ヘリウムコア収縮 [赤色巨星]", "Helium core contraction [red giant]"};
inline const text heb = {"ヘリウム燃焼 (He→C,O) [クランプ星/ブルーループ星]",
			 "Helium burning (He->C,O) [clump star / blue-loop star]"};
inline const text agb = {"炭素酸素コア収縮 [漸近巨星]", "Carbon-oxygen core contraction [asymptotic giant]"};
inline const text pn = {"惑星状星雲を経て白色矮星へ", "Through a planetary nebula to a white dwarf"};
inline const text wd = {"白色矮星へ", "To a white dwarf"};
inline const text sn = {"超新星爆発", "Supernova explosion"};
inline const text stages[] = {ms, sub, rg, heb, agb, pn, wd, sn};

// The caption row: the texts drawn at x = 48 (mass), 160 (age), 312 (label) and 360 (stage), all
// on row y = 24, for a mass and an age as the captions print them (five wide: " 1.00", "105.0").
// The English stage follows a blank, as the Japanese label ends in one.
enum { xmass = 48, xage = 160, xlabel = 312, xstage = 360, yrow = 24 };
inline std::string masscap(const char *num, bool en) { return (en ? "Mass:" : "質量:") + std::string(num); }
inline std::string agecap(const char *num, bool en)
{
	return en ? "Age:" + std::string(num) + "x10^8 yr" : "年齢:" + std::string(num) + " 億年";
}
inline const char *labelcap(bool en) { return en ? "Stage:" : "段階: "; }
inline std::string stagecap(const text &t, bool en) { return en ? std::string(" ") + t.en : t.ja; }

// What the desktop viewer prints on standard output as it starts.
inline const char help[] = "[0/1]         open/filled circle\n"
			   "[Up/Down]     change the mass\n"
			   "[Left/Right]  evolve\n"
			   "[ESC]  close the window\n";

}

#endif
