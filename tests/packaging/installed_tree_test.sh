#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The installed suite at work. Installs the build into a temporary prefix (or takes a
# tree installed already, such as the package's files extracted), then, from there and
# for a person with a fresh home folder:
#   - every headless form writes its output: ridgecal-cli, ridgecal --generate,
#     ridgecal-1.0 --generate, lenticor BatchMode, lumivex --process; the windows start;
#   - nothing is written into the installed tree, and Ridgecal reads the person's own
#     settings file although the tree is writable;
#   - each program's --help agrees with its installed manual page;
#   - the menu entries, icons, AppStream metadata and MIME type are complete and valid.
#   tests/packaging/installed_tree_test.sh --install BUILD
#   tests/packaging/installed_tree_test.sh --tree PREFIX BUILD
# BUILD is the build folder; its demo-scene makes the pictures and projects the
# programs work on.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

case "${1:-}" in
  --install)
    build=$(cd "$2" && pwd)
    prefix=$work/prefix
    cmake --install "$build" --prefix "$prefix" >"$work/install.log"
    ;;
  --tree)
    prefix=$(cd "$2" && pwd)
    build=$(cd "$3" && pwd)
    ;;
  *)
    echo "usage: $0 --install BUILD | --tree PREFIX BUILD" >&2
    exit 2
    ;;
esac

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

programs=(lenticor lumivex ridgecal ridgecal-1.0 ridgecal-cli)
desktop_ids=(org.quillon.Lenticor org.quillon.Lumivex org.quillon.Ridgecal org.quillon.Ridgecal10)
program_dir=$prefix/lib/quillon-lenticular
share=$prefix/share

# --- the layout --------------------------------------------------------------------------
for p in "${programs[@]}"; do
  [ -L "$prefix/bin/$p" ] || fail "bin/$p is not a link"
  [ "$(readlink -f "$prefix/bin/$p")" = "$(readlink -f "$program_dir/$p")" ] ||
    fail "bin/$p does not lead to the program folder"
  [ -x "$program_dir/$p" ] || fail "$p is not in the program folder"
  [ -s "$share/man/man1/$p.1.gz" ] || fail "no manual page for $p"
done
for f in installed-tree Lenticular.dat Image.dat help/help_eng.htm help/help.htm type.mgk \
  tiflib32.so giflib32.so pcxlib32.so bmplib32.so tgalib32.so pnglib32.so jpglib32.so \
  Lumivex_lang.so Lumivex_lang_de.so; do
  [ -s "$program_dir/$f" ] || fail "$f is missing from the program folder"
done
[ ! -e "$program_dir/Lumivex_lang_mismatch_fixture.so" ] || fail "a test fixture was installed"
[ -s "$share/doc/quillon-lenticular/copyright" ] || fail "no copyright file"

# --- the headless forms, run by name from the PATH ---------------------------------------
home=$work/home
mkdir -p "$home"
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share
export XDG_DOCUMENTS_DIR=$home/Documents QT_QPA_PLATFORM=offscreen
export PATH=$prefix/bin:$PATH
unset MAGICK_CONFIGURE_PATH

# The tree as installed: names, sizes and times of everything in it.
snapshot() { (cd "$prefix" && find . -printf '%p %s %T@\n' | LC_ALL=C sort); }
snapshot >"$work/before.txt"

scene=$work/scene
out=$work/out
mkdir -p "$out"
"$build/bin/demo-scene" "$scene" --size 240x160 >/dev/null
cp "$root/data/demo/flip-print.ini" "$scene/"

# ran NAME OUTPUT COMMAND...: COMMAND ends with 0 and OUTPUT is a TIFF with content.
ran() {
  local name=$1 output=$2
  shift 2
  if ! "$@" >"$work/$name.log" 2>&1; then
    fail "$name ended with an error:"
    cat "$work/$name.log" >&2
  elif ! tiffinfo "$output" >/dev/null 2>&1; then
    fail "$name wrote no TIFF at $output"
  fi
}
image_length() { tiffinfo "$1" 2>/dev/null | sed -n 's/.*Image Length: \([0-9]*\).*/\1/p' | head -n 1; }

ran ridgecal-cli "$out/pitch.tif" ridgecal-cli --ppi 100 --o "$out/pitch.tif" --strips-height 0.4in \
  --strips-separation 0.1in --initial-pitch 60 --pitch-increment 0.1 --width 3in --height 2in --border 0.25in

ran ridgecal-1.0 "$out/ridgecal-1.0.tif" ridgecal-1.0 --generate "$out/ridgecal-1.0.tif"

# Three strips of 1 cm and their gaps at 300 dpi, from the person's settings file: the
# installed program reads it even though it could write beside itself.
mkdir -p "$XDG_CONFIG_HOME/Quillon/Ridgecal"
printf '[Project file]\nStripNumber=3\n' >"$XDG_CONFIG_HOME/Quillon/Ridgecal/Ridgecal.ini"
ran ridgecal "$out/ridgecal.tif" ridgecal --generate "$out/ridgecal.tif"
[ "$(image_length "$out/ridgecal.tif")" = 390 ] ||
  fail "ridgecal did not draw the person's three strips (height $(image_length "$out/ridgecal.tif"))"

