#!/usr/bin/env bash
# Differential pass over generated programs: writes N programs with qvsq_fuzzgen and runs each
# through qvsq and the packaged shell (tests/squirrel/diff/run_diff.py). Programs that differ are
# copied to FINDINGS (default fuzz/squirrel/findings) for a look and, once understood, the corpus.
#   bash fuzz/squirrel/replay.sh BUILD_FUZZ N [SEED] [SHELL_BUILD]
# BUILD_FUZZ has qvsq_fuzzgen (QV_FUZZ=ON); SHELL_BUILD (default: the same) has qvsq and
# qvsq_packaged (QV_TESTS=ON).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
fuzzbuild=${1:?build folder with qvsq_fuzzgen}
count=${2:-1000}
seed=${3:-1}
shells=${4:-$fuzzbuild}
findings=${FINDINGS:-$here/findings}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$fuzzbuild/fuzz/squirrel/qvsq_fuzzgen" "$count" "$work" "$seed"
python3 "$root/tests/squirrel/diff/run_diff.py" --packaged "$shells/qvsq_packaged" \
  --ours "$shells/qvsq" --pending /dev/null --keep "$findings" "$work"
