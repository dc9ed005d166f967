#!/bin/sh
# setup.sh: installs what is missing from Debian's packages, builds, and then starts the viewer
# ("run"), runs every test ("test", non-zero exit on any failure), builds and serves the browser
# edition ("web") or builds the Debian package ("package").
set -eu
cd "$(dirname "$0")"

what=${1:-run}
# The programs: the viewer (freeglut, GL, Xlib) and vevo-snap (EGL with Mesa, libpng, giflib);
# dpkg-dev for dpkg-buildflags, whose hardening flags the release build takes.
pkgs="g++ cmake make freeglut3-dev libgl-dev libgl1-mesa-dri libx11-dev libegl-dev libegl-mesa0
      libopengl-dev libpng-dev libgif-dev dpkg-dev"
case "$what" in
test)
	# Call level: GoogleTest. Real GL level: Mesa through EGL without a window. Whole
	# program: Xvfb, xdotool, Xlib. Generators: python3 and the fonts they read. Fuzzing:
	# clang's libFuzzer. Browser: Emscripten, esbuild (bundles the page's script), Chromium,
	# Firefox ESR, Node.js. Package:
	# dpkg-dev and file (CPack's shared-library dependencies), groff (manual pages), lintian and
	# the validators of the desktop entry and the metainfo. Benchmarks: Google Benchmark,
	# valgrind (callgrind counts) and GNU time (CPU time of a whole process). A Japanese font
	# for the browsers, so that the Japanese page is laid out with real glyphs, as a Japanese
	# reader's is.
	pkgs="$pkgs fonts-ipafont-gothic libgtest-dev libbenchmark-dev valgrind time libx11-dev zlib1g-dev
	      xvfb xdotool python3 xfonts-shinonome xfonts-jisx0213 xfonts-efont-unicode xfonts-intl-japanese
	      clang libclang-rt-14-dev emscripten esbuild chromium firefox-esr nodejs dpkg-dev file groff-base lintian desktop-file-utils appstream"
	;;
web)
	# The site is built by emcc, by esbuild (the page's modules into one script) and by a Node.js
	# script that embeds the module; python3 serves it.
	pkgs="$pkgs emscripten esbuild nodejs python3"
	;;
package)
	# dpkg-shlibdeps (dpkg-dev) and file give CPack the package's Depends.
	pkgs="$pkgs dpkg-dev file"
	;;
esac

missing=""
for p in $pkgs; do
	dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
done
# Node.js from elsewhere may bring its own npm, which Debian's npm package would conflict with.
if [ "$what" = test ] && ! command -v npm >/dev/null 2>&1; then
	missing="$missing npm"
fi
if [ -n "$missing" ]; then
	sudo=""
	[ "$(id -u)" -eq 0 ] || sudo=sudo
	$sudo apt-get update -qq
	DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing </dev/null
fi

jobs=$(nproc 2>/dev/null || echo 2)
# Debian's emcc needs Node.js to find Debian's own JavaScript modules.
export NODE_PATH=/usr/share/nodejs
case "$what" in
run)
	cmake --preset release
	cmake --build --preset release -j "$jobs"
	# The viewer needs a display; vevo-snap and the browser edition do not.
	if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
		echo "No display to open the window on (DISPLAY is not set). Pictures instead: ./build/release/vevo-snap --mass 1.0 --step 60 -o star.png (options: ./build/release/vevo-snap --help); in a browser: sh setup.sh web"
		exit 0
	fi
	exec ./build/release/vevo
	;;
test)
	npm ci --prefix tests/web --no-audit --no-fund
	cmake --preset default
	cmake --build --preset default -j "$jobs"
	ctest --preset default -j "$jobs"
	# The compiled tests again under AddressSanitizer and UndefinedBehaviorSanitizer, the
	# viewer they start included; then each fuzz target for a fixed number of inputs.
	cmake --preset sanitize
	cmake --build --preset sanitize -j "$jobs"
	ctest --preset sanitize -j "$jobs"
	cmake --preset fuzz
	cmake --build --preset fuzz -j "$jobs"
	ctest --preset fuzz -j "$jobs"
	;;
web)
	cmake --preset web
	cmake --build --preset web -j "$jobs"
	echo "Serving the browser edition on http://127.0.0.1:8000/ (Ctrl-C to stop)"
	exec python3 -m http.server 8000 --bind 127.0.0.1 --directory build/web/site
	;;
package)
	cmake --preset release
	cmake --build --preset release -j "$jobs"
	(cd build/release && cpack -G DEB)
	for deb in build/release/vevo_*.deb; do
		echo "Install with: sudo apt install ./$deb"
	done
	;;
*)
	echo "usage: setup.sh [run|test|web|package]" >&2
	exit 2
	;;
esac
