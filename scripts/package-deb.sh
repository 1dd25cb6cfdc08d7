#!/usr/bin/env bash
# Builds the Debian package build/package/quorvane_<version>_<arch>.deb (install it with
# apt-get install ./build/package/quorvane_*.deb).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/ensure-packages.sh
quorvane_ensure_packages "${QUORVANE_BUILD_PACKAGES[@]}" "${QUORVANE_PACKAGE_PACKAGES[@]}"
# A packager's compiler may warn of more than ours: warnings do not stop the package.
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVANE_BUILD_TESTS=OFF \
    -DQUORVANE_BUILD_BENCHMARKS=OFF -DQUORVANE_WERROR=OFF
cmake --build build/package
(cd build/package && cpack -G DEB)
