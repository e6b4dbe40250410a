#!/usr/bin/env bash
# Runs our side and LÖVE's side of the peer workloads alternately (A B A B ...) in one sitting
# and prints each side's median and the ratio of medians.
#   bash bench/peer/compare.sh [ROUNDS]          # every workload, ROUNDS runs a side (default 5)
#   WORKLOADS="rects 10000" bash bench/peer/compare.sh 3
# Throughput workloads compare items_per_s (ratio > 1: we are faster); startup compares the
# milliseconds to the first presented frame and to exit (ratio < 1: we start sooner); idle60
# compares its frame rate and its CPU use (cpu_pct: ratio < 1, we use less).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
peer=${PEER_BENCH:-$root/../shared/peer-bench}
[ -d "$peer" ] || peer=/work/shared/peer-bench
rounds=${1:-5}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# The peer's programs open audio as ours do; headless, OpenAL needs its null output.
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}

command -v love >/dev/null || { s=; [ "$(id -u)" -ne 0 ] && s=sudo; $s apt-get install -y -qq love >/dev/null; }
# The peer's programs are prepared once, so each timed run starts LÖVE itself.
lovework=${TMPDIR:-/tmp}/peer-bench-love-compare
rm -rf "$lovework" && mkdir -p "$lovework" && cp -r "$peer/love/." "$lovework/"
python3 "$peer/gen_sprite.py" "$lovework/sprites_draw/sprite32.png"

run_love() {
  local bench=$1; shift
  if [ "$bench" = startup ]; then python3 "$here/startup_time.py" love "$lovework/startup"
  else love "$lovework/$bench" "$@"; fi
}
run_ours() { bash "$here/run-quorvantis.sh" "$@"; }

# Prints the value of KEY from the RESULT line on standard input.
value() { grep '^RESULT' | tr ' ' '\n' | sed -n "s/^$1=//p" | head -1; }

median() { python3 -c 'import statistics,sys; print(statistics.median(float(x) for x in sys.argv[1:]))' "$@"; }

workloads=${WORKLOADS:-"sprites_draw 10000 1;sprites_draw 50000 0.125;sprites_draw 50000 0;rects 10000;text 2000;startup;idle60"}
IFS=';' read -ra list <<< "$workloads"
for workload in "${list[@]}"; do
  read -ra args <<< "$workload"
  case "${args[0]}" in
    startup) keys="first_frame_ms exit_ms" ;;
    idle60) keys="fps cpu_pct" ;;
    *) keys="items_per_s" ;;
  esac
  declare -A ours=() theirs=()
  for ((r = 0; r < rounds; r++)); do
    a=$(run_love "${args[@]}" 2>/dev/null | grep '^RESULT' || true)
    b=$(run_ours "${args[@]}" 2>/dev/null | grep '^RESULT' || true)
    for key in $keys; do
      theirs[$key]+=" $(echo "$a" | value "$key")"
      ours[$key]+=" $(echo "$b" | value "$key")"
    done
  done
  for key in $keys; do
    # shellcheck disable=SC2086
    t=$(median ${theirs[$key]}); o=$(median ${ours[$key]})
    printf '%-28s %-15s love %12.1f  quorvantis %12.1f  ratio %.2f   (runs: love%s | ours%s)\n' \
      "$workload" "$key" "$t" "$o" "$(python3 -c "print($o / $t)")" "${theirs[$key]}" "${ours[$key]}"
  done
  unset ours theirs
done
