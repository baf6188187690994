#!/usr/bin/env bash
# Installs, on Debian, whatever of the build's needs is missing.
set -euo pipefail

packages=(
  cmake g++ make pkgconf
  qt6-base-dev qt6-qpa-plugins fonts-dejavu-core
  libgtest-dev
  clang libclang-rt-14-dev
  "$@"
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
