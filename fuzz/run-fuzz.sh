#!/usr/bin/env bash
# Fuzzes a reader for a while, the sprite loader unless told otherwise:
#   fuzz/run-fuzz.sh <build-dir> <seconds> [sprite_loader|score_table]
# The build folder must have been configured with clang and -DLX_FUZZ=ON. The
# seeds (the test fixtures, and the game's sprites for the sprite loader) are
# copied into a scratch corpus outside the repo. Exits non-zero when libFuzzer finds a crash, a
# sanitizer report, a leak or a hang; the input that did it is kept and named.
set -euo pipefail

if [ $# -lt 1 ]; then
    echo "usage: $0 <build-dir> [seconds] [sprite_loader|score_table]" >&2
    exit 2
fi
build="$(cd "$1" && pwd)"
seconds="${2:-60}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
target="${3:-sprite_loader}"
fuzzer="$build/fuzz/fuzz_$target"
if [ ! -x "$fuzzer" ]; then
    echo "error: $fuzzer is not built (configure with CC=clang CXX=clang++ -DLX_FUZZ=ON)" >&2
    exit 2
fi

scratch="$(mktemp -d "${TMPDIR:-/tmp}/lx-fuzz-run-XXXXXX")"
mkdir -p "$scratch/corpus" "$scratch/artifacts"
case "$target" in
    sprite_loader)
        cp "$root"/tests/fixtures/sprites/*.txt "$root"/sprites/*-spr.txt "$scratch/corpus/"
        dictionary="$root/fuzz/sprite.dict"
        ;;
    score_table)
        cp "$root"/tests/fixtures/scores/*.tsv "$scratch/corpus/"
        dictionary="$root/fuzz/scores.dict"
        ;;
    *)
        echo "error: no fuzzing target '$target'" >&2
        exit 2
        ;;
esac

# No sound card here: keep OpenAL quiet. Leaks inside system libraries are
# not ours.
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}"

# Each input is written to a file and read back: in memory that goes several
# times faster than on disk. The fuzzer makes its folder in here, and this
# folder goes at the end even when a crash kept the fuzzer from cleaning up.
memory_dir="${TMPDIR:-/tmp}"
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    memory_dir=/dev/shm
fi
inputs_dir="$(mktemp -d "$memory_dir/lx-fuzz-inputs-XXXXXX")"
trap 'rm -rf "$inputs_dir"' EXIT

echo "Fuzzing $target for ${seconds}s (scratch folder $scratch)"
set +e
TMPDIR="$inputs_dir" "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -dict="$dictionary" -artifact_prefix="$scratch/artifacts/" -print_final_stats=1 \
    "$scratch/corpus" 2>"$scratch/fuzz.log"
status=$?
set -e
tail -n 15 "$scratch/fuzz.log"

if [ "$status" -ne 0 ] || [ -n "$(ls -A "$scratch/artifacts")" ]; then
    echo "error: the fuzzer found a problem (exit $status); log and inputs kept in $scratch:" >&2
    ls -l "$scratch/artifacts" >&2
    exit 1
fi
rm -rf "$scratch"
echo "Fuzzing found nothing"
