#!/usr/bin/env bash
# Installs what is missing, builds the test suites with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs them through CTest. Needs no display and no sound card.
set -euo pipefail
cd "$(dirname "$0")/.."

# The runtime's packages and the test-only ones (test frameworks, the packaged Squirrel, ...).
bash scripts/install-deps.sh --tests

export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
# Leaks inside the system's GL, fontconfig and GStreamer libraries are not ours; see the file.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
# intercept_tls_get_addr=0: this toolchain's leak checker misreads the dynamic TLS blocks of
# this glibc ("Can't guess glibc version") and its tracer then crashes at exit depending on
# where the GL driver's memory lands; without the interception it does not look at them.
export ASAN_OPTIONS="detect_odr_violation=0:intercept_tls_get_addr=0:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

cmake -S . -B build-tests -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQV_TESTS=ON -DQV_SANITIZE=ON
cmake --build build-tests -j2
cd build-tests
ctest --output-on-failure -j2 --timeout 300
