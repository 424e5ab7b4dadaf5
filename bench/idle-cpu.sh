#!/usr/bin/env bash
# The share of a core the game uses while nothing on its screen moves: the main menu, a game
# paused under its help page, and a game waiting for the person's first turn. Each case runs
# the real program in a real window (the X display in DISPLAY, else a private Xvfb server)
# at its own pace, goes to its screen with scripted presses, lets it settle, then reads the
# process's CPU time (user + system, /proc/PID/stat) over SECONDS seconds of real time.
#
# Usage: bench/idle-cpu.sh [BUILD_DIR [SECONDS]]   (defaults: build, 30)
# Prints one Markdown table row a case: | case | CPU seconds | wall seconds | % of a core |.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath -m "${1:-$root/build}")"
seconds="${2:-30}"
work="$(mktemp -d)"
xvfb_pid=""
game_pid=""
cleanup() {
  if [[ -n "$game_pid" ]]; then kill "$game_pid" 2>/dev/null || true; fi
  if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

if [[ -z "${DISPLAY:-}" ]]; then
  command -v Xvfb >/dev/null 2>&1 || { echo "no X display and no Xvfb" >&2; exit 1; }
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 200); do
    [[ -s "$work/display" ]] && break
    sleep 0.1
  done
  [[ -s "$work/display" ]] || { echo "Xvfb did not start" >&2; exit 1; }
  DISPLAY=":$(head -n 1 "$work/display")"
  export DISPLAY
fi

ticks="$(getconf CLK_TCK)"
# The process's user + system time in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# Window points of the default 540 x 960 window (the canvas is 1080 x 1920, y up).
menu_ready=260         # the splash's 3.6 s and a little more, at 60 frames a second
new_game="270 360"     # the menu's New Game button
easy="270 360"         # Easy, the first mode of the New Game pop-up, over it
case_script() {
  case "$1" in
    menu) ;;
    game) printf 'frame %d click %s\nframe %d click %s\n' \
      "$menu_ready" "$new_game" $((menu_ready + 60)) "$easy" ;;
    paused) case_script game
      printf 'frame %d key h\n' $((menu_ready + 260)) ;;
  esac
}

run_case() {  # name, label
  local name="$1" label="$2" data="$work/data-$1"
  mkdir -p "$data"
  case_script "$name" >"$work/$name.txt"
  SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$build/checkers" --data-dir "$data" \
    --assets "$build/assets" --mute --ai-seed 1 --input "$work/$name.txt" \
    >"$work/$name.log" 2>&1 &
  game_pid=$!
  # The splash, the presses and the screens' own animations are over by then.
  sleep 12
  if ! kill -0 "$game_pid" 2>/dev/null; then
    printf '| %s | failed | | |\n' "$label"
    game_pid=""
    return
  fi
  local before after start end
  before="$(cpu_ticks "$game_pid")"
  start="$(date +%s.%N)"
  sleep "$seconds"
  after="$(cpu_ticks "$game_pid")"
  end="$(date +%s.%N)"
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
  awk -v l="$label" -v b="$before" -v a="$after" -v s="$start" -v e="$end" -v t="$ticks" \
    'BEGIN { cpu = (a - b) / t; wall = e - s
             printf "| %s | %.2f | %.1f | %.1f %% |\n", l, cpu, wall, 100 * cpu / wall }'
}

echo "| still screen | CPU seconds | wall seconds | share of a core |"
echo "|---|---|---|---|"
run_case menu "the main menu"
run_case paused "a game paused under its help page"
run_case game "a game waiting for the person's turn"
