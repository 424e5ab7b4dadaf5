#!/usr/bin/env bash
# The game's figures, made the same way every time so that releases can be compared:
#  - frame times (median, 99th percentile) of the menu, the settings screen, a game with a
#    full 8 x 8 and 10 x 10 board and the stage screen, at 540 x 960, under the software
#    renderer and under a real window's accelerated renderer (an X display: the one in
#    DISPLAY, else an Xvfb server this script starts and stops);
#  - start-up: to the splash's first frame and to the menu's first frame, inside the
#    program and as a whole process (exec to exit, /usr/bin/time);
#  - peak memory (maximum resident set, /usr/bin/time) of a run to the menu and of ten
#    seconds of a game;
#  - frames from the press on a landing square to the piece starting to slide;
#  - the share of a core a still screen costs in a real window (bench/idle-cpu.sh: the menu,
#    a paused game, a game waiting for the person; 30 s each);
#  - the engine benchmarks (rules, computer, one busy frame, saving and loading).
#
# Usage: bench/figures.sh [BUILD_DIR [OUT_DIR]]   (defaults: build, BUILD_DIR/figures)
# Writes OUT_DIR/figures-<version>-<date>.md, a table to keep with the release, and beside it
# the benchmarks' raw JSON. Frames run back to back, each counted as 1/60 s
# (--fixed-step --unpaced), so the figures are work, not waiting.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath -m "${1:-$root/build}")"
out="$(realpath -m "${2:-$build/figures}")"

"$root/scripts/setup.sh"
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target checkers checkers_assets checkers_bench checkers_scene_bench
mkdir -p "$out"
work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display for the real window: the caller's, or a private Xvfb server.
if [[ -z "${DISPLAY:-}" ]] && command -v Xvfb >/dev/null 2>&1; then
  for n in $(seq 140 199); do
    [[ -e "/tmp/.X$n-lock" || -e "/tmp/.X11-unix/X$n" ]] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
      [[ -e "/tmp/.X11-unix/X$n" ]] && break
      sleep 0.1
    done
    export DISPLAY=":$n"
    break
  done
fi
[[ -n "${DISPLAY:-}" ]] || echo "no X display and no Xvfb: the window figures are skipped" >&2

version="$(git -C "$root" describe --always --dirty 2>/dev/null ||
  sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
stamp="$(date -u +%Y-%m-%d)"
report="$out/figures-$version-$stamp.md"

echo "== scenes, start-up and press-to-slide (bench/drawing/SceneFrameBench.cpp)"
SDL_AUDIODRIVER=dummy "$build/bench/checkers_scene_bench" \
  --benchmark_out="$out/scene-bench.json" --benchmark_out_format=json
echo "== engine benchmarks (build/bench/checkers_bench)"
"$build/bench/checkers_bench" --benchmark_out="$out/engine-bench.json" \
  --benchmark_out_format=json

# The whole program as a process: exec to exit after the menu's first frame, and ten seconds
# of a game, each under both renderers; wall seconds and peak resident memory.
menu_frame="$(python3 -c '
import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b["name"].startswith("BM_StartUp/software") and "menu_first_frame" in b:
        print(int(b["menu_first_frame"])); break
else:
    print(218)' "$out/scene-bench.json")"
process_row() {  # label, video driver, whether the wall time means anything, arguments...
  local label="$1" driver="$2" timed="$3"
  shift 3
  local data="$work/data-$RANDOM"
  mkdir -p "$data"
  if SDL_VIDEODRIVER="$driver" SDL_AUDIODRIVER=dummy /usr/bin/time -f '%e %M' \
    -o "$work/time.txt" "$build/checkers" --data-dir "$data" --assets "$build/assets" \
    --mute --fixed-step --unpaced "$@" >/dev/null 2>&1; then
    read -r seconds kib <"$work/time.txt"
    awk -v l="$label" -v d="$driver" -v s="$seconds" -v k="$kib" -v t="$timed" \
      'BEGIN { printf "| %s | %s | %s | %.1f MiB |\n", l, d,
               t == "yes" ? sprintf("%.0f ms", s * 1000) : "-", k / 1024 }'
  else
    printf '| %s | %s | failed | |\n' "$label" "$driver"
  fi
}
{
  echo "| run | video | wall time | peak memory |"
  echo "|---|---|---|---|"
  for driver in dummy x11; do
    [[ "$driver" == x11 && -z "${DISPLAY:-}" ]] && continue
    process_row "start to the menu's first frame ($menu_frame frames), then exit" "$driver" yes \
      --frames "$menu_frame"
    # Started straight into the game, the window keeps waiting for the display's refresh
    # (the splash is what turns that off), so only its memory is a figure.
    process_row "a game on 8 x 8, 600 frames" "$driver" no --scene GameScene --frames 600
  done
} >"$work/process.md"

