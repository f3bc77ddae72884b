#!/bin/sh
# Builds the sanitizer test configuration and runs every test through CTest,
# then prints where the time went: configure, build and test seconds, the
# number of test cases run and the slowest tests.
#   run_tests.sh [JOBS]
# Ends with CTest's status (or the failing phase's).
set -u
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc)}
build=build/test
results=$build/test-results

now() { date +%s.%N; }
seconds() { awk "BEGIN { printf \"%.1f\", $2 - $1 }"; }
summary() {
    echo "== where the time went ($jobs jobs): configure $configure_s s, build $build_s s, tests $tests_s s"
    if [ -d "$results" ]; then
        python3 scripts/test_summary.py "$results" "$build/ctest-results.xml"
    fi
}
configure_s=- build_s=- tests_s=-

start=$(now)
# Sources compile in batches (a third less build time) with line-table debug
# information only (-g1: sanitizer reports keep functions and lines, and the
# build is a tenth quicker); KZ_CMAKE_ARGS can turn batching off
# (-DKZ_UNITY_BUILD=OFF) or add settings.
cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" -DKZ_SANITIZE=ON \
    -DKZ_UNITY_BUILD=ON ${KZ_CMAKE_ARGS:-}
code=$?
configure_s=$(seconds "$start" "$(now)")
[ $code -eq 0 ] || { summary; exit $code; }

start=$(now)
cmake --build $build -j "$jobs"
code=$?
build_s=$(seconds "$start" "$(now)")
[ $code -eq 0 ] || { summary; exit $code; }

# Each run's case reports start afresh, so the summary counts this run only.
rm -rf "$results" && mkdir -p "$results"
start=$(now)
# Mesa's on-disk shader cache, written by many test processes at once, upsets
# LeakSanitizer; the tests compile their few shaders afresh.
(cd $build && MESA_SHADER_CACHE_DISABLE=true \
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --output-on-failure --output-junit ctest-results.xml -j "$jobs")
code=$?
tests_s=$(seconds "$start" "$(now)")
summary
exit $code
