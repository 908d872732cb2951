#!/usr/bin/env bash
# Writes pictures of the application's windows into BUILD_DIR/screenshots/,
# rendered offscreen with a throw-away data root so no user settings are touched.
set -euo pipefail
BUILD_DIR="${1:-build}"
APP="$BUILD_DIR/bin/corvanta"
OUT="$BUILD_DIR/screenshots"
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
XDG_DATA_HOME="$TMP/data" XDG_CACHE_HOME="$TMP/cache" XDG_CONFIG_HOME="$TMP/config" \
  QT_QPA_PLATFORM=offscreen "$APP" --screenshot "$OUT"
ls -1 "$OUT"/*.png
