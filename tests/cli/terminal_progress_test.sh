#!/usr/bin/env bash
# orvanta-cli in a real terminal (tmux): the question before replacing an existing output is
# asked and answered there, and the progress bar is redrawn in place on one line.
# Usage: terminal_progress_test.sh ORVANTA_CLI
set -euo pipefail
cli="$1"
work="$(mktemp -d)"
# Each session has its own server: a new session on a server that is still shutting down after
# kill-server dies with "server exited unexpectedly".
socket="orvanta-test-$$"
copy_socket="orvanta-test-copy-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null || true
      tmux -L "$copy_socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

mkdir -p "$work/serviceqmpx493"
ln -s /usr/bin/ffmpeg "$work/serviceqmpx493/client.exe"
ffmpeg -nostdin -v error -f lavfi -i testsrc=size=640x360:rate=25:duration=20 \
    -f lavfi -i sine=duration=20 -c:v libx264 -preset ultrafast -c:a aac "$work/clip.mp4"
echo earlier >"$work/fixed.mp4"

tmux -L "$socket" new-session -d -x 100 -y 20 \
    "ORVANTA_WINDIR='$work' '$cli' fix '$work/clip.mp4' '$work/fixed.mp4' --delay-audio 0.2; \
     echo \"exit status \$?\"; sleep 600"
screen() { tmux -L "$socket" capture-pane -p; }
wait_for() {  # wait_for TEXT SECONDS
    for _ in $(seq $((${2} * 10))); do
        if screen | grep -qF -- "$1"; then return 0; fi
        sleep 0.1
    done
    echo "FAILED: no \"$1\" on the screen:"; screen; exit 1
}

wait_for "Do you want to replace it? [y/N]" 20
tmux -L "$socket" send-keys y Enter
wait_for "exit status 0" 120
shown="$(screen)"
echo "$shown"

failed=0
if [ "$(grep -c 'elapsed' <<<"$shown")" -ne 1 ]; then
    echo "FAILED: the progress bar should stay on one line"; failed=1
fi
if ! grep -qE '^100% \[#{28}\] 00:00:2[0-9]\.[0-9]{2}  elapsed [0-9]+:[0-9]{2}  left 0:00' \
    <<<"$shown"; then
    echo "FAILED: the bar should end full, at the clip's end"; failed=1
fi
if ! grep -qx 'The process completed successfully!' <<<"$shown"; then
    echo "FAILED: no success line"; failed=1
fi
if cmp -s <(echo earlier) "$work/fixed.mp4"; then
    echo "FAILED: the answer y should have replaced the output"; failed=1
fi

# A copying encoder's time stops short of its total; the bar of a fix that succeeded ends full.
tmux -L "$socket" kill-server
socket="$copy_socket"
tmux -L "$socket" new-session -d -x 100 -y 20 \
    "ORVANTA_WINDIR='$work' '$cli' fix '$work/clip.mp4' '$work/copied.mkv' --copy-video \
     --delay-audio 0.2; echo \"exit status \$?\"; sleep 600"
wait_for "exit status 0" 120
shown="$(screen)"
echo "$shown"
if ! grep -qE '^100% \[#{28}\] 00:00:2[0-9]\.[0-9]{2}  elapsed [0-9]+:[0-9]{2}  left 0:00' \
    <<<"$shown"; then
    echo "FAILED: the copying fix's bar should end full"; failed=1
fi
[ "$failed" -eq 0 ] && echo "the terminal shows one live progress bar"
exit "$failed"
