#!/usr/bin/env bash
# Runs one program on a private X display with a window manager (Xvfb +
# Openbox), the way windows meet a real desktop: maximising, placing and
# re-creating a window behave differently there than offscreen.
#   scripts/run-under-wm.sh PROGRAM [ARGS...]
# Exits 77 (a skipped test) when Xvfb or Openbox is missing.
set -euo pipefail
if ! command -v Xvfb >/dev/null || ! command -v openbox >/dev/null; then
  echo "run-under-wm: Xvfb or openbox missing (scripts/install-deps.sh installs them); skipped" >&2
  exit 77
fi
work="$(mktemp -d)"
xvfb_pid=""
wm_pid=""
cleanup() {
  [[ -n "$wm_pid" ]] && kill "$wm_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# Xvfb picks a free display itself and writes its number to the pipe.
mkfifo "$work/fifo"
Xvfb -displayfd 4 -screen 0 1280x800x24 -nolisten tcp 4>"$work/fifo" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 20 display <"$work/fifo" || { echo "run-under-wm: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$display"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
# The window manager owns the screen once it has set its supporting window.
for _ in $(seq 1 100); do
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then break; fi
  sleep 0.05
done
export QT_QPA_PLATFORM=xcb
# The embedded browser's sandbox refuses to start as root (containers, CI).
if [[ "$(id -u)" == 0 ]]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
set +e
"$@"
status=$?
exit $status
