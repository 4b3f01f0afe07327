#!/usr/bin/env bash
# Checks an installed tree as a user would meet it:
#   tests/install/check_installed.sh PREFIX
# the files a desktop needs, the validators' word on the desktop entry and the
# metainfo (when they are installed), --help and --version of the programs,
# lectorix-cli on the installed library, and the window: started from
# PREFIX/bin under a virtual X server with an empty HOME and an English locale,
# its title is English, it opens at Genesis 1 of the King James Version, and
# after it is closed the user's folder is under that HOME while nothing was
# written under PREFIX. Exit status 0 when all holds, 1 at the first fault.
# CHECK_HOME=DIR runs the window with that (empty) HOME and leaves it.
set -euo pipefail
prefix=${1:?usage: check_installed.sh PREFIX}
prefix=$(cd "$prefix" && pwd)
app_id=org.lectorix.Lectorix

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

scratch=$(mktemp -d)
scratch_sword=$scratch/sword runtime=$scratch/runtime
mkdir -p "$runtime"
chmod 700 "$runtime"
trap 'rm -rf "$scratch"' EXIT

# The files.
for file in bin/lectorix bin/lectorix-cli bin/lectorix-install; do
    [ -x "$prefix/$file" ] || fail "$file is not installed as a program"
done
for file in libexec/lectorix/sword_import.py \
    share/lectorix/kjv/lectorix.ini share/lectorix/english.lng share/lectorix/russian.lng \
    share/lectorix/spanish.lng \
    share/lectorix/templates/default/text.htm share/lectorix/Strongs/hebrew.idx \
    share/lectorix/help/en/index.html share/lectorix/help/ru/index.html \
    share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
    share/icons/hicolor/scalable/apps/$app_id.svg \
    share/man/man1/lectorix.1.gz share/man/man1/lectorix-cli.1.gz \
    share/man/man1/lectorix-install.1.gz; do
    [ -f "$prefix/$file" ] || fail "$file is not installed"
done
for size in 16 22 24 32 48 64 128 256; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png
    [ -f "$png" ] || fail "no ${size}x${size} icon"
    # The PNG header gives width and height as 32-bit big-endian numbers.
    [ "$(od -An -tx1 -j16 -N8 "$png" | tr -d ' \n')" = "$(printf %08x%08x "$size" "$size")" ] ||
        fail "the ${size}x${size} icon has another size"
done
[ ! -e "$prefix/share/lectorix/README.md" ] || fail "the library's README is installed as data"
[ -z "$(find "$prefix/share/lectorix" "$prefix/libexec/lectorix" -type l)" ] ||
    fail "the installed data holds symbolic links"

if command -v desktop-file-validate > /dev/null; then
    desktop-file-validate "$prefix/share/applications/$app_id.desktop" ||
        fail "desktop-file-validate refuses the desktop entry"
fi
if command -v appstreamcli > /dev/null; then
    appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" > /dev/null ||
        fail "appstreamcli refuses the metainfo"
fi
if command -v man > /dev/null; then
    for page in lectorix lectorix-cli lectorix-install; do
        warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1.gz" 2>&1 > /dev/null)
        [ -z "$warnings" ] || fail "man page $page: $warnings"
    done
fi

# --help and --version, with no display: the window program opens nothing.
version=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$prefix/share/metainfo/$app_id.metainfo.xml")
for program in lectorix lectorix-cli lectorix-install; do
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/$program" --version) ||
        fail "$program --version failed"
    [ "$out" = "$program $version" ] || fail "$program --version printed '$out'"
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/$program" --help) ||
        fail "$program --help failed"
    [[ $out == "usage: $program"* ]] || fail "$program --help printed no usage"
done

# The command-line tool on the installed library.
out=$("$prefix/bin/lectorix-cli" show "$prefix/share/lectorix/kjv" "John 3:16") ||
    fail "lectorix-cli show failed"
