#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The demo: from the scene the build rendered (build/demo-scene) and the projects in
# data/demo, writes a 3D print, a flip print with its barrier screen, two animated
# GIFs of the views, a Lumivex layered 3D print and a full-page pitch test, with small
# PNG previews of them, and prints one line per file saying what it is and how to
# look at it. The programs' own messages are shown only when a step fails.
#   scripts/demo.sh [--bin DIR] [--small] [OUT]      (OUT defaults to out/demo)
# --small renders a smaller scene and a smaller pitch test; the demo's test uses it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$root/build/bin
scene=$root/build/demo-scene
out=$root/out/demo
small=0
while [ $# -gt 0 ]; do
  case "$1" in
    --bin) bin=$(cd "$2" && pwd); shift 2 ;;
    --small) small=1; shift ;;
    -*) echo "usage: scripts/demo.sh [--bin DIR] [--small] [OUT]" >&2; exit 2 ;;
    *) out=$1; shift ;;
  esac
done

made_files=(3d-print.tif flip-print.tif barrier-screen.tif views-wigwag.gif views-anaglyph.gif
  layered-3d-print.tif pitch-test.tif previews scene)
mkdir -p "$out"
out=$(cd "$out" && pwd)
# Only what an earlier demo made is removed: OUT may be any folder.
for name in "${made_files[@]}"; do rm -rf "${out:?}/$name"; done
mkdir -p "$out/scene" "$out/previews"
log=$(mktemp)
trap 'rm -f "$log"' EXIT

# shown PATH: the path relative to the folder the demo was started from, when it lies below it.
shown() { local path=$1; case "$path" in "$PWD"/*) echo "${path#"$PWD"/}" ;; *) echo "$path" ;; esac; }

# made FILE: a file with content, or a folder with something in it.
made() { if [ -d "$1" ]; then [ -n "$(ls -A "$1")" ]; else [ -s "$1" ]; fi; }

# quietly FILE COMMAND...: runs the command; when it fails or FILE is not there, shows
# its messages and ends the demo.
quietly() {
  local file=$1
  shift
  if ! "$@" >"$log" 2>&1 || ! made "$file"; then
    echo "demo: $(shown "$file") was not made by: $*" >&2
    cat "$log" >&2
    exit 1
  fi
}

# say FILE TEXT: the file's line: its path, its size and what it is.
say() { printf '%-30s %6s  %s\n' "$(shown "$1")" "$(du -sh --apparent-size "$1" | cut -f1)" "$2"; }

# step FILE TEXT COMMAND...: runs the command quietly and says what FILE is.
step() {
  local file=$1 text=$2
  shift 2
  quietly "$file" "$@"
  say "$file" "$text"
}

if [ $small = 1 ]; then
  pitch_page=(--ppi 300 --width 3in --height 2in --border 0.25in)
  pitch_text="small pitch test"
  pitch_part=0,0,300,200
  quietly "$out/scene/layered-3d.f3d" "$bin/demo-scene" "$out/scene" --size 240x160
else
  pitch_page=(--ppi 600 --width 13in --height 19in --border 0.5in)
  pitch_text="full-page pitch test, 13 x 19 in at 600 ppi"
  pitch_part=3760,250,640,300
  if [ ! -f "$scene/layered-3d.f3d" ]; then
    echo "demo: the scene is not rendered yet; build first (./run demo builds it)" >&2
    exit 1
  fi
  cp -r "$scene/." "$out/scene/"
fi
cp "$root"/data/demo/*.ini "$out/scene/"

# Lenticor's batch mode writes the print beside its project.
lenticor_batch() { "$bin/lenticor" "BatchMode,$out/scene/$1.ini" && mv "$out/scene/$1.tif" "$out/$1.tif"; }

step "$out/3d-print.tif" \
  "3D print of the eight views, 10 x 6.7 cm at 600 dpi with alignment marks: print it at 600 dpi under a 60 lpi lens sheet, lenses upright, and turn it a little left and right" \
  lenticor_batch 3d-print
step "$out/flip-print.tif" \
  "flip print, the scene by day and by night, 10 x 6.7 cm at 600 dpi: print it under a 60 lpi lens sheet, lenses upright; turning it flips day and night" \
  lenticor_batch flip-print
step "$out/barrier-screen.tif" \
  "barrier screen for the flip print: print it on clear film at 600 dpi and hold it a few millimetres over the printed flip print, marks on marks; move your head sideways to flip" \
  "$bin/lenticor-demo" barrier "$out/scene/flip-print.ini" "$out/barrier-screen.tif"
step "$out/views-wigwag.gif" \
  "the eight views running to and fro (animated GIF): open it in a web browser; near things move against far ones" \
  "$bin/lenticor-demo" gif "$out/scene/3d-print.ini" "$out/views-wigwag.gif" --width 600 --fps 8
step "$out/views-anaglyph.gif" \
  "red/cyan anaglyph of the views (animated GIF): look at it through red/cyan glasses, red on the left eye" \
  "$bin/lenticor-demo" gif "$out/scene/3d-print.ini" "$out/views-anaglyph.gif" --anaglyph --width 600 --fps 6
step "$out/layered-3d-print.tif" \
  "Lumivex layered 3D print of the scene's seven layers (scene/layered-3d.f3d), 4 x 2.7 in at 600 ppi: print it under a 60 lpi lens sheet like the 3D print" \
  "$bin/lumivex" --process "$out/scene/layered-3d.f3d" --output "$out/layered-3d-print.tif"
step "$out/pitch-test.tif" \
  "$pitch_text: print it, lay the lens sheet on it, lenses along the lines; the band that looks evenly grey names the pitch to use" \
  "$bin/ridgecal-cli" "${pitch_page[@]}" --o "$out/pitch-test.tif" --strips-height 0.4in \
  --strips-separation 0.1in --initial-pitch 60 --pitch-increment 0.1

# Previews: each print scaled down whole, and a part of it enlarged so its strips show.
previews() {
  local p=$out/previews d=$bin/lenticor-demo
  "$d" preview "$out/3d-print.tif" "$p/3d-print.png" --width 400 &&
    "$d" preview "$out/3d-print.tif" "$p/3d-print-detail.png" --crop 1800,690,240,150 --zoom 2 &&
    "$d" preview "$out/flip-print.tif" "$p/flip-print.png" --width 400 &&
    "$d" preview "$out/flip-print.tif" "$p/flip-print-detail.png" --crop 1800,690,240,150 --zoom 2 &&
    "$d" preview "$out/barrier-screen.tif" "$p/barrier-screen-detail.png" --crop 1800,690,240,150 --zoom 2 &&
    "$d" preview "$out/layered-3d-print.tif" "$p/layered-3d-print.png" --width 400 &&
    "$d" preview "$out/layered-3d-print.tif" "$p/layered-3d-print-detail.png" --crop 1860,740,240,150 --zoom 2 &&
    "$d" preview "$out/pitch-test.tif" "$p/pitch-test.png" --width 240 &&
    "$d" preview "$out/pitch-test.tif" "$p/pitch-test-detail.png" --crop "$pitch_part"
}
step "$out/previews/" "small PNG pictures of the prints, whole and in part (as in README.md)" previews
say "$out/scene/" "what the prints are made from: the views, the flip pictures, the layers, the projects"
