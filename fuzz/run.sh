#!/usr/bin/env bash
# Builds the save-file reader's fuzz target with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/, seeds its corpus with the test data fixture
# files and runs it.
#
#   fuzz/run.sh [seconds]     (default 60)
#
# Prints the executions per second; exits non-zero when the fuzzer finds a crash, a hang,
# a leak or a sanitizer report (the reproducer is left in build-fuzz/).
set -euo pipefail

seconds="${1:-60}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build-fuzz"
fixtures="$root/tests/data/nrbf-fixtures"
cxx="${CXX_FUZZ:-clang++}"

mkdir -p "$out/corpus"
"$cxx" -std=c++20 -O2 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -Wall -Wextra -Wpedantic -I "$root/src" \
    "$root/fuzz/NrbfReaderFuzz.cpp" "$root"/src/persistence/nrbf/*.cpp \
    -o "$out/nrbf_reader_fuzz"

cp "$fixtures"/*.dat "$out/corpus/"

log="$out/fuzz.log"
cd "$out"
status=0
./nrbf_reader_fuzz -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    corpus > "$log" 2>&1 || status=$?

runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
speed="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)"
echo "nrbf reader fuzz: ${runs:-?} runs in ${seconds} s, ${speed:-?} executions per second"
if [ "$status" -ne 0 ]; then
    echo "nrbf reader fuzz: finding (exit $status); see $log" >&2
    grep -E "ERROR|SUMMARY|Test unit written" "$log" >&2 || true
    exit "$status"
fi
