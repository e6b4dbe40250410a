#!/usr/bin/env bash
# Installs what is missing, builds the runtime and runs the bundled example program.
# Without a display it runs headless (offscreen video, dummy audio).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j2

if [ ! -x build/quorvantis ]; then
  echo "run-example: build/quorvantis is not built yet"
  exit 0
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
  export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
fi
example="${1:-examples/sprites}"
echo "run-example: running $example"
build/quorvantis --root "$example"
