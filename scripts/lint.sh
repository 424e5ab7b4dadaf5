#!/usr/bin/env bash
# Format check and clang-tidy over the rules engine, the computer opponent and the save files.
#
#   scripts/lint.sh [BUILD_DIR]   check; BUILD_DIR (default build/) holds compile_commands.json
#   scripts/lint.sh --fix         format every unformatted tracked C++ file in place
#
# Fails on any unformatted tracked *.cpp/*.h and on any clang-tidy finding (.clang-tidy).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)

# The folders clang-tidy reads; every .cpp under them that the build compiles.
tidy_dirs=(src/rules src/ai src/persistence)

fix=false
build=$root/build
for arg in "$@"; do
    case "$arg" in
        --fix) fix=true ;;
        -h | --help)
            sed -n '2,7s/^# \{0,1\}//p' "${BASH_SOURCE[0]}"
            exit 0
            ;;
        -*)
            echo "lint.sh: unknown option $arg" >&2
            exit 2
            ;;
        *)
            build=$(cd "$arg" 2>/dev/null && pwd -P) || {
                echo "lint.sh: no build folder $arg" >&2
                exit 2
            }
            ;;
    esac
done
cd "$root"

# Tracked files, less any deleted in the working tree and not yet committed.
mapfile -t sources < <(git ls-files -- '*.cpp' '*.h' | while read -r f; do [[ -f "$f" ]] && echo "$f"; done)

# --- format ------------------------------------------------------------------------------
# shellcheck disable=SC2016 # $1 is the inner shell's
mapfile -t unformatted < <(
    printf '%s\0' "${sources[@]}" |
        xargs -0 -n 1 -P "$(nproc)" sh -c 'clang-format --dry-run -Werror -- "$1" >/dev/null 2>&1 ||
            echo "$1"' sh | sort
)

if $fix; then
    if ((${#unformatted[@]})); then
        clang-format -i -- "${unformatted[@]}"
        echo "formatted ${#unformatted[@]} file(s):"
        printf '   %s\n' "${unformatted[@]}"
    else
        echo "all ${#sources[@]} files are formatted already"
    fi
    exit 0
fi

status=0
if ((${#unformatted[@]})); then
    echo "== format: ${#unformatted[@]} file(s) differ from .clang-format:"
    printf '   %s\n' "${unformatted[@]}"
    echo "   run scripts/lint.sh --fix to format them in place"
    status=1
else
    echo "== format: ${#sources[@]} files ok"
fi

# --- clang-tidy --------------------------------------------------------------------------
db="$build/compile_commands.json"
if [[ ! -f "$db" ]]; then
    echo "lint.sh: no $db; configure the build first (cmake -S . -B $build)" >&2
    exit 2
fi
# Only the files the build compiles: a .cpp missing from the database has no flags to read.
mapfile -t tidy_files < <(
    git ls-files -- "${tidy_dirs[@]/%//*.cpp}" | while read -r f; do
        [[ -f "$f" ]] && grep -qF "\"$root/$f\"" "$db" && echo "$f"
    done
)
if ((${#tidy_files[@]} == 0)); then
    echo "lint.sh: none of ${tidy_dirs[*]} is in $db" >&2
    exit 2
fi

log=$(mktemp)
errors=$(mktemp)
trap 'rm -f "$log" "$errors"' EXIT
# One clang-tidy per file, as many at once as there are cores. A header's finding comes back
# from every file that includes it, so the list is printed once per line.
if printf '%s\0' "${tidy_files[@]}" |
    xargs -0 -n 1 -P "$(nproc)" clang-tidy -p "$build" --quiet --use-color=false \
        --warnings-as-errors='*' >"$log" 2>"$errors"; then
    echo "== clang-tidy: ${#tidy_files[@]} files in ${tidy_dirs[*]} ok"
else
    # Each finding once, under the file's own path in the tree (a header may be reached
    # through a link in the build folder).
    mapfile -t findings < <(
        grep -E '^[^ ].*:[0-9]+:[0-9]+: (warning|error): ' "$log" | while IFS= read -r line; do
            file=${line%%:*}
            echo "$(realpath -m --relative-to="$root" "$file"):${line#*:}"
        done | sed 's/,-warnings-as-errors\]/]/' | sort -u | sort -t: -k1,1 -k2,2n -k3,3n || true
    )
    if ((${#findings[@]} == 0)); then
        echo "== clang-tidy failed without a finding:"
        tail -n 20 "$log" "$errors"
    else
        echo "== clang-tidy: ${#findings[@]} finding(s):"
        printf '   %s\n' "${findings[@]}"
    fi
    status=1
fi
exit $status
