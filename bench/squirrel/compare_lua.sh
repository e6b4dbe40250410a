#!/usr/bin/env bash
# Runs each Squirrel benchmark on our machine and its Lua 5.4 twin (lua/) on Lua's interpreter,
# alternately (Lua, ours, Lua, ...) in one sitting, and prints the median CPU milliseconds of the
# timed part (load and main chunk, or the compile alone) on each side, the ratio ours/Lua (below
# 1: ours is faster) and the geometric mean of the ratios. Both hosts time the same way.
#   bash bench/squirrel/compare_lua.sh [BUILD_DIR] [ROUNDS]     # default build-rel, 5 rounds
#   BENCHES="fib sort" bash bench/squirrel/compare_lua.sh build-rel 7
# BUILD_DIR is a Release build configured with -DQV_BENCHMARKS=ON while liblua5.4-dev is
# installed (targets qvsq_bench and qvlua_bench). The machine has other work running: read the
# medians, not single runs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build-rel}
rounds=${2:-5}
ours=$build/bench/qvsq_bench
lua=$build/bench/qvlua_bench
[ -x "$ours" ] || { echo "missing $ours (build it with -DQV_BENCHMARKS=ON)" >&2; exit 2; }
[ -x "$lua" ] || {
  echo "missing $lua (apt-get install liblua5.4-dev, then reconfigure with -DQV_BENCHMARKS=ON)" >&2
  exit 2
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/gen_compile.py" "$work/compile.nut"
python3 "$here/lua/gen_compile.py" "$work/compile.lua"

# Runs "$@" once, keeping its printed lines (less the RESULT line) in $work/out; prints cpu_ms,
# or nothing when the program failed (the hosts time a failed run too).
run() {
  local status=0
  "$@" > "$work/run" 2>"$work/err" || status=$?
  grep -v '^RESULT' "$work/run" > "$work/out" || true
  [ "$status" = 0 ] || { head -3 "$work/err" >&2; return 0; }
  sed -n 's/^RESULT.* cpu_ms=\([^ ]*\).*/\1/p' "$work/run" | head -1
}
median() { python3 -c 'import statistics,sys; print(statistics.median(float(x) for x in sys.argv[1:]))' "$@"; }

benches=${BENCHES:-"fib loop strings tables arrays instances native sort generator compile"}
ratios=()
printf '%-10s %12s %12s %8s\n' bench lua_cpu_ms ours_cpu_ms ratio
for b in $benches; do
  if [ "$b" = compile ]; then
    oargs=(-c "$work/compile.nut") largs=(-c "$work/compile.lua")
  else
    oargs=("$here/programs/$b.nut") largs=("$here/lua/$b.lua")
  fi
  l=() o=() note=
  for ((r = 0; r < rounds; r++)); do
    l+=("$(run "$lua" "${largs[@]}")")
    lout=$(cat "$work/out")
    o+=("$(run "$ours" "${oargs[@]}")")
    # The same work prints the same result; say so when it does not (loop's float sum rounds
    # differently: Lua's floats are doubles).
    [ "$r" = 0 ] && [ "$lout" != "$(cat "$work/out")" ] && note="   printed: lua '$lout', ours '$(cat "$work/out")'"
  done
  if [[ " ${l[*]} ${o[*]} " == *"  "* ]]; then
    echo "$b: a run failed (lua: ${l[*]} | ours: ${o[*]})" >&2
    exit 1
  fi
  ml=$(median "${l[@]}") mo=$(median "${o[@]}")
  ratio=$(python3 -c "print(f'{$mo / $ml:.3f}')")
  ratios+=("$ratio")
  printf '%-10s %12.1f %12.1f %8s   (lua: %s | ours: %s)%s\n' "$b" "$ml" "$mo" "$ratio" "${l[*]}" "${o[*]}" "$note"
done
python3 -c 'import math,sys; r=[float(x) for x in sys.argv[1:]]; g=math.exp(sum(map(math.log, r)) / len(r)); print(f"geometric mean ours/lua: {g:.3f} (speed-up {1 / g:.2f}x)")' "${ratios[@]}"
