#!/usr/bin/env bash
# Installs what is missing, builds the programs without the tests, hardened
# the way Debian builds its packages, and makes the Debian package
# build-package/quorbel_VERSION_ARCH.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-dependencies.sh

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DQUORBEL_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake --build build-package -j2
rm -f build-package/quorbel_*.deb
cpack -G DEB --config build-package/CPackConfig.cmake -B build-package

# Where lintian is installed, the package must pass it without an error.
if command -v lintian >/dev/null; then
  lintian --fail-on error build-package/quorbel_*.deb
fi
