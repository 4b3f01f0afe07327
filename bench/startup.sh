#!/usr/bin/env bash
# Start-up of the program on the bundled library under a virtual screen: time
# from launch to the first chapter page shown, and resident memory after start.
# Usage: bench/startup.sh [runs]   (build first with ./setup.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}
program=build/lectorix
[ -x "$program" ] || { echo "build/lectorix is missing: run ./setup.sh first" >&2; exit 1; }

Xvfb :93 -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
sleep 1

inner=() outer=() rss=()
for ((i = 0; i < runs; i++)); do
    start=$(date +%s%N)
    out=$(DISPLAY=:93 "$program" --measure-startup 2>/dev/null)
    end=$(date +%s%N)
    inner+=("$(awk '/startup_ms/ {print $2}' <<<"$out")")
    rss+=("$(awk '/rss_kib/ {print $2}' <<<"$out")")
    outer+=($(((end - start) / 1000000)))
done

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }
echo "runs: $runs"
echo "first page shown (in process, median): $(median "${inner[@]}") ms"
echo "whole process to first page and exit (median): $(median "${outer[@]}") ms"
echo "resident memory after start (median): $(median "${rss[@]}") KiB"
