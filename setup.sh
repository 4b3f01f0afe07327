#!/usr/bin/env bash
# Sets up a Debian machine for Lectorix: installs every package that building,
# running and testing need (skipping what is installed), then configures and
# builds into build/. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")"

packages=(
    g++ cmake make
    libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev qt6-svg-dev libgl-dev
    xvfb xauth xdotool trayer jwm x11-utils
    libxcb1-dev libxcb-keysyms1-dev qt6-translations-l10n
    python3 python3-sword
    clang-14 libclang-rt-14-dev
    desktop-file-utils appstream dpkg-dev
    unrtf
    poppler-utils
)

tools/install_packages.sh "${packages[@]}"

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build -j"$(nproc)"
