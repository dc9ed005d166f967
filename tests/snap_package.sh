#!/bin/sh
# snap_package.sh: the .deb, built by CPack from a build of its own, unpacked with dpkg -x into a
# temporary root: every file where the conventions put it, Depends from the shared libraries, and
# that root's vevo-snap writing a PNG with no display.
# Usage: snap_package.sh SOURCE_DIR CMAKE CPACK
set -eu
src=$1 cmake=$2 cpack=$3
tmp=$(mktemp -d /tmp/vevo-package.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake" -S "$src" -B "$tmp/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DVEVO_BENCH=OFF >"$tmp/log" 2>&1 ||
	{ cat "$tmp/log"; fail "configure"; }
"$cmake" --build "$tmp/build" -j 2 >"$tmp/log" 2>&1 || { cat "$tmp/log"; fail "build"; }
(cd "$tmp/build" && "$cpack" -G DEB >"$tmp/log" 2>&1) || { cat "$tmp/log"; fail "cpack"; }
set -- "$tmp"/build/vevo_*.deb
deb=$1
[ -f "$deb" ] || fail "no .deb in $tmp/build"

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
usr/share/man/man1/vevo.1
usr/share/man/man1/vevo-snap.1"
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
	LC_ALL=C.UTF-8 groff -man -ww -z -Tutf8 usr/share/man/man1/$page.1 2>"$tmp/log" || fail "man page $page"
	[ ! -s "$tmp/log" ] || { cat "$tmp/log"; fail "man page $page has warnings"; }
done

# The unpacked vevo-snap finds its libraries in the system and needs no display.
ldd usr/bin/vevo-snap | grep -q "not found" && fail "vevo-snap misses a library"
env -u DISPLAY -u WAYLAND_DISPLAY usr/bin/vevo-snap --mass 1.0 --step 60 -o "$tmp/star.png" || fail "vevo-snap failed"
[ "$(od -An -c -N4 "$tmp/star.png" | tr -d ' ')" = "211PNG" ] || fail "not a PNG"
[ "$(size "$tmp/star.png")" = "800x600" ] || fail "PNG is not 800x600"
[ "$(usr/bin/vevo-snap --version)" = "vevo-snap $(dpkg-deb -f "$deb" Version)" ] || fail "version differs from the package's"
echo "ok: $deb"
