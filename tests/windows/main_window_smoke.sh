#!/usr/bin/env bash
# orvanta.exe under wine on an X display with a window manager (DISPLAY, WINEPREFIX and the
# Windows ffmpeg.exe as the encoder under the prefix's Windows directory are set up by the
# caller): the splash shows first, then the main window with its exact title; a generated clip
# loaded through the open dialog shows its frame in the preview; the window closes the program.
# Usage: main_window_smoke.sh ORVANTA_EXE VERSION SCREENSHOT.png
set -euo pipefail
program="$1"
title="Orvanta $2"
screenshot="$3"
title_pattern="^${title//./\\.}$"
wine=/usr/lib/wine/wine64
source "$(dirname "$0")/../install/checks.sh"

# The program in a folder of its own: it writes its preview beside itself.
folder="$WINEPREFIX/drive_c/orvanta-smoke"
rm -rf "$folder"
mkdir -p "$folder"
cp "$program" "$folder/orvanta.exe"
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$folder"' EXIT
# A clip with a busy picture, on the prefix's drive C:, where the dialog is typed to.
ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=size=640x360:rate=25:duration=20" \
    -f lavfi -i "sine=frequency=440:duration=20" -c:v mpeg4 -q:v 3 -c:a aac \
    "$folder/holiday.mp4"

"$wine" 'C:\orvanta-smoke\orvanta.exe' >"$folder/program.log" 2>&1 &
pid=$!

# The program's windows are those of class orvanta.exe; the splash is the one of its fixed size.
splash_seen=""
main=""
for _ in $(seq 600); do
    for window in $(xdotool search --onlyvisible --class '^orvanta\.exe$' 2>/dev/null); do
        if xdotool getwindowname "$window" 2>/dev/null | grep -q "$title_pattern"; then
            main="$window"
        elif xwininfo -id "$window" 2>/dev/null | grep -q 'Width: 349' &&
            xwininfo -id "$window" 2>/dev/null | grep -q 'Height: 178'; then
            splash_seen=yes
        fi
    done
    [ -n "$main" ] && break
    sleep 0.1
done
if [ -z "$main" ]; then
    echo "FAILED: the main window did not show within 60 s; the program said:"
    cat "$folder/program.log"
    exit 1
fi
check "the splash showed before the main window" test -n "$splash_seen"
check "the main window's title is exactly \"$title\"" \
    test "$(xdotool getwindowname "$main")" = "$title"
sleep 1

# The main window's area on the screen, as X, Y, WIDTH and HEIGHT. xwininfo's: under wine,
# xdotool's position of a window is off by the height of the menu bar.
window_area() {
    local info
    info="$(xwininfo -id "$main")"
    X="$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")"
    Y="$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")"
    WIDTH="$(sed -n 's/.*Width: *//p' <<<"$info")"
    HEIGHT="$(sed -n 's/.*Height: *//p' <<<"$info")"
}
window_area
menu_bar=$((HEIGHT - 434))  # the client area is 434 high under the menu bar

# The variation of brightness (largest minus smallest) in the preview picture on the screen.
preview_spread() {
    window_area
    # (The figures are printed at the log's info level.)
    ffmpeg -nostdin -v info -f x11grab -draw_mouse 0 -video_size "${WIDTH}x${HEIGHT}" -i "$DISPLAY+$X,$Y" \
        -frames:v 1 -vf "crop=429:143:21:$((61 + menu_bar)),signalstats,metadata=print" \
        -f null - 2>&1 | awk -F= '/YMIN=/ { min = $2 } /YMAX=/ { max = $2 } END { print max - min }'
}
check "the preview is empty before a video is loaded" test "$(preview_spread)" -le 8

# Load…: the open dialog (wine's own, without a title), the clip's path typed into it.
xdotool mousemove --window "$main" 90 $((23 + menu_bar)) click 1
dialog=""
for _ in $(seq 300); do
    dialog="$(xdotool search --onlyvisible --class '^orvanta\.exe$' 2>/dev/null | grep -vx "$main" |
        head -1 || true)"
    [ -n "$dialog" ] && break
    sleep 0.1
done
if [ -z "$dialog" ]; then
    echo "FAILED: no open dialog within 30 s"
    exit 1
fi
sleep 1
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
xdotool type --delay 30 'C:\orvanta-smoke\holiday.mp4'
xdotool key Return

for _ in $(seq 600); do
    [ -f "$folder/preview.bmp" ] && break
    sleep 0.1
done
check "the preview frame was written beside the program" test -f "$folder/preview.bmp"
sleep 2
spread="$(preview_spread)"
echo "brightness in the preview ranges over $spread levels"
check "the preview shows the clip's frame" test "$spread" -ge 100

window_area
ffmpeg -nostdin -v error -y -f x11grab -draw_mouse 0 -video_size "${WIDTH}x${HEIGHT}" -i "$DISPLAY+$X,$Y" \
    -frames:v 1 "$screenshot"

# The window manager's close (openbox's Alt+F4 on the active window) ends the program.
check "the program still runs before its window is closed" kill -0 "$pid"
xdotool windowactivate --sync "$main" 2>/dev/null || true
xdotool key alt+F4
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
check "closing the main window ends the program" bash -c "! kill -0 $pid 2>/dev/null"

[ "$failed" -eq 0 ] && echo "orvanta.exe starts, loads, previews and closes as it should"
exit "$failed"
