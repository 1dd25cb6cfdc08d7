#!/usr/bin/env bash
# Sets up, builds (with AddressSanitizer and UndefinedBehaviorSanitizer) and runs every test,
# then runs each fuzzing harness of tests/fuzz for a few seconds when clang is there.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/ensure-packages.sh
quorvane_ensure_packages "${QUORVANE_BUILD_PACKAGES[@]}" "${QUORVANE_TEST_PACKAGES[@]}"
quorvane_optional_packages "${QUORVANE_FUZZ_PACKAGES[@]}"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVANE_SANITIZE=ON
cmake --build build/test
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --test-dir build/test --output-on-failure -j "$(nproc)" "$@"

# clang with its libFuzzer runtime: a program made of one empty harness links.
have_libfuzzer() {
    command -v clang++ >/dev/null 2>&1 &&
        echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
        clang++ -x c++ -fsanitize=fuzzer - -o /dev/null >/dev/null 2>&1
}

if have_libfuzzer; then
    cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
        -DQUORVANE_FUZZ=ON -DQUORVANE_BUILD_TESTS=OFF
    cmake --build build/fuzz --target quorvane_fuzzers
    ctest --test-dir build/fuzz --output-on-failure -j "$(nproc)"
else
    echo "clang with libFuzzer not found: fuzzing skipped."
fi
