#!/usr/bin/env bash
# Fuzzes one reader for a while, the sprite loader unless named:
#   fuzz/run-fuzz.sh <build-dir> <seconds> [sprite_loader | replay_reader | score_table]
# The build folder must have been configured with clang and -DLX_FUZZ=ON. The
# seeds (the test fixtures and the game's sprites, the replays in
# fuzz/seeds/replays, or the score tables in tests/fixtures/scores and
# fuzz/seeds/scores) are copied into a scratch corpus outside the repo.
# Exits non-zero when libFuzzer finds a crash, a sanitizer report, a leak or
# a hang; the input that did it is kept and named.
set -euo pipefail

if [ $# -lt 1 ]; then
    echo "usage: $0 <build-dir> [seconds] [sprite_loader | replay_reader | score_table]" >&2
    exit 2
fi
build="$(cd "$1" && pwd)"
seconds="${2:-60}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
target="${3:-sprite_loader}"
case "$target" in
    sprite_loader)
        title="the sprite loader"
        dictionary="$root/fuzz/sprite.dict"
        seeds=("$root"/tests/fixtures/sprites/*.txt "$root"/sprites/*-spr.txt)
        ;;
    replay_reader)
        title="the replay reader"
        dictionary="$root/fuzz/replay.dict"
        seeds=("$root"/fuzz/seeds/replays/*)
        ;;
    score_table)
        title="the score table reader"
        dictionary="$root/fuzz/scores.dict"
        seeds=("$root"/tests/fixtures/scores/*.tsv "$root"/fuzz/seeds/scores/*.tsv)
        ;;
    *)
        echo "error: no fuzz target '$target'" >&2
        exit 2
        ;;
esac
fuzzer="$build/fuzz/fuzz_$target"
if [ ! -x "$fuzzer" ]; then
    echo "error: $fuzzer is not built (configure with CC=clang CXX=clang++ -DLX_FUZZ=ON)" >&2
    exit 2
fi

scratch="$(mktemp -d "${TMPDIR:-/tmp}/lx-fuzz-run-XXXXXX")"
mkdir -p "$scratch/corpus" "$scratch/artifacts"
cp "${seeds[@]}" "$scratch/corpus/"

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

echo "Fuzzing $title for ${seconds}s (scratch folder $scratch)"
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
