#!/usr/bin/env bash
# Builds the core, the CLI and their tests (unit, CLI, fuzz-corpus replays)
# with AddressSanitizer and UndefinedBehaviorSanitizer and runs them; any
# finding fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-asan}
# -O1: the sanitizers find the same faults and the build takes far less time.
flags=(-DCORVANTA_SANITIZE=ON -DCORVANTA_GUI=OFF -DCORVANTA_BENCH=OFF
  -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG")
[ -n "${CI:-}" ] && flags+=(-DCORVANTA_WERROR=ON)
cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir"
cd "$dir"
ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:strict_string_checks=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --no-tests=error --output-on-failure --timeout 900 --parallel "$(nproc)"
