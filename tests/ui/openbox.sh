# Sourced by the window-manager tests, inside their Xvfb: start_openbox LOG starts openbox, writing
# what it says to LOG, adds it to `pids`, sets `openbox` to its process, and waits until it manages
# the screen; a loaded machine can take several seconds, and without it there is no frame to test.
start_openbox() {
    openbox --sm-disable >"$1" 2>&1 &
    openbox=$!
    pids+=("$openbox")
    for _ in $(seq 300); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
        sleep 0.1
    done
    echo "FAILED: openbox did not start within 30 s; it said:"
    cat "$1"
    exit 1
}
