# Sourced by the tests that drive real X windows: window_named TITLE [SECONDS] prints the first
# visible window whose title is exactly TITLE (a pattern), waiting up to SECONDS (60 unless told) for
# it; it prints nothing when none came. A loaded machine, or a sanitized build, may take that long.
# `xdotool search --sync` is not used: it fails outright when a window it looks at goes meanwhile,
# as the splash screen does when the main window shows.
window_named() {
    local found="" tries=$((${2:-60} * 5))
    for _ in $(seq "$tries"); do
        found="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)"
        [ -n "$found" ] && break
        sleep 0.2
    done
    echo "$found"
}
