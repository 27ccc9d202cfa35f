#!/bin/bash
# Runs every fuzz target from its committed seed corpus and prints a table of executions, speed,
# coverage and findings.
#
#   fuzz/run.sh BUILD_DIR [SECONDS] [RUNS] [PARALLEL] [TARGETS...]
#
# Each target runs SECONDS (0: no time limit) or until RUNS executions (0: no limit), PARALLEL
# targets at a time, each on one core. New inputs go to BUILD_DIR/fuzz-corpus/<target>, so the
# committed seeds stay as they are; a crash, leak or time-out is written beside them as an artifact
# and counted as a finding. Logs are in BUILD_DIR/fuzz-logs.
set -u
build=${1:?build folder}
seconds=${2:-60}
runs=${3:-0}
parallel=${4:-1}
shift $(( $# < 4 ? $# : 4 ))
here=$(cd "$(dirname "$0")" && pwd)
bin="$build/fuzz"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$bin"/fuzz_*; do
    name=$(basename "$f"); name=${name#fuzz_}
    [ -d "$here/corpus/$name" ] && targets+=("$name")
  done
fi
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets in $bin (make fuzz)" >&2; exit 2; }
logs="$build/fuzz-logs"
mkdir -p "$logs"

run_one() {
  local t=$1 work="$build/fuzz-corpus/$1" art="$build/fuzz-artifacts/$1/"
  mkdir -p "$work" "$art"
  local args=(-print_final_stats=1 -artifact_prefix="$art" -max_total_time="$seconds" -runs="$runs")
  [ "$runs" = 0 ] && args=(-print_final_stats=1 -artifact_prefix="$art" -max_total_time="$seconds")
  [ -f "$here/corpus/$t.dict" ] && args+=(-dict="$here/corpus/$t.dict")
  nice "$bin/fuzz_$t" "${args[@]}" "$work" "$here/corpus/$t" > "$logs/$t.log" 2>&1
}

# FUZZ_TABLE_ONLY=1 prints the table of the last runs without running anything.
if [ -z "${FUZZ_TABLE_ONLY:-}" ]; then
  for t in "${targets[@]}"; do
    run_one "$t" &
    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n; done
  done
  wait
fi

printf '%-16s %12s %8s %6s %7s %9s %s\n' target executions exec/s cov ft seconds findings
status=0
for t in "${targets[@]}"; do
  log="$logs/$t.log"
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
  last=$(grep -E '^#[0-9]+' "$log" | tail -1)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  found=$(find "$build/fuzz-artifacts/$t" -type f | wc -l)
  [ "$found" -gt 0 ] && status=1
  printf '%-16s %12s %8s %6s %7s %9s %s\n' "$t" "${execs:-?}" "${speed:-?}" "${cov:-?}" "${ft:-?}" "${took:-?}" "$found"
done
exit $status
