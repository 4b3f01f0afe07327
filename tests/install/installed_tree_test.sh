#!/usr/bin/env bash
# Installs the build into a scratch prefix, moves the installed tree elsewhere
# (a relocated prefix: nothing may point back into the build or the first
# prefix) and checks it as a user would (check_installed.sh).
#   tests/install/installed_tree_test.sh BUILD_FOLDER
set -euo pipefail
build=${1:?usage: installed_tree_test.sh BUILD_FOLDER}
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake --install "$build" --prefix "$scratch/first" > /dev/null
mkdir "$scratch/elsewhere"
mv "$scratch/first" "$scratch/elsewhere/prefix"
"$here/check_installed.sh" "$scratch/elsewhere/prefix"
