#!/usr/bin/env bash
# Byte-identity check between two builds: every output of the reference
# build and of the build under test must be the same bytes. Inputs: both
# benchmark profiles at a moderate size, the example job, the golden inputs
# of the tests and the corpus (../shared/corpus/nikon beside the checkout,
# when present). Formats: DC, KEL, FieldLedger in both file versions (1130
# and 1070), and the point upload of every DC file (the golden ones and the
# ones just written), keeping names and renumbering.
#
# Usage: scripts/compare_outputs.sh REFERENCE_BUILD BUILD [LINES]
set -euo pipefail

[[ $# -ge 2 ]] || { echo "usage: $0 REFERENCE_BUILD BUILD [LINES]" >&2; exit 2; }
old=$1/rawbridge
new=$2/rawbridge
generate=$2/bench/generate_raw
lines=${3:-20000}
root=$(cd "$(dirname "$0")/.." && pwd)
for tool in "$old" "$new" "$generate"; do
    [[ -x $tool ]] || { echo "compare_outputs.sh: $tool not found" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/rawbridge-compare.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/in" "$work/old" "$work/new"

"$generate" "$work/in/typical.raw" "$lines" typical
"$generate" "$work/in/adversarial.raw" "$lines" adversarial
inputs=("$work/in/typical.raw" "$work/in/adversarial.raw" "$root/examples/site-survey.raw")
while IFS= read -r f; do inputs+=("$f"); done < <(find "$root/tests" "$root/../shared/corpus/nikon" \
    -name '*.raw' 2>/dev/null | sort)
dcs=()
while IFS= read -r f; do dcs+=("$f"); done < <(find "$root/tests" -name '*.dc' | sort)

# Jobs without a date of their own are stamped with the time of the run,
# which differs between two runs a few seconds apart: such stamps of today
# are masked before a second comparison.
today=$(date +%Y-%m-%d)
masked() { sed "s/${today}T[0-9][0-9]:[0-9][0-9]:[0-9][0-9]/(now)/g" "$1"; }

checked=0 differ=0 clock=0
compare() { # name, then the arguments after the command
    local name=$1
    shift
    local so=0 sn=0
    "$old" "$@" -o "$work/old/$name" >/dev/null 2>"$work/old/$name.err" || so=$?
    "$new" "$@" -o "$work/new/$name" >/dev/null 2>"$work/new/$name.err" || sn=$?
    checked=$((checked + 1))
    if [[ $so != "$sn" ]]; then
        echo "DIFFERENT exit status ($so, $sn): $name"
        differ=$((differ + 1))
    elif [[ -e $work/old/$name || -e $work/new/$name ]] &&
        ! cmp -s "$work/old/$name" "$work/new/$name"; then
        if [[ -e $work/old/$name && -e $work/new/$name ]] &&
            cmp -s <(masked "$work/old/$name") <(masked "$work/new/$name"); then
            clock=$((clock + 1))
        else
            echo "DIFFERENT: $name ($*)"
            differ=$((differ + 1))
        fi
    fi
}

n=0
for input in "${inputs[@]}"; do
    n=$((n + 1))
    base=$n-$(basename "$input" .raw)
    compare "$base.dc" dc "$input"
    compare "$base.kel" kel "$input"
    compare "$base.1130.xml" fieldledger "$input" --product-version 1130
    compare "$base.1070.xml" fieldledger "$input" --product-version 1070
    [[ -s $work/new/$base.dc ]] && dcs+=("$work/new/$base.dc")
done
n=0
for dc in "${dcs[@]}"; do
    n=$((n + 1))
    base=$n-$(basename "$dc" .dc)
    compare "$base.keep.txt" upload "$dc" --keep-names
    compare "$base.renumber.txt" upload "$dc" --renumber
done

echo "compare_outputs.sh: $checked outputs compared, $differ different" \
    "($clock the same but for time stamps of the run)"
[[ $differ == 0 ]]