ran lenticor "$scene/flip-print.tif" lenticor "BatchMode,$scene/flip-print.ini"
ran lumivex "$out/layered.tif" lumivex --process "$scene/layered-3d.f3d" --output "$out/layered.tif"

# The window programs start from the tree (Qt's offscreen platform, no display) and are
# still up after a few seconds; an installed Lumivex leaves its project type to the package.
for p in lenticor lumivex ridgecal ridgecal-1.0; do
  status=0
  timeout 4 "$p" >"$work/$p-window.log" 2>&1 || status=$?
  if [ $status -ne 124 ]; then
    fail "the window of $p did not stay up (exit $status):"
    cat "$work/$p-window.log" >&2
  fi
done
[ ! -e "$XDG_DATA_HOME/applications/lumivex.desktop" ] || fail "the installed lumivex wrote a menu entry of its own"

snapshot >"$work/after.txt"
if ! diff "$work/before.txt" "$work/after.txt" >"$work/tree.diff"; then
  fail "the programs wrote into the installed tree:"
  cat "$work/tree.diff" >&2
fi

# --- --help and the manual pages ---------------------------------------------------------
# Every line of the help, its usage prefix aside and spaces aside, stands in the page as
# man shows it (at a width that wraps no paragraph, so nothing is hyphenated); a heading
# ("Options:") may stand in capitals and without its colon.
squeeze() { tr -s ' \t\n' '   ' | sed 's/^ //; s/ $//'; }
for p in "${programs[@]}"; do
  page=$(MANWIDTH=2000 man -E ascii -l "$share/man/man1/$p.1.gz" 2>/dev/null | squeeze)
  [ -n "$page" ] || { fail "man cannot show the page of $p"; continue; }
  "$p" --help >"$work/help.txt" || fail "$p --help ended with an error"
  [ -s "$work/help.txt" ] || fail "$p --help printed nothing"
  while IFS= read -r line; do
    text=$(printf '%s\n' "$line" | sed -E 's/^Usage: //; s/^ +or: +//' | squeeze)
    [ -z "$text" ] && continue
    case "$line" in [A-Za-z]*:) text=${text%:} ;; esac
    case "${page,,}" in *"${text,,}"*) ;; *) fail "the manual page of $p lacks: $text" ;; esac
  done <"$work/help.txt"
done

# --- the desktop files -------------------------------------------------------------------
for id in "${desktop_ids[@]}"; do
  entry=$share/applications/$id.desktop
  if [ ! -f "$entry" ]; then
    fail "no menu entry $id"
    continue
  fi
  desktop-file-validate "$entry" >&2 || fail "$id.desktop is not valid"
  exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  [ -x "$prefix/bin/$exec_program" ] || fail "$id.desktop starts $exec_program, which is not installed"
  [ "$(sed -n 's/^Icon=//p' "$entry")" = "$id" ] || fail "$id.desktop does not show its own icon"
  [ -s "$share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon $id"
  for size in 16 24 32 48 64 128 256; do
    icon=$share/icons/hicolor/${size}x$size/apps/$id.png
    [ "$(file -b "$icon" 2>/dev/null | cut -d, -f2)" = " $size x $size" ] || fail "no $size px icon $id"
  done
done
appstreamcli validate --no-net "$share"/metainfo/*.metainfo.xml >"$work/appstream.log" 2>&1 || {
  fail "AppStream metadata not valid:"
  cat "$work/appstream.log" >&2
}
# The project type as the desktop will know it: the MIME database accepts the package's
# file, and its magic is the first four bytes (little-endian) of a project Lumivex reads.
cp -r "$share/mime" "$work/mime"
update-mime-database "$work/mime" >"$work/mime.log" 2>&1 || fail "update-mime-database refused the MIME type"
[ -f "$work/mime/application/x-lumivex-project.xml" ] || fail "the Lumivex project type is not registered"
magic=$(sed -n 's/.*type="little32" value="0x\([0-9A-Fa-f]*\)".*/\1/p' "$share/mime/packages/lumivex.xml")
signature=$(od -An -tx4 -N4 --endian=little "$scene/layered-3d.f3d" | tr -d ' ')
[ -n "$magic" ] && [ "${magic,,}" = "$signature" ] ||
  fail "the MIME magic ($magic) is not the first bytes of a project ($signature)"
grep -q 'MimeType=application/x-lumivex-project;' "$share/applications/org.quillon.Lumivex.desktop" ||
  fail "Lumivex's menu entry does not open projects"

if [ $failures -ne 0 ]; then
  echo "$failures check(s) of the installed tree failed" >&2
  exit 1
fi
echo "installed tree: all checks passed"
