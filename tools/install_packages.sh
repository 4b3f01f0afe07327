#!/usr/bin/env bash
# Installs the Debian packages named as arguments, skipping those already
# installed; apt-get runs as root, through sudo otherwise. With INSTALL_LOG
# set, apt-get's output goes to that file, and only a line naming what is
# installed is printed.
set -euo pipefail
missing=()
for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
if ((${#missing[@]} == 0)); then
    [ -z "${INSTALL_LOG:-}" ] || echo "    all installed already"
    exit 0
fi
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo > /dev/null; then
        echo "install_packages.sh: installing ${missing[*]} needs root, and there is no sudo:" \
             "run it as root" >&2
        exit 1
    fi
    sudo=(sudo)
fi
echo "    installing: ${missing[*]}"
run() {
    if [ -n "${INSTALL_LOG:-}" ]; then
        "$@" >> "$INSTALL_LOG" 2>&1
    else
        "$@"
    fi
}
run "${sudo[@]}" apt-get update -qq
run "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
    --no-install-recommends "${missing[@]}"
