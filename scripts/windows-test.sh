#!/usr/bin/env bash
# The Windows tests: builds rawbridge.dll for x64 and x86 with mingw-w64,
# checks the export and import tables of both with objdump, and runs every
# Win32 test program against each DLL under Wine (one fresh prefix, under
# Xvfb for the dialogs): rawbridge.exe, the platform checks, the test host
# (exports, registry, dialogs) and the suite host (the golden files of
# tests/ and the floating-point checks, under the process's own state, the
# Delphi state and a fully unmasked one). The x86 programs need 32-bit Wine;
# where it cannot be installed the x86 DLL is checked by its tables only, and
# the summary says so.
#
# usage: scripts/windows-test.sh
# Runs unattended; installs what it needs with apt-get when run as root.
# Ends with one "windows <arch>: ..." line per architecture and
# "N passed, M failed"; the status is non-zero on any failure.
set -u

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
PASSED=0
FAILED=0
# The checks of each architecture, for its summary line.
declare -A ARCH_PASSED=([x86_64]=0 [i686]=0) ARCH_FAILED=([x86_64]=0 [i686]=0)
declare -A ARCH_NOTE=([x86_64]="" [i686]="")
ARCH=""

pass() {
    PASSED=$((PASSED + 1))
    [ -n "$ARCH" ] && ARCH_PASSED[$ARCH]=$((ARCH_PASSED[$ARCH] + 1))
    echo "PASS: $*"
}
fail() {
    FAILED=$((FAILED + 1))
    [ -n "$ARCH" ] && ARCH_FAILED[$ARCH]=$((ARCH_FAILED[$ARCH] + 1))
    echo "FAIL: $*"
}
finish() {
    local arch
    for arch in x86_64 i686; do
        echo "windows $arch: ${ARCH_PASSED[$arch]} passed, ${ARCH_FAILED[$arch]} failed${ARCH_NOTE[$arch]}"
    done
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
        $sudo apt-get install -y -q -o DPkg::Lock::Timeout=900 $missing >/dev/null
}

if install_missing; then
    pass "build and test tools present"
else
    fail "build and test tools present"
    finish
fi

# 32-bit Wine runs the x86 programs. It needs the i386 architecture and its
# own package; a machine whose sources have no i386 packages cannot have it.
wine32_present() {
    dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q 'install ok installed'
}
install_wine32() {
    wine32_present && return 0
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null && sudo -n true 2>/dev/null || return 1
        sudo="sudo -n"
    fi
    echo "installing: wine32:i386"
    export DEBIAN_FRONTEND=noninteractive
    $sudo dpkg --add-architecture i386 &&
        $sudo apt-get update -q >/dev/null &&
        $sudo apt-get install -y -q -o DPkg::Lock::Timeout=900 wine32:i386 >/dev/null
    wine32_present
}
WINE32=0
if install_wine32; then
    WINE32=1
else
    echo "32-bit Wine cannot be installed here: the x86 DLL is checked by its tables only"
    ARCH_NOTE[i686]=" (not run under Wine: 32-bit Wine could not be installed)"
fi

# ---- builds --------------------------------------------------------------------

# shellcheck source=scripts/configure.sh
. "$ROOT/scripts/configure.sh"

# RAWBRIDGE_JOBS caps the parallel builds on a shared machine.
JOBS=${RAWBRIDGE_JOBS:-$(nproc 2>/dev/null || echo 2)}

