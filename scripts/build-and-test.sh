#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the tests
# of an optimised build, then all of them again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then each fuzz target for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-dependencies.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j2
ctest --test-dir build -j2 --output-on-failure

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DQUORBEL_SANITIZE=ON
cmake --build build-sanitize -j2
ctest --test-dir build-sanitize -j2 --output-on-failure

# Each fuzz target for a minute, from its seed corpus and every input that
# once crashed; a crash, leak or broken promise fails the run. Then
# fuzz_files for another minute from seeds of one to four megabytes whose
# line ends fall across the streaming merge's pieces of 512 KiB: with
# -len_control=0 its inputs may be that long from the start.
CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORBEL_FUZZ=ON
cmake --build build-fuzz -j2 --target fuzz_one fuzz_files make_piece_seeds
# fuzz TARGET NAME WITH-PIECE-SEEDS LIBFUZZER-OPTION...
fuzz() {
  local target=$1 name=$2 pieceSeeds=$3 corpus log
  shift 3
  corpus=$(mktemp -d)
  log=build-fuzz/"$name".log
  cp tests/fuzz/corpus/"$target"/* tests/fuzz/regressions/* "$corpus"/
  if $pieceSeeds; then
    build-fuzz/tests/fuzz/make_piece_seeds "$corpus"
  fi
  if ! build-fuzz/tests/fuzz/"$target" -max_total_time=60 -print_final_stats=1 "$@" \
      -artifact_prefix=build-fuzz/"$name"- "$corpus" >"$log" 2>&1; then
    tail -n 60 "$log"
    exit 1
  fi
  echo "$name: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$log"), no crash"
  rm -rf "$corpus"
}
fuzz fuzz_one fuzz_one false -max_len=4096
fuzz fuzz_files fuzz_files false -max_len=4096
fuzz fuzz_files fuzz_files_pieces true -len_control=0 -max_len=4194304
