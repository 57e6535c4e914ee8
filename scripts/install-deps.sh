#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages the suite builds, tests and benchmarks with.
# Only missing packages are installed; running it twice changes nothing. With
# "bench", also what only the benchmarks compare against (./run bench passes it;
# ./run test and ./run demo never do).
set -euo pipefail

packages=(
  # toolchain (clang-format pinned: ./run test checks the formatting with this release)
  g++ cmake make pkg-config clang-format-14
  # the include-cycle check of ./run test
  python3
  # the checked build of ./run test and ./run fuzz: clang with its sanitizer runtimes and libFuzzer
  clang-14 libclang-rt-14-dev
  # imaging and file formats
  libfreeimage-dev libfreeimageplus-dev libtiff-dev libtiff-tools
  libgraphicsmagick++1-dev graphicsmagick
  # ridgecal-cli option parsing and paths
  libboost-program-options-dev libboost-filesystem-dev
  # parallel loops
  libtbb-dev
  # label text
  libfreetype-dev libfontconfig-dev fonts-liberation
  # dialogs and printing
  qt6-base-dev qt6-base-dev-tools libgl-dev
  # Qt's own words (file dialogs, message-box buttons) in the programs' other languages
  qt6-translations-l10n
  # the printing tests: a private print scheduler with a file-backed queue, and the
  # measuring of the PDF pages it receives
  cups-daemon cups-client poppler-utils
  # tests and benchmarks (locales: a decimal-comma locale made for the number tests)
  libgtest-dev libgmock-dev libbenchmark-dev time locales
  # looking at the programs without a screen
  xvfb xauth
  # installing: manual pages made from each program's --help, PNG icons drawn from the SVGs,
  # the package's dependencies (dpkg-shlibdeps) and its check (lintian); the installed-tree
  # test reads the pages with man and validates the menu entries, AppStream data and MIME type
  help2man librsvg2-bin dpkg-dev lintian man-db file desktop-file-utils appstream shared-mime-info
)

# the second baseline of the bicubic resampling: OpenCV's INTER_CUBIC resize
[ "${1:-}" != bench ] || packages+=(libopencv-dev)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: run as root or install sudo" >&2; exit 1; }
  sudo_cmd=(sudo)
fi
echo "install-deps: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
