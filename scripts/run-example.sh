#!/usr/bin/env bash
# Installs what is missing, builds the runtime and runs the example game, examples/game: in a
# window when there is a display. Without one it runs headless: the game's recorded demo is
# replayed without waiting between frames (--fast; the demo is about 18 seconds of frames) and
# frame 420 is saved to examples/game/screenshot.png (--screenshot).
# Another example: bash scripts/run-example.sh examples/sprites
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j2

example="${1:-examples/game}"
args=()
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
  export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
  if [ -f "$example/demo.txt" ]; then
    args=(--replay "$example/demo.txt" --fast --screenshot 420 "$example/screenshot.png")
    echo "run-example: no display: replaying $example/demo.txt, saving $example/screenshot.png"
  fi
fi
echo "run-example: running $example"
build/quorvantis --root "$example" "${args[@]}"
