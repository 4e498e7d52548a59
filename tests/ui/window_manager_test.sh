#!/usr/bin/env bash
# Orvanta under a real X server with a real window manager (Xvfb and openbox), driven by real
# pointer and key events: the titles are exactly the program's own, and moving the window with
# any mouse button ends when that button is let go.
# Usage: window_manager_test.sh ORVANTA VERSION (the version the build gave it, as "1.3.4")
set -euo pipefail
if [ -z "${ORVANTA_IN_XVFB:-}" ]; then
    exec env ORVANTA_IN_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
program="$1"
title="Orvanta $2"
title_pattern="${title//./\\.}"
work="$(mktemp -d)"
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT

mkdir -p "$work/serviceqmpx493"
ln -s /usr/bin/ffmpeg "$work/serviceqmpx493/client.exe"
source "$(dirname "$0")/openbox.sh"
source "$(dirname "$0")/x_windows.sh"
start_openbox "$work/openbox.log"

ORVANTA_WINDIR="$work" QT_QPA_PLATFORM=xcb "$program" >"$work/program.log" 2>&1 &
pids+=($!)
window="$(window_named "$title_pattern.*")"  # the exact title is checked below
if [ -z "$window" ]; then
    echo "FAILED: the main window did not show within 60 s; the program said:"
    cat "$work/program.log"
    exit 1
fi
sleep 0.5

source "$(dirname "$0")/../install/checks.sh"

check "the main window's title is exactly \"$title\"" \
    test "$(xdotool getwindowname "$window")" = "$title"

eval "$(xdotool getwindowgeometry --shell "$window")"
menu_bar=$((HEIGHT - 434))  # the client area is 434 high under the menu bar

# " Fix" with nothing loaded: a box titled exactly "Error".
xdotool mousemove --window "$window" 297 $((398 + menu_bar)) click 1
if [ -n "$(window_named Error 10)" ]; then
    sleep 0.3
    xdotool key Return  # the box has the focus: OK closes it
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name '^Error$' >/dev/null || break
        sleep 0.1
    done
else
    check "the box's title is exactly \"Error\"" false
fi
check "the box has been closed" test -z "$(xdotool search --onlyvisible --name '^Error$')"
sleep 1

position() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    echo "$X $Y"
}
# Drags with BUTTON from the free surface by (60, 40), lets go, then moves the pointer on: the
# window must have followed the drag and nothing after it.
drag_with() {
    local button="$1"
    read -r x0 y0 <<<"$(position)"
    xdotool mousemove --window "$window" 430 $((400 + menu_bar))  # right of Fix
    sleep 0.2
    xdotool mousedown "$button"
    sleep 0.2  # the press reaches the program before the pointer moves, also on a busy machine
    for _ in 1 2 3 4; do
        xdotool mousemove_relative -- 15 10
        sleep 0.1
    done
    xdotool mouseup "$button"
    sleep 0.3
    xdotool mousemove_relative -- 120 90
    sleep 0.3
    xdotool mousemove_relative -- 40 30
    sleep 0.3
    read -r x1 y1 <<<"$(position)"
    local dx=$((x1 - x0)) dy=$((y1 - y0))
    echo "button $button moved the window by $dx, $dy"
    check "button $button moves the window with the pointer and stops on release" \
        test "$dx" -ge 55 -a "$dx" -le 65 -a "$dy" -ge 35 -a "$dy" -le 45
}
drag_with 3
drag_with 2
drag_with 1

[ "$failed" -eq 0 ] && echo "titles and moves are as they should be"
exit "$failed"
