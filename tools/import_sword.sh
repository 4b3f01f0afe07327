#!/usr/bin/env bash
# Regenerates library/ from Debian's public-domain SWORD packages.
# Developer tool: installs the packages it reads (skipping what is installed), then
# runs the importer and checks its output.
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

/usr/bin/python3 tools/import_sword.py --out library
/usr/bin/python3 tools/check_library.py
