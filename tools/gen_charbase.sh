#!/usr/bin/env bash
# Regenerates data/charbase/ (all but luck_table.txt) from the dev-time sources.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/../scripts/install-tools-deps.sh"
(cd "$here" && npm ci --no-audit --no-fund --silent)
# The Debian python3 carries jieba's dictionary; a pyenv python3 on PATH would not.
exec /usr/bin/python3 "$here/gen_charbase.py"
