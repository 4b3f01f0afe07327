#!/usr/bin/env bash
# Regenerates library/ from Debian's public-domain SWORD packages.
# Developer tool: installs the packages it reads (skipping what is installed),
# builds the module installer, lets it convert the library and checks the result.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    python3 python3-sword
    sword-text-kjv sword-text-web
    sword-dict-strongs-hebrew sword-dict-strongs-greek
    sword-text-sparv sword-comm-mhcc sword-comm-scofield sword-comm-tdavid
    sword-dict-naves
)
tools/install_packages.sh "${packages[@]}"

[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build -j"$(nproc)" --target lectorix-install
build/lectorix-install --batch --library --to library --sword /usr/share/sword
/usr/bin/python3 tools/check_library.py
