#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the Debian package of the suite from the built tree in build/ (CPack, into
# build/package/) and checks it without installing it on this machine: its control
# data and file list, lintian (any error fails), and the installed-tree test run on the
# package's files extracted into a temporary folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
rm -rf "$build/package"
(cd "$build" && cpack -G DEB >"$build/cpack.log") || { cat "$build/cpack.log" >&2; exit 1; }
debs=("$build"/package/*.deb)
deb=${debs[0]}

dpkg-deb --info "$deb"
echo "== $(dpkg-deb --contents "$deb" | wc -l) entries; the programs and their folder:"
dpkg-deb --contents "$deb" | awk '{print $6, $7, $8}' | grep -E '^\./usr/(bin|lib)/' || true

echo "== lintian"
lintian --fail-on error --display-info "$deb"

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$deb" "$tree"
"$root/tests/packaging/installed_tree_test.sh" --tree "$tree/usr" "$build"
echo "package: $deb"
