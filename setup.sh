#!/bin/sh
# setup.sh: installs what is missing from Debian's packages, builds, and then starts the
# viewer ("run") or runs every test ("test", non-zero exit on any failure).
set -eu
cd "$(dirname "$0")"

what=${1:-run}
pkgs="g++ cmake make pkg-config freeglut3-dev libgl-dev libgl1-mesa-dri"
if [ "$what" = test ]; then
	# Call level: GoogleTest. Real GL level: Mesa through EGL without a window. Whole
	# program: Xvfb, xdotool, Xlib. Generators: python3 and the fonts they read.
	pkgs="$pkgs libgtest-dev libgmock-dev libbenchmark-dev libegl-dev libegl-mesa0 libopengl-dev libx11-dev zlib1g-dev
	      xvfb xauth xdotool x11-apps python3 xfonts-shinonome xfonts-jisx0213 xfonts-efont-unicode xfonts-intl-japanese"
fi

missing=""
for p in $pkgs; do
	dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
	sudo=""
	[ "$(id -u)" -eq 0 ] || sudo=sudo
	$sudo apt-get update -qq
	DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing </dev/null
fi

jobs=$(nproc 2>/dev/null || echo 2)
case "$what" in
run)
	cmake -S . -B build/run -DCMAKE_BUILD_TYPE=Release -DVEVO_TESTS=OFF
	cmake --build build/run -j "$jobs"
	exec ./build/run/vevo
	;;
test)
	cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build/test -j "$jobs"
	ctest --test-dir build/test --output-on-failure
	;;
*)
	echo "usage: setup.sh [run|test]" >&2
	exit 2
	;;
esac
