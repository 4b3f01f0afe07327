#!/usr/bin/env bash
# Takes the manual's screenshots (help/*/images) from the built program: runs it
# under a virtual X server on the bundled library, in a scratch program folder
# with a scratch home, drives it with xdotool and grabs its window with
# ImageMagick. Builds nothing: build the program first.
#
#   tools/help_screenshots.sh [BUILD_FOLDER]      (default: build)
#
# The Russian pictures show the Russian interface when the library has a
# russian.lng; until then they are copies of the English ones.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-build}
program="$root/$build/lectorix"
[ -x "$program" ] || { echo "No program at $program: build it first" >&2; exit 1; }

tools/install_packages.sh xvfb xauth xdotool imagemagick

# Screen, window and pane sizes in pixels; the pictures are scaled down by
# $scale percent and reduced to a palette, which keeps each under ~150 KB.
screen_w=1280 screen_h=800
window_w=1160 window_h=720
pane_w=400
scale=75

scratch=$(mktemp -d)
server_pid=
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

# A program folder of its own: the library's entries linked in, the user folder
# (created by the program under users/) kept out of the build folder.
make_program_folder() { # folder language-file-to-keep
    local folder=$1 keep=$2 entry name
    mkdir -p "$folder"
    for entry in "$root"/library/*; do
        name=$(basename "$entry")
        case "$name" in
        README.md) continue ;;
        *.lng) [ "$name" = "$keep" ] || continue ;;
        esac
        ln -s "$entry" "$folder/$name"
    done
}

# The settings of the run: window geometry in the program's screen units, one
# tab at John 3 in the King James Version, the interface language.
write_settings() { # folder language
    local user_folder="$1/users/$(id -un)"
    mkdir -p "$user_folder"
    cat > "$user_folder/lectorix.ini" <<EOF
MainFormWidth = $((window_w * 25600 / screen_w))
MainFormHeight = $((window_h * 218400 / screen_h))
MainFormLeft = 0
MainFormTop = 0
MainFormMaximized = 0
MainPagesWidth = $((pane_w * 218400 / screen_h))
MainPagesAlign = alRight
Address0 = King James Version ||| go kjv 43 3 1 0 bttNormal
LastTab = 0
LastAddress = go kjv 43 3 1 0 bttNormal
LastLanguageFile = $2
EOF
}

start_display() {
    # Xvfb chooses a free display and writes its number once it takes connections.
    local number
    number=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp 3>"$number" &
    server_pid=$!
    for _ in $(seq 300); do
        [ -s "$number" ] && break
        kill -0 "$server_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ ! -s "$number" ]; then
        rm -f "$number"
        echo "The virtual X server did not start" >&2
        exit 1
    fi
    export DISPLAY=":$(cat "$number")"
    rm -f "$number"
}

# The program's main window: the largest visible window of its class.
main_window() {
    local id best= best_area=0 w h
    for _ in $(seq 100); do
        for id in $(xdotool search --onlyvisible --class lectorix 2>/dev/null); do
            eval "$(xdotool getwindowgeometry --shell "$id")"
            if ((WIDTH * HEIGHT > best_area)); then
                best=$id best_area=$((WIDTH * HEIGHT))
            fi
        done
        if [ -n "$best" ] && ((best_area >= window_w * window_h / 2)); then
            echo "$best"
            return
        fi
        sleep 0.2
    done
    echo "The program's window did not appear; its output:" >&2
    cat "$scratch/program.log" >&2
    exit 1
}

grab() { # window file
    local raw="$scratch/raw.png"
    import -window "$1" "$raw"
    convert "$raw" -resize "$scale%" -colors 256 -strip "PNG8:$2"
    echo "$2: $(($(stat -c %s "$2") / 1024)) KB"
}

keys() { # window keys...
    local window=$1
    shift
    xdotool windowfocus --sync "$window" key --delay 80 "$@"
}

type_text() { # window text
    xdotool windowfocus --sync "$1" type --delay 40 "$2"
}

# A click at a point of the window, in the window's own pixels.
click() { # window x y
    xdotool mousemove --window "$1" "$2" "$3" click 1
}

# Where the edit boxes of the dictionary and Strong's pages sit, in window
# pixels: the first rows of the right-hand pane (left edge at window_w - pane_w).
# Adjust these when the pane's layout changes.
dictionary_edit_x=$((window_w - pane_w + 200)) dictionary_edit_y=126
strong_edit_x=$((window_w - pane_w + 160)) strong_edit_y=100

shoot() { # language images-folder
    local folder="$scratch/program-$1" images=$2 window app_pid
    rm -rf "$folder" "$scratch/home"
    mkdir -p "$scratch/home" "$images"
    make_program_folder "$folder" "$1.lng"
    write_settings "$folder" "$1"
    HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/data" LANG=C.UTF-8 \
        "$program" --program-folder "$folder" 2> "$scratch/program.log" &
    app_pid=$!
    window=$(main_window)
    sleep 2

    # The chapter, with the pane on its first page.
    grab "$window" "$images/main.png"

    # A search of the module.
    keys "$window" F3
    type_text "$window" "living water"
    keys "$window" Return
    sleep 3
    grab "$window" "$images/search.png"

    # An article of the dictionary.
    keys "$window" F4
    sleep 1
    click "$window" "$dictionary_edit_x" "$dictionary_edit_y"
    type_text "$window" "faith"
    keys "$window" Return
    sleep 1.5
    grab "$window" "$images/dictionary.png"

    # Strong's numbers in the chapter and the article of Greek 4151.
    keys "$window" F5
    sleep 1.5
    click "$window" "$strong_edit_x" "$strong_edit_y"
    type_text "$window" "4151"
    keys "$window" Return
    sleep 1.5
    grab "$window" "$images/strong.png"

    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
}

start_display
shoot english help/en/images
if [ -f library/russian.lng ]; then
    shoot russian help/ru/images
else
    mkdir -p help/ru/images
    cp help/en/images/*.png help/ru/images/
fi
