#!/usr/bin/env bash
# Runs one of our peer workloads headless on the Release build and prints its RESULT line.
#   bash bench/peer/run-quorvantis.sh sprites_draw 10000 1
#   bash bench/peer/run-quorvantis.sh rects 10000
#   bash bench/peer/run-quorvantis.sh startup        # timed by startup_time.py
# Needs build-rel/quorvantis (cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release).
# Env: LOVEBENCH_FRAMES (300), LOVEBENCH_WARM (30), as for the peer.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
exe=${QV_EXE:-$root/build-rel/quorvantis}
peer=${PEER_BENCH:-$root/../shared/peer-bench}
[ -d "$peer" ] || peer=/work/shared/peer-bench
work=${TMPDIR:-/tmp}/peer-bench-quorvantis
bench=$1; shift
rm -rf "$work/$bench" && mkdir -p "$work" && cp -r "$here/$bench" "$work/$bench"
cp "$here/harness.nut" "$work/$bench/"
python3 "$peer/gen_sprite.py" "$work/$bench/sprite32.png"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
if [ "$bench" = startup ]; then
  exec python3 "$here/startup_time.py" "$exe" --root "$work/$bench"
fi
exec "$exe" --root "$work/$bench" "$@"
