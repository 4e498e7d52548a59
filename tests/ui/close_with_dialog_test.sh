#!/usr/bin/env bash
# Closing the main window with the window manager's close box ends the program whatever dialog is
# open, after that dialog has ended as its own Close would: the player, the about box. Real X
# windows under Xvfb and openbox, on a German desktop (numbers with a decimal comma), where the
# player must start as anywhere else.
# Usage: close_with_dialog_test.sh ORVANTA VERSION (the version the build gave it, as "1.3.4")
set -euo pipefail
if [ -z "${ORVANTA_IN_XVFB:-}" ]; then
    exec env ORVANTA_IN_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
program="$1"
main_title_pattern="Orvanta ${2//./\\.}"
work="$(mktemp -d)"
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT
source "$(dirname "$0")/../install/checks.sh"

mkdir -p "$work/serviceqmpx493"
ln -s /usr/bin/ffmpeg "$work/serviceqmpx493/client.exe"
ffmpeg -v error -f lavfi -i testsrc2=size=320x180:rate=25:duration=20 -f lavfi -i sine=duration=20 \
    -c:v libx264 -preset ultrafast -c:a aac "$work/clip.mp4"
source "$(dirname "$0")/openbox.sh"
source "$(dirname "$0")/x_windows.sh"
start_openbox "$work/openbox.log"
# What a failure needs to be told apart: a click that missed, a window manager gone, a program that
# closed its window and did not end.
report_state() {
    echo "  openbox: $(kill -0 "$openbox" 2>/dev/null && echo running || echo gone)," \
        "main window: $(xdotool search --onlyvisible --name "^$main_title_pattern\$" 2>/dev/null | head -1 || true)"
    echo "  openbox said:"; sed 's/^/    /' "$work/openbox.log"
    echo "  the program said:"; sed 's/^/    /' "$work/program.log"
}

# The frame openbox draws around window $1 as "left right top bottom", waiting up to 10 s for it: on
# a busy machine the window can be asked for before openbox has framed it. Empty when none came.
frame_extents() {
    local extents=""
    for _ in $(seq 100); do
        extents="$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | sed 's/,//g')"
        [ -n "$extents" ] && break
        sleep 0.1
    done
    echo "$extents"
}

# Clicks the close box at the right end of the title bar that openbox draws around window $1; fails
# when openbox has not framed it. The window's place is read once framed: framing moves it.
click_close_box() {
    local x y width extents left right top bottom
    extents="$(frame_extents "$1")"
    if [ -z "$extents" ]; then
        echo "FAILED: openbox did not frame the window within 10 s"
        report_state
        return 1
    fi
    read -r left right top bottom <<<"$extents"
    x="$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left X: *//p')"
    y="$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left Y: *//p')"
    width="$(xwininfo -id "$1" | sed -n 's/.*Width: *//p')"
    xdotool mousemove $((x + width + right - 12)) $((y - top / 2)) click 1
}

# Whether the process $1 ends within 20 s; tells what it saw when it does not.
ends_soon() {
    for _ in $(seq 200); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.1
    done
    report_state
    return 1
}

# Starts the program; sets `main`, `menu_bar` and `orvanta`.
start_program() {
    LC_ALL=de_DE.UTF-8 ORVANTA_WINDIR="$work" QT_QPA_PLATFORM=xcb "$program" >"$work/program.log" 2>&1 &
    orvanta=$!
    pids+=("$orvanta")
    main="$(window_named "$main_title_pattern")"
    if [ -z "$main" ]; then
        echo "FAILED: the main window did not show; the program said:"
        cat "$work/program.log"
        exit 1
    fi
    sleep 0.5
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$main")"
    menu_bar=$((HEIGHT - 434))
}

# Ends the program if it still runs, and waits until its windows are gone.
stop_program() {
    kill "$orvanta" 2>/dev/null || true
    wait "$orvanta" 2>/dev/null || true
}

# Case 1: the player is open, with the clip loaded through the open dialog.
start_program
xdotool mousemove --window "$main" 90 $((24 + menu_bar)) click 1  # "Load Video File..."
window_named Open >/dev/null
sleep 0.5
xdotool type --delay 10 "$work/clip.mp4"
xdotool key Return
# "Play" takes a click once the clip is loaded.
player=""
for _ in $(seq 60); do
    xdotool mousemove --window "$main" 299 $((313 + menu_bar)) click 1
    sleep 1
    player="$(xdotool search --onlyvisible --name '^Orvanta Player$' 2>/dev/null | head -1 || true)"
    [ -n "$player" ] && break
done
check "the player opens on a German desktop" test -n "$player"
if [ -n "$player" ]; then
    xdotool windowmove --sync "$player" 0 560  # off the main window's title bar
    sleep 1
    if click_close_box "$main"; then
        check "closing the main window while the player is open ends the program" ends_soon "$orvanta"
    else
        failed=1
    fi
fi
stop_program

# Case 2: the about box is open.
start_program
xdotool mousemove --window "$main" 60 $((menu_bar / 2)) click 1  # " Help "
sleep 0.5
xdotool key Down Down Return  # "Help Contents ", then "About"
about="$(window_named About)"
check "the about box opens" test -n "$about"
if [ -n "$about" ]; then
    sleep 0.5
    if click_close_box "$main"; then
        check "closing the main window while the about box is open ends the program" ends_soon "$orvanta"
    else
        failed=1
    fi
fi
stop_program

[ "$failed" -eq 0 ] && echo "the program ends with its main window, whatever dialog is open"
exit "$failed"
