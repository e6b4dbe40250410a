#!/usr/bin/env bash
# Installs the Debian packages that building and running the runtime need. With --tests it
# also installs what only the tests, benchmarks and fuzzing use (scripts/test.sh passes it).
# Idempotent: packages already present are skipped, so a second run is quick.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config
  # window, input, audio device, images, OpenGL
  libsdl2-dev libsdl2-image-dev libjpeg-dev libepoxy-dev libegl-dev libgl-dev
  libegl-mesa0 libgl1-mesa-dri libglx-mesa0
  # fonts and text
  libfreetype-dev libfontconfig-dev fonts-ipafont-gothic fonts-ipafont-mincho fonts-liberation2 fonts-dejavu-core
  # sound
  libogg-dev libvorbis-dev libsamplerate0-dev
  # video
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
)

test_packages=(
  # test and benchmark frameworks; clang for the fuzz targets
  googletest libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
  # tools the tests run: encoders and makers of test media, scripts
  vorbis-tools gstreamer1.0-tools python3
  # the packaged Squirrel 3.1 (in Code::Blocks), the reference of the machine's differential tests
  codeblocks-dev libcodeblocks0
  # real-window tests
  xvfb xauth xdotool
)

case "${1:-}" in
  "") ;;
  --tests) packages+=("${test_packages[@]}") ;;
  *) echo "usage: install-deps.sh [--tests]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
