#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/fuzz.sh SECONDS [fresh]: runs every fuzz target of build-sanitize for SECONDS
# each, as many at once as the machine has cores. Seeds come from make_fuzz_seeds; the
# corpus grows in build-sanitize/fuzz-corpus (with "fresh", a new one that goes away
# after the run: the short runs of ./run test start from the seeds alone). A target
# that finds a crash, a leak, a sanitizer report or a hang leaves its input in
# build-sanitize/fuzz-findings and the run fails.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: scripts/fuzz.sh SECONDS [fresh]}
tree=$PWD/build-sanitize
seeds=$tree/fuzz-seeds
findings=$tree/fuzz-findings
corpus=$tree/fuzz-corpus
[ "${2:-}" != fresh ] || corpus=$(mktemp -d)
rm -rf "$seeds"
"$tree/bin/make_fuzz_seeds" "$seeds"
mkdir -p "$findings" "$corpus"
logs=$(mktemp -d)
trap 'rm -rf "$logs"; [ "${2:-}" != fresh ] || rm -rf "$corpus"' EXIT

run_target() {
  local binary=$1 name
  name=$(basename "$binary")
  name=${name#fuzz_}
  mkdir -p "$corpus/$name" "$seeds/$name"
  # A unit slower than 10 s or larger than 2 GB counts as a finding, as a crash does.
  if "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$findings/$name-" "$corpus/$name" "$seeds/$name" >"$logs/$name.log" 2>&1; then
    echo "fuzz $name: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$logs/$name.log" | grep -o '[0-9]*$') runs, no finding"
  else
    echo "fuzz $name: FINDING (input in $findings)"
    tail -n 40 "$logs/$name.log"
    return 1
  fi
}

status=0
pids=()
for binary in "$tree"/bin/fuzz_*; do
  run_target "$binary" &
  pids+=($!)
  if [ ${#pids[@]} -ge "$(nproc)" ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit $status
