// exports.h: the functions the page calls in the module (web.cpp), listed once.
//
// VEVO_EXPORTS(X) lists them as X(return type, name, parameters). From this one list the link's
// export flags are made (web/CMakeLists.txt reads it), web.cpp's definitions are checked (this
// header declares each with C linkage, so a definition with other types fails to compile and a
// missing one fails to link), and so are the page's calls: tools/exports.mjs holds core.mjs's
// m._vevo_* calls to the list at every build of the page's script. A new call is one row here,
// its definition in web.cpp and its use in core.mjs.
#ifndef VEVO_EXPORTS_H
#define VEVO_EXPORTS_H

#define VEVO_EXPORTS(X)                                          \
	/* start, keys, settings, the frame */                       \
	X(void, vevo_start, (void))                                  \
	X(int, vevo_stylekey, (int key))                             \
	X(int, vevo_arrowkey, (int key))                             \
	X(void, vevo_frame, (void))                                  \
	X(void, vevo_settle, (void))                                 \
	X(unsigned char *, vevo_buffer, (void))                      \
	X(void, vevo_setlang, (int en))                              \
	X(void, vevo_setcolors, (int hc))                            \
	/* the state */                                              \
	X(double, vevo_mass, (void))                                 \
	X(int, vevo_step, (void))                                    \
	X(int, vevo_shown, (void))                                   \
	X(int, vevo_last, (void))                                    \
	X(int, vevo_style, (void))                                   \
	X(const char *, vevo_agetext, (void))                        \
	/* the program's settings */                                 \
	X(int, vevo_width, (void))                                   \
	X(int, vevo_height, (void))                                  \
	X(double, vevo_massmin, (void))                              \
	X(double, vevo_massmax, (void))                              \
	X(double, vevo_massstep, (void))                             \
	X(int, vevo_npaces, (void))                                  \
	X(int, vevo_pace, (int k))                                   \
	X(int, vevo_nkeyhelp, (void))                                \
	X(const char *, vevo_keyhelp, (int k))                       \
	/* stages, runs and the table of the settled track */        \
	X(int, vevo_nstages, (void))                                 \
	X(const char *, vevo_stagename, (int k, int en))             \
	X(int, vevo_runs, (void))                                    \
	X(int, vevo_runfirst, (int k))                               \
	X(int, vevo_runlast, (int k))                                \
	X(const char *, vevo_csvhead, (void))                        \
	X(const char *, vevo_csvrow, (int s))                        \
	/* the cluster, the age and the kept tracks */               \
	X(void, vevo_setcluster, (int on))                           \
	X(int, vevo_cluster, (void))                                 \
	X(double, vevo_agemin, (void))                               \
	X(double, vevo_agemax, (void))                               \
	X(void, vevo_setage, (double a))                             \
	X(double, vevo_age0, (void))                                 \
	X(int, vevo_maxkept, (void))                                 \
	X(int, vevo_keep, (double m))                                \
	X(int, vevo_unkeep, (int k))                                 \
	X(int, vevo_nkept, (void))                                   \
	X(double, vevo_kept, (int k))                                \
	X(int, vevo_keptcolour, (int k))                             \
	X(int, vevo_nmasses, (void))                                 \
	X(double, vevo_clustermass, (int k))                         \
	X(int, vevo_clusterstep, (double m, double a))               \
	X(double, vevo_turnoff, (double a))                          \
	X(int, vevo_clustercount, (double a, int k))                 \
	X(const char *, vevo_clusterhead, (void))                    \
	X(const char *, vevo_clusterrow, (int k, double a))          \
	/* the numbers of any mass at any step */                    \
	X(double, vevo_mage, (double m, int s))                      \
	X(double, vevo_mteff, (double m, int s))                     \
	X(double, vevo_mlum, (double m, int s))                      \
	X(double, vevo_mrad, (double m, int s))                      \
	X(int, vevo_mstage, (double m, int s))                       \
	/* a real cluster's members, the misfit, the age control's positions */ \
	X(void, vevo_clearmembers, (void))                           \
	X(int, vevo_addmember, (double teff, double lum, double dteff, int flags)) \
	X(int, vevo_nmembers, (void))                                \
	X(int, vevo_membersout, (void))                              \
	X(double, vevo_misfit, (double a, int complete))             \
	X(int, vevo_nagepos, (void))                                 \
	X(double, vevo_agepos, (int i))

extern "C" {
#define VEVO_EXPORT_DECLARE(ret, name, params) ret name params;
VEVO_EXPORTS(VEVO_EXPORT_DECLARE)
#undef VEVO_EXPORT_DECLARE
}

#endif
