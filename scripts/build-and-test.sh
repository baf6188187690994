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
# once crashed; a crash, leak or broken promise fails the run.
CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORBEL_FUZZ=ON
cmake --build build-fuzz -j2 --target fuzz_one fuzz_files
for target in fuzz_one fuzz_files; do
  corpus=$(mktemp -d)
  log=build-fuzz/"$target".log
  cp tests/fuzz/corpus/"$target"/* tests/fuzz/regressions/* "$corpus"/
  if ! build-fuzz/tests/fuzz/"$target" -max_total_time=60 -max_len=4096 -print_final_stats=1 \
      -artifact_prefix=build-fuzz/"$target"- "$corpus" >"$log" 2>&1; then
    tail -n 60 "$log"
    exit 1
  fi
  echo "$target: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$log"), no crash"
  rm -rf "$corpus"
done
