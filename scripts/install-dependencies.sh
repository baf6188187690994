#!/usr/bin/env bash
# Installs, on Debian, whatever of the build's needs is missing.
set -euo pipefail

packages=(
  cmake g++ make pkgconf
  qt6-base-dev qt6-qpa-plugins fonts-dejavu-core
  # Compressed files: ISA-L's inflate for gzip, and each other format's own.
  libisal-dev libzstd-dev liblzma-dev libbz2-dev
  libgtest-dev
  # The tests compress their inputs with the reference libraries.
  zlib1g-dev
  clang
  scdoc
  dpkg-dev file
  desktop-file-utils appstream bash-completion man-db
  # lupdate, which collects the window's texts for translators.
  qt6-l10n-tools
  # The launchers of the merge in parts, run end to end by the slow tests.
  parallel python3-distributed
  "$@"
)

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
updated=false

install_missing() {
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return
  if ! $updated; then
    "${sudo[@]}" apt-get update
    updated=true
  fi
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}

install_missing "${packages[@]}"
# libFuzzer comes with the compiler runtime of the clang that Debian ships.
install_missing "libclang-rt-$(clang -dumpversion | cut -d. -f1)-dev"
