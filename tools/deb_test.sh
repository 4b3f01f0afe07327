#!/usr/bin/env bash
# The Debian package as a user meets it, on this machine (it installs into
# /usr, so it refuses to run when a lectorix package is installed already):
#   tools/deb_test.sh [BUILD_FOLDER]      (default: build)
# makes the package, runs lintian on it (errors fail, warnings are listed),
# installs it with apt-get, checks /usr as tests/install/check_installed.sh
# does, and removes it again: the user's folder under the scratch HOME stays.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ -f "$build/CMakeCache.txt" ] || { echo "No build at $build: run ./setup.sh first" >&2; exit 1; }
if dpkg-query -W -f='${Status}' lectorix 2> /dev/null | grep -q 'ok installed'; then
    echo "A lectorix package is installed already; remove it first (apt-get remove lectorix)" >&2
    exit 1
fi
tools/install_packages.sh lintian
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

rm -f "$build"/lectorix_*.deb
cmake --build "$build" --target package > "$build/package.log" 2>&1 ||
    { tail -n 20 "$build/package.log"; exit 1; }
deb=$(ls "$(cd "$build" && pwd)"/lectorix_*.deb)
echo "== $deb"
dpkg-deb --field "$deb" Package Version Depends Recommends

echo "== lintian"
lintian --fail-on error "$deb" 2>&1 | grep -v '^running with root privileges' || true
lintian --fail-on error "$deb" > /dev/null 2>&1 || { echo "FAIL: lintian reports errors" >&2; exit 1; }

echo "== apt-get install ./$(basename "$deb")"
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "$deb" > "$build/deb_test.log" 2>&1 ||
    { tail -n 20 "$build/deb_test.log"; exit 1; }
# The window's run leaves its user folder in a HOME of its own; removing the
# package must leave it as it is.
home=$(mktemp -d)
status=0
CHECK_HOME=$home tests/install/check_installed.sh /usr || status=$?
before=$(cd "$home" && find . -type f -exec md5sum {} + | sort)
echo "== apt-get remove lectorix"
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get remove -y -qq lectorix >> "$build/deb_test.log" 2>&1
[ ! -e /usr/bin/lectorix ] && [ ! -e /usr/share/lectorix ] || { echo "FAIL: files left in /usr" >&2; status=1; }
after=$(cd "$home" && find . -type f -exec md5sum {} + | sort)
[ -n "$before" ] && [ "$before" = "$after" ] ||
    { echo "FAIL: the user's folder changed when the package was removed" >&2; status=1; }
rm -rf "$home"
[ "$status" -eq 0 ] && echo "the Debian package: all checks passed"
exit "$status"
