#!/usr/bin/env bash
# The Windows tests: builds rawbridge.dll for x64 and x86 with mingw-w64,
# checks the export and import tables of both with objdump, and runs the
# Win32 test host against the x64 DLL under Wine (in a fresh prefix, under
# Xvfb for the dialogs). 32-bit Wine is often not installable, so the x86
# DLL is checked by its tables only.
#
# usage: scripts/windows-test.sh
# Runs unattended; installs what it needs with apt-get when run as root.
# Ends with "N passed, M failed" and a non-zero status on any failure.
set -u

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
PASSED=0
FAILED=0

pass() {
    PASSED=$((PASSED + 1))
    echo "PASS: $*"
}
fail() {
    FAILED=$((FAILED + 1))
    echo "FAIL: $*"
}
finish() {
    echo "$PASSED passed, $FAILED failed"
    [ "$FAILED" -eq 0 ]
    exit $?
}

# ---- tools -------------------------------------------------------------------

# command:package pairs; a package is installed when its command is missing.
NEEDED="cmake:cmake ninja:ninja-build
x86_64-w64-mingw32-g++-posix:g++-mingw-w64-x86-64-posix
i686-w64-mingw32-g++-posix:g++-mingw-w64-i686-posix
x86_64-w64-mingw32-objdump:binutils-mingw-w64-x86-64
i686-w64-mingw32-objdump:binutils-mingw-w64-i686
wine:wine wine64:wine64 xvfb-run:xvfb xauth:xauth"

install_missing() {
    local missing="" pair cmd pkg
    for pair in $NEEDED; do
        cmd=${pair%%:*}
        pkg=${pair#*:}
        if [ "$cmd" = wine64 ]; then
            # Debian keeps the 64-bit loader out of PATH.
            [ -x /usr/lib/wine/wine64 ] || command -v wine64 >/dev/null || missing="$missing $pkg"
        elif ! command -v "$cmd" >/dev/null 2>&1; then
            missing="$missing $pkg"
        fi
    done
    [ -z "$missing" ] && return 0
    echo "installing:$missing"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
            sudo="sudo -n"
        else
            echo "missing packages:$missing (run as root to install them)"
            return 1
        fi
    fi
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -q >/dev/null &&
        $sudo apt-get install -y -q $missing >/dev/null
}

if install_missing; then
    pass "build and test tools present"
else
    fail "build and test tools present"
    finish
fi

# ---- builds --------------------------------------------------------------------

# Builds one architecture from scratch, so that warnings of every file show.
build() {
    local arch=$1 dir=$2 log
    log=$(mktemp)
    if cmake -S "$ROOT" -B "$ROOT/$dir" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-$arch-w64-mingw32.cmake" >"$log" 2>&1 &&
        cmake --build "$ROOT/$dir" --clean-first >>"$log" 2>&1; then
        pass "$arch: rawbridge.dll, rawbridge.exe and the test host build"
        if grep -qi "warning" "$log"; then
            fail "$arch: the build is warning-free"
            grep -i -A3 "warning" "$log" | head -40
        else
            pass "$arch: the build is warning-free"
        fi
        rm -f "$log"
        return 0
    fi
    fail "$arch: rawbridge.dll, rawbridge.exe and the test host build"
    tail -40 "$log"
    rm -f "$log"
    return 1
}

EXPECTED_EXPORTS="DCFileToNikon NikonToDCFile NikonToFieldLedgerFile NikonToKELFile RawbridgeLastError RawbridgeSetDialogs"
# Everything the DLL and the command may import: the system's own DLLs.
SYSTEM_DLLS="advapi32.dll comdlg32.dll gdi32.dll kernel32.dll msvcrt.dll user32.dll"

check_tables() {
    local arch=$1 dir=$2 objdump="$1-w64-mingw32-objdump" exports imports dll name bad
    dll="$ROOT/$dir/rawbridge.dll"
    exports=$("$objdump" -p "$dll" |
        sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' |
        sed -n 's/^[[:space:]]*\[[[:space:]]*[0-9]*\][[:space:]]*//p' | sort | tr '\n' ' ' |
        sed 's/ $//')
    if [ "$exports" = "$EXPECTED_EXPORTS" ]; then
        pass "$arch: rawbridge.dll exports exactly $EXPECTED_EXPORTS, undecorated"
    else
        fail "$arch: rawbridge.dll exports exactly $EXPECTED_EXPORTS, undecorated (got: $exports)"
    fi
    for file in rawbridge.dll rawbridge.exe; do
        imports=$("$objdump" -p "$ROOT/$dir/$file" | sed -n 's/^[[:space:]]*DLL Name: //p' |
            tr 'A-Z' 'a-z' | sort -u)
        bad=""
        for name in $imports; do
            case " $SYSTEM_DLLS " in
            *" $name "*) ;;
            *) bad="$bad $name" ;;
            esac
        done
        if [ -n "$imports" ] && [ -z "$bad" ]; then
            pass "$arch: $file imports system DLLs only ($(echo $imports))"
        else
            fail "$arch: $file imports system DLLs only (also:$bad)"
        fi
    done
}

