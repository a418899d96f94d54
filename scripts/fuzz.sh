#!/bin/bash
# Builds the fuzz targets with clang and libFuzzer in their own build folder and fuzzes each for
# FUZZ_SECONDS, FUZZ_JOBS targets at a time; TARGET names one target (a file stem in
# fuzz/targets/). Each run starts from the committed seeds in fuzz/corpus/<target>/ and keeps
# what it finds in $BUILD_FUZZ/fuzz/corpus/<target>/, so the seeds stay as committed. Prints per
# target the executions per second, the coverage and every finding with its reproducer; exits 1
# when there was a finding.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_FUZZ=${BUILD_FUZZ:-build-fuzz}
FUZZ_SECONDS=${FUZZ_SECONDS:-60}
FUZZ_JOBS=${FUZZ_JOBS:-1}
JOBS=${JOBS:-$(nproc)}
TARGET=${TARGET:-}

./scripts/install-deps.sh
./scripts/install-fuzz-deps.sh

if [ -n "$TARGET" ]; then
    [ -f "fuzz/targets/$TARGET.cpp" ] || { echo "no fuzz target $TARGET in fuzz/targets/" >&2; exit 2; }
    targets=("$TARGET")
else
    targets=()
    for source in fuzz/targets/*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

if [ ! -f "$BUILD_FUZZ/build.ninja" ]; then
    launcher=()
    if command -v ccache >/dev/null 2>&1; then
        launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    fi
    CC=clang CXX=clang++ cmake -S . -B "$BUILD_FUZZ" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPURSA_FUZZ=ON \
        "${launcher[@]}"
fi
# The build runs its own tools (the resource compiler), instrumented too: their leaks at exit
# are no finding.
ASAN_OPTIONS=detect_leaks=0 cmake --build "$BUILD_FUZZ" -j "$JOBS" --target "${targets[@]/#/fuzz_}"

work="$BUILD_FUZZ/fuzz"
fuzz_one() {
    local name=$1
    local corpus="$work/corpus/$name" findings="$work/findings/$name" log="$work/logs/$name.log"
    mkdir -p "$corpus" "$findings" "$(dirname "$log")"
    local dict=()
    [ -f "fuzz/$name.dict" ] && dict=(-dict="fuzz/$name.dict")
    UBSAN_OPTIONS=print_stacktrace=1 "$BUILD_FUZZ/fuzz/fuzz_$name" "$corpus" "fuzz/corpus/$name" "${dict[@]}" \
        -max_total_time="$FUZZ_SECONDS" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$findings/" >"$log" 2>&1 || true
}

summary() {
    local name=$1 log="$work/logs/$1.log"
    local speed coverage
    speed=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
    coverage=$(grep -o 'cov: [0-9]* ft: [0-9]* corp: [0-9/]*[a-zA-Z]*' "$log" | tail -1 || true)
    printf '%-18s %8s exec/s  %s\n' "$name" "${speed:-?}" "${coverage:-no coverage reported}"
    local found=0
    for finding in "$work/findings/$name"/*; do
        [ -e "$finding" ] || continue
        found=1
        echo "    finding: $finding (log: $log)"
    done
    return $found
}

running=0
for name in "${targets[@]}"; do
    fuzz_one "$name" &
    running=$((running + 1))
    if [ "$running" -ge "$FUZZ_JOBS" ]; then
        wait -n
        running=$((running - 1))
    fi
done
wait

status=0
for name in "${targets[@]}"; do summary "$name" || status=1; done
[ "$status" -eq 0 ] || echo "Reproduce a finding with $BUILD_FUZZ/fuzz/fuzz_<target> <file>; mend it and keep the file in fuzz/crashes/<target>/."
exit $status