[[ $out == *"For God so loved the world"* ]] || fail "lectorix-cli show printed: $out"

# The installer reaches its converter in PREFIX/libexec: with an empty SWORD
# folder the converter itself answers (its module cannot be opened).
mkdir -p "$scratch_sword/mods.d"
out=$(XDG_RUNTIME_DIR=$runtime "$prefix/bin/lectorix-install" --batch --library --to "$scratch_sword/out" \
    --sword "$scratch_sword" 2>&1) && fail "lectorix-install converted an empty SWORD folder"
[[ $out == *"converter failed"* && $out != *"can't open file"* ]] ||
    fail "lectorix-install did not run its converter: $out"

# The window. Needs the program to find its data in PREFIX/share/lectorix and
# to keep the user's data in the user's folders.
for tool in Xvfb xdotool; do
    command -v "$tool" > /dev/null || fail "$tool is missing (setup.sh installs it)"
done
server_pid= program_pid=
cleanup() {
    [ -z "$program_pid" ] || kill -9 "$program_pid" 2> /dev/null || true
    [ -z "$server_pid" ] || kill "$server_pid" 2> /dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
# CHECK_HOME: an empty folder to use as HOME and keep (else a scratch one).
home=${CHECK_HOME:-$scratch/home}
mkdir -p "$home"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$scratch/display" 2> /dev/null &
server_pid=$!
for _ in $(seq 300); do
    [ -s "$scratch/display" ] && break
    kill -0 "$server_pid" 2> /dev/null || fail "Xvfb did not start"
    sleep 0.1
done
display=:$(head -n1 "$scratch/display")

find "$prefix" | sort > "$scratch/before"
env -i PATH="$PATH" HOME="$home" USER="${USER:-$(id -un)}" LANG=en_US.UTF-8 \
    XDG_RUNTIME_DIR="$runtime" DISPLAY="$display" QT_QPA_PLATFORM=xcb \
    "$prefix/bin/lectorix" > "$scratch/stdout" 2> "$scratch/stderr" &
program_pid=$!
title=
for _ in $(seq 300); do
    kill -0 "$program_pid" 2> /dev/null || break
    for window in $(DISPLAY=$display xdotool search --onlyvisible --pid "$program_pid" 2> /dev/null); do
        title=$(DISPLAY=$display xdotool getwindowname "$window" 2> /dev/null || true)
        [ "$title" = Lectorix ] && break 2
    done
    sleep 0.1
done
[ "$title" = Lectorix ] || fail "no window titled 'Lectorix' (last title: '$title'); stderr: $(cat "$scratch/stderr")"
# A request to end, as at logout: the program saves and ends.
kill -TERM "$program_pid"
status=0
wait "$program_pid" || status=$?
program_pid=
[ "$status" -eq 0 ] || fail "the program ended with status $status; stderr: $(cat "$scratch/stderr")"
if grep -q "No modules" "$scratch/stderr"; then
    fail "the program found no modules: $(cat "$scratch/stderr")"
fi

find "$prefix" | sort > "$scratch/after"
diff "$scratch/before" "$scratch/after" > /dev/null ||
    fail "the program wrote under PREFIX: $(diff "$scratch/before" "$scratch/after" | grep '^>' | head -5)"
settings=$(find "$home" -name lectorix.ini | head -n1)
[ -n "$settings" ] || fail "no user folder under HOME: $(cd "$home" && find . | head -20)"
case "$settings" in
"$home"/.local/share/lectorix/*/lectorix.ini | "$home"/.config/lectorix/*) ;;
*) fail "the settings are at $settings, outside the user's data and configuration folders" ;;
esac
tr -d '\r' < "$settings" | grep -q '^LastAddress = go kjv 1 1 ' ||
    fail "the program did not show Genesis 1 of the KJV: $(tr -d '\r' < "$settings" | grep -a Address)"
echo "installed tree at $prefix: all checks passed"
