#!/usr/bin/env bash
# Smoke run of the game without a display or a sound card: build/checkers under SDL's
# dummy drivers plays a scripted session on the control gallery for 120 frames, saves a
# screenshot and quits; then the screenshot is checked (a PNG of the window's size that is
# not blank) and the log for each scripted action. Usage: scripts/smoke.sh [BUILD_DIR]
# (default build). Exits non-zero on the first failed check.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${1:-$here/../build}"
app="$build/checkers"
[[ -x "$app" ]] || { echo "smoke: no game at $app (build it first)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Window points of the gallery's controls in the default 540 x 960 window.
cat > "$work/input.txt" <<'SCRIPT'
frame 20 click 145 478
frame 30 click 60 550
frame 40 click 293 620
frame 50 click 145 685
frame 60 click 145 835
frame 70 touch-down 1 400 770
frame 72 touch-move 1 300 770
frame 74 touch-move 1 200 770
frame 76 touch-up 1 200 770
frame 80 key back
SCRIPT

shot="$build/smoke.png"
rm -f "$shot"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$app" --frames 120 --scene ControlGallery --input "$work/input.txt" \
  --screenshot "$shot" --data-dir "$work/data" --assets "$build/assets"

python3 - "$shot" 540 960 <<'PY'
import struct, sys, zlib
path, want_w, want_h = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
data = open(path, "rb").read()
if data[:8] != b"\x89PNG\r\n\x1a\n":
    sys.exit(f"smoke: {path} is not a PNG")
pos, idat, header = 8, b"", None
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if kind == b"IHDR":
        header = struct.unpack(">IIBBBBB", body)
    elif kind == b"IDAT":
        idat += body
    pos += 12 + length
width, height, depth, colour = header[:4]
if (width, height) != (want_w, want_h):
    sys.exit(f"smoke: screenshot is {width}x{height}, not {want_w}x{want_h}")
if depth != 8 or colour not in (2, 6):
    sys.exit(f"smoke: unexpected PNG format (depth {depth}, colour type {colour})")
bpp = 4 if colour == 6 else 3
raw = zlib.decompress(idat)
stride = width * bpp
rows, prev, at = [], bytearray(stride), 0
for _ in range(height):
    kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
    at += 1 + stride
    for i in range(stride):
        left = line[i - bpp] if i >= bpp else 0
        up, corner = prev[i], prev[i - bpp] if i >= bpp else 0
        if kind == 1: line[i] = (line[i] + left) & 255
        elif kind == 2: line[i] = (line[i] + up) & 255
        elif kind == 3: line[i] = (line[i] + (left + up) // 2) & 255
        elif kind == 4:
            p = left + up - corner
            pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
            line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
    rows.append(bytes(line))
    prev = line
colours = {row[i:i + 3] for row in rows[::8] for i in range(0, stride, bpp * 8)}
if len(colours) < 100:
    sys.exit(f"smoke: screenshot looks blank ({len(colours)} colours)")
print(f"smoke: {path}: {width}x{height}, {len(colours)} colours in a sample")
PY

log="$work/data/checkers.log"
for line in "gallery: button clicked" "gallery: toggle off" "gallery: slider at 80%" \
            "gallery: level Hard" "gallery: stages scrolled" "gallery: back key"; do
  grep -qF "$line" "$log" || { echo "smoke: the log lacks '$line'" >&2; cat "$log" >&2; exit 1; }
done
if grep -q "error:" "$log"; then echo "smoke: errors in the log" >&2; cat "$log" >&2; exit 1; fi
echo "smoke: passed"
