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

# The game-file reader gets a sixth of the time (at least a second), the save-file reader
# the rest, so the whole run keeps its length.
pdn_seconds=$(( seconds / 6 > 0 ? seconds / 6 : 1 ))
nrbf_seconds=$(( seconds - pdn_seconds > 0 ? seconds - pdn_seconds : 1 ))
"$cxx" -std=c++20 -O2 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -Wall -Wextra -Wpedantic -I "$root/src" \
    "$root/fuzz/PdnReaderFuzz.cpp" "$root"/src/persistence/PdnFile.cpp \
    "$root"/src/persistence/AtomicFile.cpp "$root"/src/persistence/RuleFamilies.cpp \
    "$root"/src/rules/*.cpp \
    -o "$out/pdn_reader_fuzz"
mkdir -p "$out/pdn-corpus"
printf '[GameType "21"]\n1. 11-15 23-19 2. 8-11 22-17 3. 9-13 17-14 4. 10x17 21x14 *\n' \
    > "$out/pdn-corpus/checkers.pdn"
printf '[GameType "20"]\n1. 32-28 19-23 2. 28x19 14x23 {c} (2. 28-22) 2-0\n' \
    > "$out/pdn-corpus/draughts.pdn"
# Games from positions of their own (SetUp and FEN tags).
cp "$root"/fuzz/pdn-corpus/*.pdn "$out/pdn-corpus/"
pdn_log="$out/pdn-fuzz.log"
pdn_status=0
(cd "$out" && ./pdn_reader_fuzz -max_total_time="$pdn_seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 pdn-corpus > "$pdn_log" 2>&1) || pdn_status=$?
pdn_runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$pdn_log" | tail -1)"
echo "pdn reader fuzz: ${pdn_runs:-?} runs in ${pdn_seconds} s"
if [ "$pdn_status" -ne 0 ]; then
    echo "pdn reader fuzz: finding (exit $pdn_status); see $pdn_log" >&2
    grep -E "ERROR|SUMMARY|Test unit written" "$pdn_log" >&2 || true
    exit "$pdn_status"
fi

log="$out/fuzz.log"
cd "$out"
status=0
./nrbf_reader_fuzz -max_total_time="$nrbf_seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    corpus > "$log" 2>&1 || status=$?

runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
speed="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)"
echo "nrbf reader fuzz: ${runs:-?} runs in ${nrbf_seconds} s, ${speed:-?} executions per second"
if [ "$status" -ne 0 ]; then
    echo "nrbf reader fuzz: finding (exit $status); see $log" >&2
    grep -E "ERROR|SUMMARY|Test unit written" "$log" >&2 || true
    exit "$status"
fi
