#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/, replays every input
# kept in fuzz/regressions/, then fuzzes each target for a while (60 s unless
# FUZZ_SECONDS says otherwise). Seeds: the raw and DC files of tests/*/data,
# the Nikon corpus in ../shared/corpus (when present) and the regressions.
# Exits non-zero on any finding; the input that caused it is left in
# build-fuzz/findings/TARGET/ and belongs in fuzz/regressions/TARGET/ once
# fixed, so that it is replayed on every run from then on.
#
# usage: scripts/fuzz.sh [TARGET...]   (default: every target that can run)
# Installs clang, libFuzzer and libxml2 with apt-get when run as root.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build="$root/build-fuzz"
seconds=${FUZZ_SECONDS:-60}

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
command -v clang++ >/dev/null 2>&1 || missing+=(clang)
ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 ||
    missing+=(libfuzzer-14-dev)
command -v pkg-config >/dev/null 2>&1 || missing+=(pkg-config)
pkg-config --exists libxml-2.0 2>/dev/null || missing+=(libxml2-dev)
if [ ${#missing[@]} -gt 0 ]; then
    echo "== installing ${missing[*]}"
    as_root apt-get update -qq &&
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
            -o DPkg::Lock::Timeout=900 "${missing[@]}" ||
        { echo "fuzz.sh: cannot install ${missing[*]}" >&2; exit 1; }
fi

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(dc kel upload fieldledger_1100 fieldledger_1130)
fi

echo "== fuzz: building in $build"
# shellcheck source=scripts/configure.sh
. scripts/configure.sh
CC=clang CXX=clang++ configure "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DRAWBRIDGE_FUZZ=ON -DRAWBRIDGE_TESTS=OFF &&
    cmake --build "$build" --parallel "${RAWBRIDGE_JOBS:-$(nproc 2>/dev/null || echo 2)}" \
        --target dc_fuzz kel_fuzz upload_fuzz fieldledger_1100_fuzz fieldledger_1130_fuzz ||
    { echo "fuzz.sh: the fuzz targets do not build" >&2; exit 1; }

# seeds TARGET DIR: fills DIR with the target's seed inputs.
seeds() {
    local target=$1 dir=$2 f
    mkdir -p "$dir"
    if [ "$target" = upload ]; then
        # The first byte picks the point name answer: each DC file three times.
        for f in tests/*/data/*.dc tests/*/data/*/*.dc; do
            [ -f "$f" ] || continue
            cp "$f" "$dir/$(basename "$f").0"
            { printf 1; tail -c +2 "$f"; } >"$dir/$(basename "$f").1"
            { printf 2; tail -c +2 "$f"; } >"$dir/$(basename "$f").2"
        done
    else
        for f in tests/*/data/*.raw tests/*/data/*/*.raw ../shared/corpus/nikon/*.raw; do
            [ -f "$f" ] && cp "$f" "$dir/"
        done
    fi
    if [ -d "fuzz/regressions/$target" ]; then
        cp fuzz/regressions/"$target"/* "$dir/" 2>/dev/null
    fi
}

[ -d ../shared/corpus/nikon ] || echo "== fuzz: ../shared/corpus is absent; seeds from tests/ only"
failed=()
for target in "${targets[@]}"; do
    exe="$build/fuzz/${target}_fuzz"
    [ -x "$exe" ] || { echo "fuzz.sh: no target $target" >&2; failed+=("$target"); continue; }
    findings="$build/findings/$target"
    mkdir -p "$findings"
    regressions=(fuzz/regressions/"$target"/*)
    if [ -f "${regressions[0]}" ]; then
        echo "== fuzz: $target: replaying ${#regressions[@]} regression inputs"
        if ! "$exe" -rss_limit_mb=2048 -timeout=30 "${regressions[@]}" >"$findings/replay.log" 2>&1; then
            tail -40 "$findings/replay.log"
            failed+=("$target (regressions)")
            continue
        fi
    fi
    corpus="$build/corpus/$target"
    seeds "$target" "$corpus"
    echo "== fuzz: $target for ${seconds}s on $(ls "$corpus" | wc -l) inputs"
    log="$findings/fuzz.log"
    if "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" >"$log" 2>&1; then
        grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$log" | tail -2
    else
        tail -60 "$log"
        echo "fuzz.sh: $target found a fault; the input is in $findings/" >&2
        failed+=("$target")
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz: FAILED: ${failed[*]}"
    exit 1
fi
echo "fuzz: passed (${targets[*]})"