# Builds one architecture from scratch, so that warnings of every file show.
build() {
    local arch=$1 dir=$2 log
    ARCH=$arch
    log=$(mktemp)
    if configure "$ROOT/$dir" \
        -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-$arch-w64-mingw32.cmake" >"$log" 2>&1 &&
        cmake --build "$ROOT/$dir" --clean-first --parallel "$JOBS" >>"$log" 2>&1; then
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

EXPECTED_EXPORTS="DCFileToNikon NikonToDCFile NikonToFieldLedgerFile NikonToKELFile RawbridgeConvert RawbridgeLastError RawbridgeSetDialogs RawbridgeVersion"
# Everything the DLL and the command may import: the system's own DLLs.
SYSTEM_DLLS="advapi32.dll comdlg32.dll gdi32.dll kernel32.dll msvcrt.dll user32.dll"

check_tables() {
    local arch=$1 dir=$2 objdump="$1-w64-mingw32-objdump" exports imports dll name bad
    ARCH=$arch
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
BUILT32=0
build x86_64 build-mingw64 && BUILT64=1 && check_tables x86_64 build-mingw64
build i686 build-mingw32 && BUILT32=1 && check_tables i686 build-mingw32
ARCH=""

# The architectures that run under Wine.
ARCHS=""
[ "$BUILT64" -eq 1 ] && ARCHS="x86_64"
[ "$BUILT32" -eq 1 ] && [ "$WINE32" -eq 1 ] && ARCHS="$ARCHS i686"
if [ -z "$ARCHS" ]; then
    finish
fi

# ---- Wine -----------------------------------------------------------------------

WORK=$(mktemp -d "${TMPDIR:-/tmp}/rawbridge-wine.XXXXXX")
# A 64-bit prefix runs the 32-bit programs too.
export WINEPREFIX="$WORK/prefix" WINEDEBUG=-all WINEARCH=win64
# No prompts to install Mono or Gecko into the fresh prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
    wineserver -k >/dev/null 2>&1
    rm -rf "$WORK"
}
trap cleanup EXIT

for arch in $ARCHS; do
    dir=build-mingw64
    [ "$arch" = i686 ] && dir=build-mingw32
    mkdir -p "$WORK/$arch"
    cp "$ROOT/$dir/rawbridge.dll" "$ROOT/$dir/rawbridge_host.exe" "$ROOT/$dir/rawbridge.exe" \
        "$ROOT/$dir/rawbridge_platform_check.exe" "$ROOT/$dir/rawbridge_suite_host.exe" \
        "$WORK/$arch/"
done
# The platform checks run in a zone with a known base bias when the system
# has its rules.
ZONE_ARGS=""
[ -e /usr/share/zoneinfo/Europe/Berlin ] && ZONE_ARGS="-60"
# The tests folder as Wine names it: Z: is the root of the file system.
TESTS_WIN="Z:${ROOT//\//\\}\\tests"

# One X display for the whole session: the prefix, then for each
# architecture the command, the platform checks, the test host with its
# dialogs and the suite host under each floating-point state. The suite
# host runs under TZ=UTC0, the zone the FieldLedger goldens are made in.
cat >"$WORK/session.sh" <<'EOF'
work=$1 zone=$2 tests=$3
shift 3
wineboot -i >/dev/null 2>&1
wineserver -w
for arch in "$@"; do
    cd "$work/$arch" || exit 1
    echo "--- $arch rawbridge.exe"
    wine rawbridge.exe --version 2>/dev/null
    echo "--- status $?"
    echo "--- $arch platform"
    if [ -n "$zone" ]; then
        TZ=Europe/Berlin wine rawbridge_platform_check.exe "$zone" 2>/dev/null
    else
        wine rawbridge_platform_check.exe 2>/dev/null
    fi
    echo "--- status $?"
    echo "--- $arch host"
    wine rawbridge_host.exe rawbridge.dll all 2>/dev/null
    echo "--- status $?"
    for state in host delphi unmasked; do
        echo "--- $arch suite $state"
        TZ=UTC0 wine rawbridge_suite_host.exe rawbridge.dll "$tests" "$state" 2>/dev/null
        echo "--- status $?"
    done
done
EOF

OUT="$WORK/session.log"
# shellcheck disable=SC2086 # one argument per architecture
timeout 600 xvfb-run -a bash "$WORK/session.sh" "$WORK" "$ZONE_ARGS" "$TESTS_WIN" $ARCHS >"$OUT" 2>&1
SESSION=$?

# The lines of one program of the session, and its exit status.
section() {
    sed -n "/^--- $1\$/,/^--- status/p" "$OUT" | sed '1d;$d' | tr -d '\r'
}
section_status() {
    sed -n "/^--- $1\$/,/^--- status/p" "$OUT" | sed -n 's/^--- status //p' | tail -1
}

# Counts the PASS and FAIL lines of one program of the session.
count_program() {
    local name=$1 what=$2 log status ended=0 passed failed
    log=$(section "$name")
    status=$(section_status "$name")
    [ -n "$log" ] && echo "$log" | grep -E '^(PASS|FAIL):|^  |^golden outputs|^time zone'
    passed=$(echo "$log" | grep -c '^PASS:')
    failed=$(echo "$log" | grep -c '^FAIL:')
    PASSED=$((PASSED + passed))
    FAILED=$((FAILED + failed))
    ARCH_PASSED[$ARCH]=$((ARCH_PASSED[$ARCH] + passed))
    ARCH_FAILED[$ARCH]=$((ARCH_FAILED[$ARCH] + failed))
    # A program that crashed or hung printed no closing line: a failure too.
    echo "$log" | grep -qE '^[0-9]+ passed, [0-9]+ failed$' && ended=1
    if [ "$ended" -ne 1 ] || { [ "$status" != 0 ] && [ "$failed" -eq 0 ]; }; then
        fail "$what ran to its end (session status $SESSION, status ${status:-none})"
        tail -20 "$OUT"
    fi
}

for ARCH in $ARCHS; do
    echo "== $ARCH under Wine"
    status=$(section_status "$ARCH rawbridge.exe")
    text=$(section "$ARCH rawbridge.exe")
    if [ "$status" = 0 ] && [ -n "$text" ]; then
        pass "$ARCH: rawbridge.exe --version runs under Wine ($text)"
    else
        fail "$ARCH: rawbridge.exe --version runs under Wine (status ${status:-none})"
    fi
    count_program "$ARCH platform" "$ARCH: the Win32 platform checks"
    count_program "$ARCH host" "$ARCH: the Wine test host"
    for state in host delphi unmasked; do
        count_program "$ARCH suite $state" "$ARCH: the suite host under the $state state"
    done
    # The golden figures of the run, for the summary.
    golden=$(section "$ARCH suite host" | sed -n 's/^golden outputs identical under the host state: //p')
    [ -n "$golden" ] && ARCH_NOTE[$ARCH]="; golden outputs identical: $golden"
done
ARCH=""

finish
