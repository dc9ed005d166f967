// config.h: the program's tunables in one place: the picture's size, the masses the keys reach,
// where the supernova begins, the paces of play, the colour maps, and the cluster and kept tracks.
//
// Every front end reads them from here (the page through the module's calls), so that a bound
// or a pace is written once. The drawing's own colours and coordinates are the picture itself,
// not settings, and stay with the code that draws them.
#ifndef VEVO_CONFIG_H
#define VEVO_CONFIG_H

// The picture: the window's drawing area as it first opens, in pixels.
enum { picw = 800, pich = 600 };

// The masses the keys reach, solar masses: massmin to massmax in steps of massstep. The keys
// stop a tenth of a step inside each bound (0.81, 9.99), between the last two reachable masses,
// so that unrounded sums of massstep still stop at exactly massmin and massmax.
inline constexpr double massmin = 0.8, massmax = 10.0, massstep = 0.1;

// How many masses the keys reach: 93, the stars of a cluster.
inline constexpr int nmasses = (int)((massmax - massmin) / massstep + 1.5);

// Stars of this mass and more end in a supernova, lighter ones as white dwarfs. Masses are whole
// hundredths, and the tables hold the heaviest white-dwarf track at 7.99 and the lightest
// supernova track at 8.00: the threshold lies between the two, so that the track, its last
// step, the captions, the age and the ring all agree at every hundredth.
inline constexpr double snmass = 7.995;

// Play's paces in steps per second, slow to fast: a whole life of 189 steps in about 40 s, 10 s
// and 3 s.
enum { npaces = 3 };
inline constexpr int paces[npaces] = {5, 19, 60};

// The high-contrast colour map for bright rooms and projectors: the two colours of the diagram
// it replaces, as the core draws them, and the 8-bit colours their pixels become. The lines and
// labels become a light blue of 7.6:1 against black (WCAG 2 contrast, 2.4:1 before), the track a
// sky blue of 13.1:1 that stays apart from the lines (1.7:1 between the two) and from the star's
// pale blues. docs/colours.md has the figures.
struct colourmap {
	float gl[3];         // a colour the core draws with, as given to glColor4f
	unsigned char to[3]; // what its pixels become, 8-bit RGB
};
enum { ncontrast = 2 };
inline constexpr colourmap contrastmap[ncontrast] = {
	{{0.1f, 0.2f, 0.8f}, {120, 150, 255}}, // frame, ticks, radius lines, main sequence, labels
	{{0.3f, 0.4f, 1.0f}, {0, 224, 255}},   // the track and its start circle
};

// The cluster: every mass the keys reach, each a dot of this radius in pixels (a disc five pixels
// across, which neighbours on the main sequence overlap without hiding), at one age.
enum { clusterdot = 2 };

// The age control's range in 10^8 years, the model's unit: from 1 million years, younger than
// any star leaves the main sequence here, to 13.8 billion, the age of the universe.
inline constexpr double agemin = 0.01, agemax = 138.0;

// Tracks kept beside the current one: at most maxkept, each in a colour of its own, which it
// keeps while it is kept. Each is at least 5.9:1 against the black background (WCAG 2; 3:1 is
// asked of lines) and none is a colour the high-contrast map replaces, so they are the same in
// both maps. Their hues are ones the picture has nowhere else (green, magenta, crimson against
// the star's orange to pale blue, the blues of the diagram and the track, the white captions):
// each lies at least 54 apart (CIE76) from every other colour of the picture and at least 82
// from the other two. docs/colours.md has the figures.
enum { maxkept = 3 };
inline constexpr float keptcolours[maxkept][3] = {
	{0.2f, 0.8f, 0.2f}, // green (51, 204, 51), 9.8:1
	{1.0f, 0.2f, 1.0f}, // magenta (255, 51, 255), 7.2:1
	{1.0f, 0.2f, 0.4f}, // crimson (255, 51, 102), 5.9:1
};

#endif
