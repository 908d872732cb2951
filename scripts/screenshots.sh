#!/usr/bin/env bash
# Writes pictures of the application's windows into BUILD_DIR/screenshots/,
# each window at the size it opens with, under a window manager (Xvfb +
# Openbox, see run-under-wm.sh), with a throw-away data root so no user
# settings are touched. Without Xvfb or Openbox the windows are rendered
# offscreen, where nothing is maximised.
set -euo pipefail
BUILD_DIR="${1:-build}"
APP="$BUILD_DIR/bin/corvanta"
OUT="$BUILD_DIR/screenshots"
HERE="$(cd "$(dirname "$0")" && pwd)"
if [[ ! -x "$APP" ]]; then
  echo "screenshots: $APP not built" >&2
  exit 1
fi
mkdir -p "$OUT"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
# The embedded browser's sandbox refuses to start as root (containers, CI).
if [[ "$(id -u)" == 0 ]]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi
export XDG_DATA_HOME="$TMP/data" XDG_CACHE_HOME="$TMP/cache" XDG_CONFIG_HOME="$TMP/config"
if command -v Xvfb >/dev/null && command -v openbox >/dev/null; then
  bash "$HERE/run-under-wm.sh" "$APP" --screenshot "$OUT"
else
  echo "screenshots: no Xvfb or openbox; rendering offscreen" >&2
  QT_QPA_PLATFORM=offscreen "$APP" --screenshot "$OUT"
fi
ls -1 "$OUT"/*.png
