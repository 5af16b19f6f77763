#!/usr/bin/env bash
# Builds and runs the whole test suite: the normal build in build/, the same
# suite under AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/,
# then a minute of each fuzz target (scripts/fuzz.sh), then the Windows DLLs
# under Wine (scripts/windows-test.sh: both DLLs, 32-bit Wine installed for
# the x86 one where the machine has it), then the packages, the installed
# tree, the examples, lintian on the Debian packages, their installation with
# dpkg and the Python package's tests in a fresh virtual environment
# (scripts/integration-test.sh, which installs pkg-config, mono, lintian,
# man-db and Debian's python3-setuptools, -wheel, -pytest and -venv when they
# are missing).
# Installs what is missing with apt-get. Exits non-zero when anything failed.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
# RAWBRIDGE_JOBS caps the parallel builds and tests on a shared machine.
jobs=${RAWBRIDGE_JOBS:-$(nproc 2>/dev/null || echo 2)}

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Packages for the Linux builds; the Windows script installs its own.
missing=()
command -v cmake >/dev/null 2>&1 || missing+=(cmake)
command -v ninja >/dev/null 2>&1 || missing+=(ninja-build)
command -v g++ >/dev/null 2>&1 || missing+=(g++)
command -v nm >/dev/null 2>&1 || missing+=(binutils)
[ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
# The plan view test renders the SVG with rsvg-convert and reads the PNG back.
command -v rsvg-convert >/dev/null 2>&1 || missing+=(librsvg2-bin); [ -f /usr/include/png.h ] || missing+=(libpng-dev)
# Its check that names never overprint needs a font for the names.
[ -f /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf ] || missing+=(fonts-dejavu-core)
# The FieldLedger tests check every XML file they write with a real parser.
command -v xmllint >/dev/null 2>&1 || missing+=(libxml2-utils)
# The coordinate exports are read back by GDAL (CSV and DXF) and ezdxf (DXF).
command -v ogrinfo >/dev/null 2>&1 || missing+=(gdal-bin)
/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1 || missing+=(python3-ezdxf)
if [ ${#missing[@]} -gt 0 ]; then
    echo "== installing ${missing[*]}"
    as_root apt-get update -qq &&
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
            "${missing[@]}" || { echo "test.sh: cannot install ${missing[*]}" >&2; exit 1; }
fi

# A locale with a decimal comma, so the tests show that numbers ignore the locale.
if ! locale -a 2>/dev/null | grep -qiE '^de_DE\.utf-?8$'; then
    echo "== generating the de_DE.UTF-8 locale"
    { command -v locale-gen >/dev/null 2>&1 ||
        { as_root apt-get update -qq &&
            as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq locales; }; } &&
        as_root sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen &&
        { grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null; } &&
        as_root locale-gen >/dev/null ||
        echo "test.sh: no de_DE.UTF-8 locale; the locale tests will skip" >&2
fi

failed=()
summary=()

# shellcheck source=scripts/configure.sh
. scripts/configure.sh

# suite NAME DIR [cmake options...]: configure, build and run ctest.
suite() {
    local name=$1 dir=$2
    shift 2
    echo "== $name: building in $dir"
    if ! configure "$dir" "$@" || ! cmake --build "$dir" --parallel "$jobs"; then
        failed+=("$name (build)")
        return
    fi
    echo "== $name: running the tests"
    local log="$dir/ctest.log"
    ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" >"$log" 2>&1
    local status=$?
    if [ $status -eq 0 ]; then
        sed -n '/tests passed/,$p' "$log"
    else
        cat "$log"
        failed+=("$name (tests)")
    fi
    summary+=("$name: $(grep -E 'tests passed|No tests were found' "$log" | tail -1)")
}

suite "tests" build

# Sanitizer reports go to files as well, so one in a child process (the
# command run by the command-line tests) fails the run whatever its exit code.
reports="$root/build-asan/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:log_path=$reports/asan"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$reports/ubsan"
suite "sanitizers" build-asan -DRAWBRIDGE_SANITIZE=ON
unset ASAN_OPTIONS UBSAN_OPTIONS
if [ -n "$(ls -A "$reports" 2>/dev/null)" ]; then
    echo "== sanitizer reports:"
    cat "$reports"/*
    failed+=("sanitizers (reports)")
fi

echo "== fuzz: scripts/fuzz.sh"
if bash scripts/fuzz.sh; then
    summary+=("fuzz: passed")
else
    summary+=("fuzz: FAILED")
    failed+=("fuzz")
fi

if [ -f scripts/windows-test.sh ]; then
    echo "== windows: scripts/windows-test.sh"
    mkdir -p build
    wlog=build/windows-test.log
    bash scripts/windows-test.sh 2>&1 | tee "$wlog"
    wstatus=${PIPESTATUS[0]}
    # One line per architecture: its checks, or why it did not run under Wine.
    while IFS= read -r line; do
        summary+=("$line")
    done < <(grep -E '^windows (x86_64|i686): ' "$wlog")
    if [ "$wstatus" -ne 0 ]; then
        summary+=("windows: FAILED")
        failed+=("windows")
    fi
fi

# The installed tree, the packages and the examples (C, Python, C#); after
# the Windows tests, whose mingw-w64 builds the Windows zip reuses.
if [ -f scripts/integration-test.sh ]; then
    echo "== integration: scripts/integration-test.sh"
    log=$(mktemp)
    bash scripts/integration-test.sh 2>&1 | tee "$log"
    status=${PIPESTATUS[0]}
    counts=$(grep -E '^[0-9]+ passed, [0-9]+ failed$' "$log" | tail -1)
    rm -f "$log"
    if [ "$status" -eq 0 ]; then
        summary+=("integration: passed (${counts:-no count})")
    else
        summary+=("integration: FAILED (${counts:-did not finish})")
        failed+=("integration")
    fi
fi

echo
echo "== summary"
for line in "${summary[@]}"; do echo "   $line"; done
if [ ${#failed[@]} -gt 0 ]; then
    echo "FAILED: ${failed[*]}"
    exit 1
fi
echo "all passed"
