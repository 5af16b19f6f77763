#!/usr/bin/env bash
# Builds the rawbridge command and converts the bundled example job
# examples/site-survey.raw to DC, KEL and FieldLedger XML, then the DC file back to a Nikon
# point upload file, all in examples/out/.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
command -v cmake >/dev/null 2>&1 || missing+=(cmake)
command -v ninja >/dev/null 2>&1 || missing+=(ninja-build)
command -v g++ >/dev/null 2>&1 || missing+=(g++)
if [ ${#missing[@]} -gt 0 ]; then
    echo "== installing ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
fi

build=build-example
# shellcheck source=scripts/configure.sh
. scripts/configure.sh
configure "$build" -DRAWBRIDGE_TESTS=OFF
cmake --build "$build" --parallel "$jobs" --target rawbridge_cli
rawbridge="$build/rawbridge"

job=examples/site-survey.raw
out=examples/out
mkdir -p "$out"
# --force: a second run replaces what the first one wrote.
"$rawbridge" dc "$job" -d "$out" --force
"$rawbridge" kel "$job" -d "$out" --force
"$rawbridge" fieldledger "$job" -d "$out" --force
"$rawbridge" csv "$job" -d "$out" --force
"$rawbridge" dxf "$job" -d "$out" --force
"$rawbridge" upload "$out/site-survey.dc" -o "$out/site-survey.txt" --keep-names --force </dev/null

echo
echo "Converted $job:"
for f in site-survey.dc site-survey.kel site-survey.xml site-survey.csv site-survey.dxf \
    site-survey.txt; do
    printf '  %-40s %6d bytes\n' "$out/$f" "$(wc -c <"$out/$f")"
done
