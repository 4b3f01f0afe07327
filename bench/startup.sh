#!/usr/bin/env bash
# Start-up of the program on the bundled library under a virtual screen: time
# from launch to the first chapter page shown, and resident memory after start.
# Measured twice: with the user's own folder, and with a fresh one whose
# bookmark file holds one line of 10 MB (a list must not lay it out whole).
# Then the program's own pages (Private_Dirty of its process tree) 3 s after the
# window shows, on fresh folders: the bundled library, 40 Bibles (copies of the
# KJV under other names) and 50,000 bookmarks.
# Usage: bench/startup.sh [runs]   (build first with ./setup.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}
program=build/lectorix
[ -x "$program" ] || { echo "build/lectorix is missing: run ./setup.sh first" >&2; exit 1; }

# Xvfb chooses a free display and writes its number once it takes connections.
huge=$(mktemp -d)
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$huge/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$huge"' EXIT
for _ in $(seq 300); do
    [ -s "$huge/display" ] && break
    kill -0 $xvfb 2>/dev/null || break
    sleep 0.1
done
[ -s "$huge/display" ] || { echo "The virtual X server did not start" >&2; exit 1; }
display=:$(cat "$huge/display")
rm "$huge/display"

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }

# measure TITLE [program options...]
measure() {
    local title=$1
    shift
    local inner=() outer=() rss=()
    for ((i = 0; i < runs; i++)); do
        start=$(date +%s%N)
        out=$(DISPLAY=$display "$program" --measure-startup "$@" 2>/dev/null)
        end=$(date +%s%N)
        inner+=("$(awk '/startup_ms/ {print $2}' <<<"$out")")
        rss+=("$(awk '/rss_kib/ {print $2}' <<<"$out")")
        outer+=($(((end - start) / 1000000)))
    done
    echo "$title, runs: $runs"
    echo "  first page shown (in process, median): $(median "${inner[@]}") ms"
    echo "  whole process to first page and exit (median): $(median "${outer[@]}") ms"
    echo "  resident memory after start (median): $(median "${rss[@]}") KiB"
}

measure "bundled library"

# The same library in a program folder of links, with a user folder of its own.
for entry in library/*; do
    [ "$(basename "$entry")" = README.md ] || ln -s "$PWD/$entry" "$huge/"
done
user=$huge/users/$(id -un)
mkdir -p "$user"
{
    printf 'go kjv 43 3 16 0 $$$'
    head -c 10000000 /dev/zero | tr '\0' x
    printf '\r\ngo kjv 1 1 1 0 $$$KJV Genesis 1\r\n'
} >"$user/lectorix_bookmarks.ini"
measure "bookmark line of 10 MB" --program-folder "$huge"

# memory TITLE FOLDER: the median of the own pages 3 s after the window shows.
memory() {
    local kib=()
    for ((i = 0; i < runs; i++)); do
        out=$(DISPLAY=$display "$program" --measure-startup --measure-memory --program-folder "$2" 2>/dev/null)
        kib+=("$(awk '/private_dirty_kib/ {print $2}' <<<"$out")")
    done
    echo "$1: own pages 3 s after the window shows (median of $runs): $(median "${kib[@]}") KiB"
}

# folder NAME: a program folder of links to the bundled library.
folder() {
    local dir=$huge/$1
    mkdir -p "$dir/users/$(id -un)"
    for entry in library/*; do
        [ "$(basename "$entry")" = README.md ] || ln -s "$PWD/$entry" "$dir/"
    done
    echo "$dir"
}

memory "bundled library" "$(folder one)"

many=$(folder many)
for n in $(seq 2 40); do
    copy=$many/bible$n
    mkdir "$copy"
    # Book files are read only as files of their own: hard links, else copies.
    cp -l library/kjv/*.htm "$copy/" 2>/dev/null || cp library/kjv/*.htm "$copy/"
    sed -e "s/^BibleName = [^\r]*/BibleName = Bible $n/" -e "s/^BibleShortName = [^\r]*/BibleShortName = B$n/" \
        library/kjv/lectorix.ini >"$copy/lectorix.ini"
done
memory "40 Bibles" "$many"

marks=$(folder marks)
for n in $(seq 50000); do
    printf 'go kjv %d %d %d 0 $$$Bookmark %d\r\n' $((n % 66 + 1)) 1 $((n % 30 + 1)) "$n"
done >"$marks/users/$(id -un)/lectorix_bookmarks.ini"
memory "50,000 bookmarks" "$marks"
