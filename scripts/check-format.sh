#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a C++ source of the repository differs from what clang-format makes of it.
# The version is pinned: another clang-format release formats some constructs differently.
# Data tables (*.inc, one row a line) are left as written.
set -euo pipefail
cd "$(dirname "$0")/.."
formatter=clang-format-14
command -v "$formatter" >/dev/null || { echo "check-format: $formatter is missing (scripts/install-deps.sh)" >&2; exit 1; }
mapfile -t files < <(git ls-files '*.cpp' '*.h')
[ ${#files[@]} -eq 0 ] && exit 0
report=$(mktemp)
trap 'rm -f "$report"' EXIT
if ! "$formatter" --dry-run --Werror "${files[@]}" 2>"$report"; then
  grep -E '^[^ ]+:[0-9]+:[0-9]+: error' "$report" | cut -d: -f1 | sort -u | sed 's/^/unformatted: /' >&2
  echo "check-format: run $formatter -i on the files above" >&2
  exit 1
fi
