#!/bin/sh
# snap_package.sh: the .deb, built by CPack from a release-preset build of its own and checked by
# lintian, then unpacked with dpkg -x into a temporary root: every file where the conventions put
# it, the licences and changelog, Depends from the shared libraries, and that root's vevo-snap
# writing a PNG with no display.
# Usage: snap_package.sh SOURCE_DIR CMAKE CPACK
set -eu
src=$1 cmake=$2 cpack=$3
tmp=$(mktemp -d /tmp/vevo-package.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The release preset, as `setup.sh package` builds it (hardening flags included), in a folder of
# its own.
"$cmake" -S "$src" --preset release -B "$tmp/build" >"$tmp/log" 2>&1 ||
	{ cat "$tmp/log"; fail "configure"; }
"$cmake" --build "$tmp/build" -j 2 >"$tmp/log" 2>&1 || { cat "$tmp/log"; fail "build"; }
(cd "$tmp/build" && "$cpack" -G DEB >"$tmp/log" 2>&1) || { cat "$tmp/log"; fail "cpack"; }
set -- "$tmp"/build/vevo_*.deb
deb=$1
[ -f "$deb" ] || fail "no .deb in $tmp/build"

# lintian, with info, pedantic and experimental tags: every tag fails the test but the two that
# the placeholder maintainer address gives (documented in the README until the project has a
# real address). Named in full, address included, so that no other mail tag slips through.
lintian -I -E --pedantic --fail-on none "$deb" >"$tmp/lintian" 2>"$tmp/lintian.err" ||
	{ cat "$tmp/lintian" "$tmp/lintian.err"; fail "lintian did not run"; }
cat "$tmp/lintian"
allowed="E: vevo: bogus-mail-host Maintainer vevo@localhost
E: vevo: bogus-mail-host-in-debian-changelog vevo@localhost (for version $(dpkg-deb -f "$deb" Version)) [usr/share/doc/vevo/changelog.gz:1]"
if grep -vxF "$allowed" "$tmp/lintian" >"$tmp/tags"; then
	cat "$tmp/tags"
	fail "lintian: the tags above"
fi

# Depends names the libraries both programs link, found by dpkg-shlibdeps, and Mesa's drivers.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libc6 libpng16-16 libgif7 libegl1 libopengl0 libglut3.12 libgl1-mesa-dri; do
	case ", $depends," in
	*", $lib "* | *", $lib,"*) ;;
	*) fail "Depends lacks $lib" ;;
	esac
done

dpkg -x "$deb" "$tmp/root"
cd "$tmp/root"
want="usr/bin/vevo
usr/bin/vevo-snap
usr/share/applications/org.vevo.vevo.desktop
usr/share/metainfo/org.vevo.vevo.metainfo.xml
usr/share/man/man1/vevo.1.gz
usr/share/man/man1/vevo-snap.1.gz
usr/share/doc/vevo/copyright
usr/share/doc/vevo/changelog.gz"
for n in 16 24 32 48 64 128 256; do
	want="$want
usr/share/icons/hicolor/${n}x${n}/apps/vevo.png"
done
echo "$want" | sort >"$tmp/want"
find . -type f | sed 's|^\./||' | sort >"$tmp/got"
diff "$tmp/want" "$tmp/got" || fail "installed files differ from the list above (< wanted, > found)"
[ -x usr/bin/vevo ] && [ -x usr/bin/vevo-snap ] || fail "programs not executable"

# PNG width and height are the big-endian words at bytes 16 and 20.
size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $3 * 256 + $4 "x" $7 * 256 + $8}'; }
for n in 16 24 32 48 64 128 256; do
	[ "$(size usr/share/icons/hicolor/${n}x${n}/apps/vevo.png)" = "${n}x${n}" ] || fail "icon ${n}x${n} has another size"
done
grep -qx "Icon=vevo" usr/share/applications/org.vevo.vevo.desktop || fail "desktop entry names another icon"
grep -qx "Exec=vevo" usr/share/applications/org.vevo.vevo.desktop || fail "desktop entry runs another program"
for page in vevo vevo-snap; do
	gzip -dc usr/share/man/man1/$page.1.gz | LC_ALL=C.UTF-8 groff -man -ww -z -Tutf8 2>"$tmp/log" || fail "man page $page"
	[ ! -s "$tmp/log" ] || { cat "$tmp/log"; fail "man page $page has warnings"; }
done

# The changelog's latest entry is this version.
gzip -dc usr/share/doc/vevo/changelog.gz >"$tmp/changelog"
[ "$(dpkg-parsechangelog -l "$tmp/changelog" -S Version)" = "$(dpkg-deb -f "$deb" Version)" ] ||
	fail "changelog's latest entry is not version $(dpkg-deb -f "$deb" Version)"

# The copyright file (Debian's machine-readable format): each licence named for a group of files
# has its text in a paragraph of its own, and the efont notice, which its licence asks binary
# distributions to reproduce, is there in full, line for line as the data's record has it.
copyright=usr/share/doc/vevo/copyright
head -1 $copyright | grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
	fail "copyright is not in the machine-readable format"
awk '/^Files:/ { f = 1 } /^$/ { f = 0 } f && /^License:/ { sub(/^License: */, ""); print }' $copyright |
	sed 's/ and /\n/g; s/ or /\n/g' | sort -u >"$tmp/used"
awk '/^$/ { p = 1; next } p && /^License:/ { sub(/^License: */, ""); print } { p = 0 }' $copyright | sort -u >"$tmp/texts"
[ -s "$tmp/used" ] || fail "copyright names no licence"
missing=$(comm -23 "$tmp/used" "$tmp/texts")
[ -z "$missing" ] || fail "copyright has no text for: $missing"
sed -n '/^- Licence: BSD-3-Clause:/,/^###/p' "$src/core/data/LICENSES.md" | sed -n 's/^      \(.*[^ ]\)$/\1/p' >"$tmp/efont"
[ "$(wc -l <"$tmp/efont")" -gt 20 ] || fail "efont notice not found in core/data/LICENSES.md"
sed -n 's/^ \(.*[^ ]\)$/\1/p' $copyright | sed 's/^ *//' >"$tmp/bodies"
sed 's/^ *//' "$tmp/efont" | grep -vxFf "$tmp/bodies" >"$tmp/lost" && { cat "$tmp/lost"; fail "copyright lacks these lines of the efont notice"; }

# The unpacked vevo-snap finds its libraries in the system and needs no display.
ldd usr/bin/vevo-snap | grep -q "not found" && fail "vevo-snap misses a library"
env -u DISPLAY -u WAYLAND_DISPLAY usr/bin/vevo-snap --mass 1.0 --step 60 -o "$tmp/star.png" || fail "vevo-snap failed"
[ "$(od -An -c -N4 "$tmp/star.png" | tr -d ' ')" = "211PNG" ] || fail "not a PNG"
[ "$(size "$tmp/star.png")" = "800x600" ] || fail "PNG is not 800x600"
[ "$(usr/bin/vevo-snap --version)" = "vevo-snap $(dpkg-deb -f "$deb" Version)" ] || fail "version differs from the package's"
echo "ok: $deb"
