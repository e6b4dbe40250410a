#!/usr/bin/env bash
# Makes the sprites example's sounds and packs art/ into data.qva again: the runtime writes
# art/pop.wav and a WAV of the music (make-sounds/start.nut), oggenc (vorbis-tools) turns the
# music into art/music.ogg, and qvapack packs the folder. BUILD names the build folder.
set -euo pipefail
cd "$(dirname "$0")"
build="${BUILD:-../../build}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" \
  "$build/quorvantis" --root make-sounds "$work"
cp "$work/pop.wav" art/pop.wav
oggenc -Q -q 2 --serial 1 -o art/music.ogg "$work/music.wav"
"$build/qvapack" -o data.qva art
