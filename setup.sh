#!/usr/bin/env bash
# Sets up a Debian 12 (bookworm) machine for Lectorix: installs every package
# that building, running and testing need (skipping what is installed), then
# configures and builds into build/. Safe to run again. It prints a few lines;
# the output of apt-get, CMake and make goes to build/setup.log.
set -euo pipefail
cd "$(dirname "$0")"

packages=(
    g++ cmake make
    libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev qt6-svg-dev libgl-dev
    xvfb xauth xdotool trayer jwm x11-utils
    libxcb1-dev libxcb-keysyms1-dev qt6-translations-l10n
    python3 python3-sword libsword-dev libsword-utils libcurl4-gnutls-dev zlib1g-dev
    clang-14 libclang-rt-14-dev
    desktop-file-utils appstream dpkg-dev
    unrtf
    libicu-dev
    poppler-utils
    weston qt6-wayland dbus-daemon
)

log=build/setup.log
fail() {
    echo "setup.sh: $*" >&2
    if [ -s "$log" ]; then
        echo "--- the end of $log:" >&2
        tail -n 15 "$log" >&2
    fi
    exit 1
}

command -v apt-get > /dev/null && command -v dpkg-query > /dev/null ||
    fail "no apt-get or dpkg-query here: this set-up is for Debian 12 (bookworm)"
mkdir -p build 2> /dev/null || fail "cannot make the folder build/ in $(pwd)"
: > "$log" 2> /dev/null || fail "cannot write $log"
echo "Setting up Lectorix (details in $log)"

echo "  Debian packages: ${#packages[@]} needed"
INSTALL_LOG="$log" tools/install_packages.sh "${packages[@]}" ||
    fail "the Debian packages could not be installed (see $log)"

echo "  configuring build/ (RelWithDebInfo)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >> "$log" 2>&1 ||
    fail "CMake could not configure build/ (see $log)"

echo "  building the programs and the tests with $(nproc) jobs"
start=$SECONDS
cmake --build build -j"$(nproc)" >> "$log" 2>&1 || fail "the build failed (see $log)"
echo "  built in $((SECONDS - start)) s: build/lectorix, build/lectorix-cli, build/lectorix-install"

echo "Next:"
echo "  build/lectorix                                # the program (it needs a display)"
echo "  ctest --test-dir build --output-on-failure    # the tests (no display needed)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "(There is no display in this session: build/lectorix needs X11 or Wayland.)"
fi
