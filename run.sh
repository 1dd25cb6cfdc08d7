#!/usr/bin/env bash
# Sets up, builds and starts Quorvane.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/ensure-packages.sh
quorvane_ensure_packages "${QUORVANE_BUILD_PACKAGES[@]}" qt6-qpa-plugins fonts-dejavu-core
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVANE_BUILD_TESTS=OFF \
    -DQUORVANE_BUILD_BENCHMARKS=OFF
cmake --build build/release
exec build/release/program/quorvane "$@"
