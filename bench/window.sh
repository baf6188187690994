#!/usr/bin/env bash
# Times the real window, offscreen, on the benchmark data: load, scrolling to
# the last row, editing one cell, moving one column and saving, beside cat and
# quorbel-merge on the same files.
#
# usage: bench/window.sh [280mb|1gb]
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/dataset.sh "${1:-280mb}"

scripts/install-dependencies.sh time
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j2 --target quorbel-merge window_bench >/dev/null

# The fastest of three runs, in seconds.
seconds() {
  for _ in 1 2 3; do /usr/bin/time -f "%e" "$@" 2>&1 >/dev/null | tail -n 1; done | sort -n | head -n 1
}
printf 'Input: %s, %d MB\n' "$description" $(($(cat "${inputs[@]}" | wc -c) / 1000000))
printf 'cat through a pipe: %s s\n' "$(seconds sh -c 'cat "$@" | cat >/dev/null' sh "${inputs[@]}")"
printf 'cat to a file: %s s\n' "$(seconds sh -c 'cat "$@" >bench/out/cat.txt' sh "${inputs[@]}")"
printf 'quorbel-merge through a pipe: %s s\n' "$(seconds sh -c 'build/cli/quorbel-merge "$@" | cat >/dev/null' sh "${inputs[@]}")"
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$(mktemp -d) build/bench/window_bench bench/out/window.txt "${inputs[@]}"
