#!/bin/sh
# Runs a command with DISPLAY on a virtual X server of its own. The server
# picks a free display number itself (-displayfd), so runs side by side never
# race for one; -noreset keeps it from restarting, and refusing the next
# window for a moment, each time the last window closes.
set -eu
fifo_dir=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$fifo_dir"' EXIT
mkfifo "$fifo_dir/display"
Xvfb -displayfd 3 -screen 0 1280x1280x24 -noreset -nolisten tcp 3>"$fifo_dir/display" >/dev/null 2>&1 &
xvfb=$!
read -r number <"$fifo_dir/display" || { echo "under_xvfb.sh: Xvfb did not start" >&2; exit 1; }
DISPLAY=":$number" "$@"