BUILT64=0
build x86_64 build-mingw64 && BUILT64=1 && check_tables x86_64 build-mingw64
build i686 build-mingw32 && check_tables i686 build-mingw32

if [ "$BUILT64" -ne 1 ]; then
    finish
fi

# ---- Wine -----------------------------------------------------------------------

WORK=$(mktemp -d "${TMPDIR:-/tmp}/rawbridge-wine.XXXXXX")
export WINEPREFIX="$WORK/prefix" WINEDEBUG=-all WINEARCH=win64
# No prompts to install Mono or Gecko into the fresh prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
    wineserver -k >/dev/null 2>&1
    rm -rf "$WORK"
}
trap cleanup EXIT

mkdir -p "$WORK/run"
cp "$ROOT/build-mingw64/rawbridge.dll" "$ROOT/build-mingw64/rawbridge_host.exe" \
    "$ROOT/build-mingw64/rawbridge.exe" "$ROOT/build-mingw64/rawbridge_platform_check.exe" \
    "$WORK/run/"
# The platform checks run in a zone with a known base bias when the system
# has its rules.
ZONE_ARGS=""
[ -e /usr/share/zoneinfo/Europe/Berlin ] && ZONE_ARGS="-60"

# One X display for the whole session: the prefix, the command and the host
# with its dialogs.
cat >"$WORK/session.sh" <<'EOF'
cd "$1" || exit 1
wineboot -i >/dev/null 2>&1
wineserver -w
echo "--- rawbridge.exe"
wine rawbridge.exe --version 2>/dev/null
echo "--- status $?"
echo "--- platform"
if [ -n "$2" ]; then
    TZ=Europe/Berlin wine rawbridge_platform_check.exe "$2" 2>/dev/null
else
    wine rawbridge_platform_check.exe 2>/dev/null
fi
echo "--- status $?"
echo "--- host"
wine rawbridge_host.exe rawbridge.dll all 2>/dev/null
echo "--- status $?"
EOF

OUT="$WORK/session.log"
timeout 300 xvfb-run -a bash "$WORK/session.sh" "$WORK/run" "$ZONE_ARGS" >"$OUT" 2>&1
SESSION=$?

VERSION_STATUS=$(sed -n '/^--- rawbridge.exe/,/^--- status/p' "$OUT" | sed -n 's/^--- status //p')
VERSION_TEXT=$(sed -n '/^--- rawbridge.exe/,/^--- status/p' "$OUT" | sed '1d;$d' | tr -d '\r')
if [ "$VERSION_STATUS" = 0 ] && [ -n "$VERSION_TEXT" ]; then
    pass "rawbridge.exe --version runs under Wine ($VERSION_TEXT)"
else
    fail "rawbridge.exe --version runs under Wine (status ${VERSION_STATUS:-none})"
fi

# Counts the PASS and FAIL lines of one program of the session.
count_program() {
    local section=$1 what=$2 log status ended=0 passed failed
    log=$(sed -n "/^--- $section\$/,/^--- status/p" "$OUT" | sed '1d;$d' | tr -d '\r')
    status=$(sed -n "/^--- $section\$/,/^--- status/p" "$OUT" | sed -n 's/^--- status //p' | tail -1)
    [ -n "$log" ] && echo "$log" | grep -E '^(PASS|FAIL):|^  '
    passed=$(echo "$log" | grep -c '^PASS:')
    failed=$(echo "$log" | grep -c '^FAIL:')
    PASSED=$((PASSED + passed))
    FAILED=$((FAILED + failed))
    # A program that crashed or hung printed no closing line: a failure too.
    echo "$log" | grep -qE '^[0-9]+ passed, [0-9]+ failed$' && ended=1
    if [ "$ended" -ne 1 ] || { [ "$status" != 0 ] && [ "$failed" -eq 0 ]; }; then
        fail "$what ran to its end (session status $SESSION, status ${status:-none})"
        tail -20 "$OUT"
    fi
}

count_program platform "the Win32 platform checks"
count_program host "the Wine test host"

finish
