#!/usr/bin/env bash
# Runs each Squirrel benchmark on our machine and on the packaged one, alternately (packaged,
# ours, packaged, ...) in one sitting, and prints the median CPU milliseconds of the timed part
# (the main call, or the compile) on each side, the
# ratio ours/packaged (below 1: ours is faster) and the geometric mean of the ratios; then the
# memory per table slot, array element and instance from the peak resident size.
#   bash bench/squirrel/compare.sh [BUILD_DIR] [ROUNDS]     # default build-rel, 5 rounds
#   BENCHES="fib sort" bash bench/squirrel/compare.sh build-rel 7
# BUILD_DIR is a Release build configured with -DQV_BENCHMARKS=ON (targets qvsq_bench and
# qvsq_bench_packaged). The machine has other work running: read the medians, not single runs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build-rel}
rounds=${2:-5}
ours=$build/bench/qvsq_bench
theirs=$build/bench/qvsq_bench_packaged
for exe in "$ours" "$theirs"; do
  [ -x "$exe" ] || { echo "missing $exe (build it with -DQV_BENCHMARKS=ON)" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/gen_compile.py" "$work/compile.nut"
: > "$work/empty.nut"

# Prints KEY's value from the RESULT line of one run of "$@".
result() { local key=$1; shift; "$@" 2>/dev/null | sed -n "s/^RESULT.* $key=\([^ ]*\).*/\1/p" | head -1; }
median() { python3 -c 'import statistics,sys; print(statistics.median(float(x) for x in sys.argv[1:]))' "$@"; }

benches=${BENCHES:-"fib loop strings tables arrays instances native sort generator compile"}
ratios=()
printf '%-10s %12s %12s %8s\n' bench packaged_cpu_ms ours_cpu_ms ratio
for b in $benches; do
  if [ "$b" = compile ]; then args=(-c "$work/compile.nut"); else args=("$here/programs/$b.nut"); fi
  a=() o=()
  for ((r = 0; r < rounds; r++)); do
    a+=("$(result cpu_ms "$theirs" "${args[@]}")")
    o+=("$(result cpu_ms "$ours" "${args[@]}")")
  done
  ma=$(median "${a[@]}") mo=$(median "${o[@]}")
  ratio=$(python3 -c "print(f'{$mo / $ma:.3f}')")
  ratios+=("$ratio")
  printf '%-10s %12.1f %12.1f %8s   (packaged: %s | ours: %s)\n' "$b" "$ma" "$mo" "$ratio" "${a[*]}" "${o[*]}"
done
python3 -c 'import math,sys; r=[float(x) for x in sys.argv[1:]]; print(f"geometric mean ours/packaged: {math.exp(sum(map(math.log, r)) / len(r)):.3f} (speed-up {1 / math.exp(sum(map(math.log, r)) / len(r)):.2f}x)")' "${ratios[@]}"

# Memory: peak resident size over a million items, less the same program without them.
printf '\n%-10s %16s %16s\n' memory packaged_B/item ours_B/item
for m in table:empty array:empty instance:mem_baseline; do
  name=${m%%:*} base=${m##*:}
  basefile=$here/programs/$base.nut
  [ "$base" = empty ] && basefile=$work/empty.nut
  line=()
  for exe in "$theirs" "$ours"; do
    full=() zero=()
    for ((r = 0; r < 3; r++)); do
      full+=("$(result peak_kb "$exe" "$here/programs/mem_$name.nut")")
      zero+=("$(result peak_kb "$exe" "$basefile")")
    done
    line+=("$(python3 -c "print(f'{($(median "${full[@]}") - $(median "${zero[@]}")) * 1024 / 1e6:.1f}')")")
  done
  printf '%-10s %16s %16s\n' "$name" "${line[0]}" "${line[1]}"
done