# A still screen, each case over 30 s of real time at the game's own pace.
if [[ -n "${DISPLAY:-}" ]]; then
  echo "== a still screen (bench/idle-cpu.sh, about two minutes)"
  "$root/bench/idle-cpu.sh" "$build" 30 >"$work/idle.md" ||
    echo "| the idle figures failed | | | |" >"$work/idle.md"
else
  echo "no X display: the still-screen figures are skipped" >"$work/idle.md"
fi

python3 - "$out/scene-bench.json" "$out/engine-bench.json" "$work/process.md" \
  "$version" "$stamp" "$work/idle.md" >"$report" <<'EOF'
import json, sys

scene, engine, process, version, stamp, idle = sys.argv[1:7]
runs = json.load(open(scene))
ctx = runs["context"]
rows = {}
for b in runs["benchmarks"]:
    name, renderer = b["name"].split("/")[0:2]
    rows.setdefault(name, {})[renderer] = b

def cell(b, key, unit=" ms", digits=2):
    if b is None or b.get("error_occurred"):
        return "skipped"
    v = b.get(key)
    return "-" if v is None else f"{v:.{digits}f}{unit}"

print(f"# Figures of {version}, {stamp}\n")
print(f"Machine: {ctx.get('num_cpus')} CPUs at {ctx.get('mhz_per_cpu')} MHz, "
      f"load {ctx.get('load_avg')}.\n")
print("## Frames at 540 x 960\n")
print("| scene | software median | software p99 | window median | window p99 | window renderer |")
print("|---|---|---|---|---|---|")
for name, label in [("BM_SceneMenu", "menu"), ("BM_SceneSettings", "settings"),
                    ("BM_SceneGame8x8", "game, 8 x 8 full board"),
                    ("BM_SceneGame10x10", "game, 10 x 10 full board"),
                    ("BM_SceneStage", "stage screen")]:
    sw, win = rows.get(name, {}).get("software"), rows.get(name, {}).get("window")
    print(f"| {label} | {cell(sw, 'median_ms')} | {cell(sw, 'p99_ms')} | "
          f"{cell(win, 'median_ms')} | {cell(win, 'p99_ms')} | "
          f"{(win or {}).get('label', '-') if win and not win.get('error_occurred') else '-'} |")
print("\n## Start-up, inside the program\n")
print("| renderer | window open | splash's first frame | menu's first frame | frames to the menu |")
print("|---|---|---|---|---|")
for r in ("software", "window"):
    b = rows.get("BM_StartUp", {}).get(r)
    print(f"| {r} | {cell(b, 'window_ms', ' ms', 0)} | {cell(b, 'splash_first_frame_ms', ' ms', 0)} | "
          f"{cell(b, 'menu_first_frame_ms', ' ms', 0)} | {cell(b, 'menu_first_frame', '', 0)} |")
print("\nThe splash holds the menu back by design (3.6 s of game time: 0.1 s, the 3 s bar, "
      "the 0.5 s cover); with every frame counted as 1/60 s that is about 218 frames, so the "
      "time to the menu is those frames' work.\n")
print("## The whole program\n")
print(open(process).read())
print("## A still screen, in a real window\n")
print(open(idle).read())
print("## Press to slide\n")
print("| board | frames from the press on the landing square to the slide |")
print("|---|---|")
for name, label in [("BM_SceneGame8x8", "8 x 8"), ("BM_SceneGame10x10", "10 x 10")]:
    b = rows.get(name, {}).get("software")
    print(f"| {label} | {cell(b, 'press_to_slide_frames', '', 0)} |")
print("\n## Engine benchmarks\n")
print("| benchmark | time | counters |")
print("|---|---|---|")
for b in json.load(open(engine))["benchmarks"]:
    extra = ", ".join(f"{k} {v:.4g}" for k, v in b.items()
                      if isinstance(v, float) and k not in
                      ("real_time", "cpu_time", "iterations", "repetitions",
                       "repetition_index", "threads", "family_index",
                       "per_family_instance_index"))
    print(f"| {b['name']} | {b['real_time']:.4g} {b['time_unit']} | {extra} |")
EOF
echo "== figures written to $report"
cat "$report"
