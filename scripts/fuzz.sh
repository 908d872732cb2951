#!/usr/bin/env bash
# Runs every libFuzzer target of a CORVANTA_FUZZ build for SECONDS each,
# starting from the committed corpus. New inputs collect under the build
# directory; with MERGE=1 those that add coverage are merged into the
# committed corpus. A crash or a failed property stops with the reproducer's
# path; `build/tests/fuzz/fuzz_NAME FILE` replays it. FUZZ_TARGETS="a b"
# limits the run to those targets (short names, e.g. mirrors_ini).
set -euo pipefail
build=${1:-build-fuzz}
seconds=${2:-60}
src=$(cd "$(dirname "$0")/.." && pwd)
status=0
for bin in "$build"/bin/fuzz_*; do
  name=$(basename "$bin")
  short=${name#fuzz_}
  # FUZZ_TARGETS="a b" (short names) runs only those.
  if [ -n "${FUZZ_TARGETS:-}" ] && [[ " $FUZZ_TARGETS " != *" $short "* ]]; then continue; fi
  committed="$src/tests/fuzz/corpus/$short"
  work="$build/fuzz-work/$short"
  artifacts="$build/fuzz-artifacts/$short/"
  mkdir -p "$work" "$artifacts" "$committed"
  echo "== $name for ${seconds}s"
  if ! "$bin" "$work" "$committed" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts" 2>"$build/fuzz-$short.log"; then
    echo "!! $name failed; see $build/fuzz-$short.log and $artifacts" >&2
    tail -20 "$build/fuzz-$short.log" >&2
    status=1
    continue
  fi
  grep -E 'stat::number_of_executed_units|cov:' "$build/fuzz-$short.log" | tail -2
  if [ "${MERGE:-0}" = 1 ]; then
    "$bin" -merge=1 -max_len=4096 "$committed" "$work" >/dev/null 2>&1
  fi
done
exit $status
