#!/usr/bin/env bash
# Conversion benchmark: first info, csv and dxf of a generated typical job
# of a million lines against its DC conversion; then each of DC, KEL and
# FieldLedger on generated jobs of the typical and the adversarial profile,
# two sizes each. Per conversion it prints
# the wall time (best of three runs), the peak memory of the conversion
# process (the largest of the three) and the ratio of the time to the I/O
# floor measured right after it: cp of the input plus cp of a file of the
# output's size (best of three). Then `plot` of the same
# jobs against their DC conversion (the plan view should take at most three
# times as long), with the picture's size and the time rsvg-convert takes to
# render it, where it is installed.
#
# Usage: scripts/bench.sh [BUILD_DIR] [--quick]
#   BUILD_DIR  a build with the rawbridge command and bench/generate_raw
#              (default: build)
#   --quick    a tenth of the sizes, for a check that the script runs
# The jobs are written to a temporary folder (TMPDIR) and removed at the end.
set -euo pipefail

build=build
scale=1
for arg in "$@"; do
    case "$arg" in
    --quick) scale=10 ;;
    *) build=$arg ;;
    esac
done
rawbridge=$build/rawbridge
generate=$build/bench/generate_raw
for tool in "$rawbridge" "$generate" /usr/bin/time; do
    [[ -x $tool ]] || { echo "bench.sh: $tool not found (build first)" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/rawbridge-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

now() { date +%s%N; }
seconds() { awk -v ns="$1" 'BEGIN { printf "%.3f", ns / 1e9 }'; }
mib() { awk -v b="$1" 'BEGIN { printf "%.1f", b / 1048576 }'; }

# Best of three of cp input + cp output-sized file, in nanoseconds.
io_floor() {
    local in=$1 out=$2 best=0 start t
    for _ in 1 2 3; do
        start=$(now)
        cp "$in" "$work/floor.in"
        cp "$out" "$work/floor.out"
        t=$(($(now) - start))
        rm -f "$work/floor.in" "$work/floor.out"
        if ((best == 0 || t < best)); then best=$t; fi
    done
    echo "$best"
}

echo "rawbridge conversion benchmark: $(nproc) cores, build $build"
results=$work/results
: >"$results"

# Runs `rawbridge COMMAND INPUT -o OUT` three times and sets best_ns to the
# shortest wall time and best_peak to the largest peak memory (KiB): one run
# is at the mercy of what else the machine does, and the floor it is set
# against is a best of three too. OUT is left from the last run.
best_of_three() {
    local out=$1 command=$2 input=$3 attempt start t p
    best_ns=0
    best_peak=0
    for attempt in 1 2 3; do
        rm -f "$out"
        # Earlier outputs still being written back to the disk would slow
        # this run down.
        sync
        start=$(now)
        /usr/bin/time -f '%M' -o "$work/peak" "$rawbridge" "$command" "$input" -o "$out" >/dev/null
        t=$(($(now) - start))
        p=$(tail -n 1 "$work/peak")
        if ((best_ns == 0 || t < best_ns)); then best_ns=$t; fi
        if ((p > best_peak)); then best_peak=$p; fi
    done
}

run() {
    local profile=$1 lines=$2 input=$work/$1-$2.raw
    "$generate" "$input" "$lines" "$profile"
    local format out start ns peak
    local dcns=0
    for format in dc kel fieldledger; do
        out=$work/$profile-$lines.$format
        best_of_three "$out" "$format" "$input"
        ns=$best_ns
        peak=$best_peak
        local floor
        sync
        floor=$(io_floor "$input" "$out")
        local insize outsize
        insize=$(stat -c %s "$input")
        outsize=$(stat -c %s "$out")
        printf '%-12s %9d %-12s %9s %9s %9s %9s %9s %7s\n' "$profile" "$lines" "$format" \
            "$(seconds "$ns")" "$(awk -v k="$peak" 'BEGIN { printf "%.1f", k / 1024 }')" \
            "$(mib "$insize")" "$(mib "$outsize")" "$(seconds "$floor")" \
            "$(awk -v a="$ns" -v b="$floor" 'BEGIN { printf "%.1f", a / b }')"
        echo "$profile $lines $format $ns $peak $insize" >>"$results"
        [[ $format == dc ]] && dcns=$ns
        rm -f "$out"
    done
    out=$work/$profile-$lines.svg
    best_of_three "$out" plot "$input"
    ns=$best_ns
    peak=$best_peak
    local render=-
    if command -v rsvg-convert >/dev/null 2>&1; then
        start=$(now)
        rsvg-convert "$out" -o "$work/plot.png"
        render=$(seconds $(($(now) - start)))
        rm -f "$work/plot.png"
    fi
    printf '%-12s %9d %9s %9s %9s %9s %11s\n' "$profile" "$lines" "$(seconds "$ns")" \
        "$(seconds "$dcns")" "$(awk -v a="$ns" -v b="$dcns" 'BEGIN { printf "%.1f", a / b }')" \
        "$(awk -v k="$peak" 'BEGIN { printf "%.1f", k / 1024 }')" \
        "$(mib "$(stat -c %s "$out")")/$render" >>"$plots"
    rm -f "$out" "$input"
}
plots=$work/plots
: >"$plots"

# info and the coordinate exports of the typical job, against its DC
# conversion: the wall time, the peak memory and what the peak is over the
# input's size (info is to stay within the input plus 64 MiB).
inspect() {
    local lines=$1 input=$work/inspect-$1.raw
    "$generate" "$input" "$lines" typical
    local insize start ns peak command
    insize=$(stat -c %s "$input")
    printf '%-24s %9s %9s %9s %9s\n' command lines time_s peak_MiB over_input_MiB
    for command in dc info csv dxf; do
        sync
        start=$(now)
        if [[ $command == info ]]; then
            /usr/bin/time -f '%M' -o "$work/peak" "$rawbridge" info "$input" --json >/dev/null
        else
            /usr/bin/time -f '%M' -o "$work/peak" "$rawbridge" "$command" "$input" \
                -o "$work/inspect.$command" >/dev/null
        fi
        ns=$(($(now) - start))
        peak=$(tail -n 1 "$work/peak")
        printf '%-24s %9d %9s %9s %9s\n' "$command" "$lines" "$(seconds "$ns")" \
            "$(awk -v k="$peak" 'BEGIN { printf "%.1f", k / 1024 }')" \
            "$(awk -v k="$peak" -v b="$insize" 'BEGIN { printf "%.1f", k / 1024 - b / 1048576 }')"
        rm -f "$work/inspect.$command"
    done
    rm -f "$input"
    echo
}
inspect $((1000000 / scale))

printf '%-12s %9s %-12s %9s %9s %9s %9s %9s %7s\n' profile lines format time_s peak_MiB \
    in_MiB out_MiB floor_s ratio
run typical $((250000 / scale))
run typical $((1000000 / scale))
run adversarial $((50000 / scale))
run adversarial $((200000 / scale))

echo
echo "plot against the DC conversion of the same job"
printf '%-12s %9s %9s %9s %9s %9s %11s\n' profile lines plot_s dc_s ratio peak_MiB svgMiB/rsvg_s
cat "$plots"

# The scaling figures: how four times the adversarial lines scale, what an
# adversarial line costs against a typical one, and the peak memory over
# the input size.
echo
awk '
    { key = $1 " " $2 " " $3; ns[key] = $4; peak[key] = $5; size[key] = $6
      lines[$1] = lines[$1] ? lines[$1] : $2; big[$1] = $2 > big[$1] ? $2 : big[$1]
      small[$1] = !small[$1] || $2 < small[$1] ? $2 : small[$1]; fmts[$3] = 1 }
    END {
        for (f in fmts) {
            a = "adversarial " small["adversarial"] " " f; b = "adversarial " big["adversarial"] " " f
            t = "typical " big["typical"] " " f
            printf "%-12s adversarial x4 lines: %.1f times the time; adversarial per line: %.2f times typical\n",
                f, ns[b] / ns[a], (ns[b] / big["adversarial"]) / (ns[t] / big["typical"])
        }
        worst = -1e18
        for (k in peak) { over = peak[k] / 1024 - size[k] / 1048576; if (over > worst) { worst = over; wk = k } }
        printf "largest peak memory over input size: %.1f MiB (%s)\n", worst, wk
    }' "$results"
