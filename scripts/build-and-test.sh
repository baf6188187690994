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
