#!/usr/bin/env bash
# The installed library as integrators meet it: makes the packages
# (scripts/package.sh), installs the Linux build into a temporary prefix and
# moves it elsewhere, then builds and runs the examples of examples/ against
# it: the C example found with find_package(Rawbridge) and with pkg-config,
# the Python module (ctypes) and the C# example (Mono). Each converts the
# example job; every output must equal the bytes of the installed rawbridge
# command. Then the Debian package's tree and the Windows zip (both
# architectures linked with their import library and run under Wine).
#
# usage: scripts/integration-test.sh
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
# check WHAT COMMAND...: one check, its output shown when it fails.
check() {
    local what=$1 log
    shift
    log=$("$@" 2>&1)
    if [ $? -eq 0 ]; then
        pass "$what"
    else
        fail "$what"
        echo "$log" | tail -30
    fi
}

# ---- tools -------------------------------------------------------------------

NEEDED="cmake:cmake ninja:ninja-build g++:g++ cc:gcc objdump:binutils pkg-config:pkg-config
python3:python3 mcs:mono-mcs mono:mono-runtime dpkg-shlibdeps:dpkg-dev"
missing=""
for pair in $NEEDED; do
    command -v "${pair%%:*}" >/dev/null 2>&1 || missing="$missing ${pair#*:}"
done
if [ -n "$missing" ]; then
    echo "installing:$missing"
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo -n"
    export DEBIAN_FRONTEND=noninteractive
    if ! { $sudo apt-get update -q >/dev/null && $sudo apt-get install -y -q --no-install-recommends $missing >/dev/null; }; then
        fail "build and test tools present (missing:$missing)"
        finish
    fi
fi
pass "build and test tools present"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/rawbridge-integration.XXXXXX")
cleanup() {
    [ -n "${WINEPREFIX:-}" ] && wineserver -k >/dev/null 2>&1
    rm -rf "$WORK"
}
trap cleanup EXIT
JOB="$ROOT/examples/site-survey.raw"

# ---- packages and the installed tree ---------------------------------------------

if bash "$ROOT/scripts/package.sh" all >"$WORK/package.log" 2>&1; then
    pass "scripts/package.sh makes the Debian package and the Windows zip"
else
    fail "scripts/package.sh makes the Debian package and the Windows zip"
    tail -30 "$WORK/package.log"
    finish
fi
DEB=$(ls "$ROOT"/out/rawbridge_*.deb | head -1)
ZIP=$(ls "$ROOT"/out/rawbridge-*-windows.zip | head -1)

# Installed, then moved: the package files must find everything relative to
# where they are.
cmake --install "$ROOT/build-package" --prefix "$WORK/staging" >"$WORK/install.log" 2>&1 &&
    mv "$WORK/staging" "$WORK/prefix"
PREFIX="$WORK/prefix"
installed_files() {
    local f
    for f in bin/rawbridge include/rawbridge.h lib/librawbridge.so lib/librawbridge.so.0 \
        lib/cmake/Rawbridge/RawbridgeConfig.cmake lib/cmake/Rawbridge/RawbridgeConfigVersion.cmake \
        lib/pkgconfig/rawbridge.pc; do
        [ -e "$PREFIX/$f" ] || { echo "missing: $f"; return 1; }
    done
    if [ -f "$ROOT/doc/rawbridge.1" ]; then
        cmp "$ROOT/doc/rawbridge.1" "$PREFIX/share/man/man1/rawbridge.1" || return 1
    fi
}
check "cmake --install puts the command, header, library, CMake package, rawbridge.pc$([ -f "$ROOT/doc/rawbridge.1" ] && echo ' and man page')" installed_files
soname() {
    objdump -p "$PREFIX/lib/librawbridge.so" | grep -q 'SONAME *librawbridge\.so\.0$' &&
        [ "$(readlink "$PREFIX/lib/librawbridge.so.0")" = "librawbridge.so.$(sed -n 's/^Version: //p' "$PREFIX/lib/pkgconfig/rawbridge.pc")" ]
}
check "librawbridge.so has the SONAME librawbridge.so.0, a link to the versioned file" soname

# The outputs every example must match: those of the installed command.
mkdir -p "$WORK/expected"
reference() {
    "$PREFIX/bin/rawbridge" dc "$JOB" -d "$WORK/expected" &&
        "$PREFIX/bin/rawbridge" kel "$JOB" -d "$WORK/expected" &&
        "$PREFIX/bin/rawbridge" upload "$WORK/expected/site-survey.dc" \
            -o "$WORK/expected/site-survey.txt" --renumber </dev/null
}
check "the installed command converts the example job" reference

# same_outputs DIR: DIR holds the example's three files, byte for byte.
same_outputs() {
    local f
    for f in site-survey.dc site-survey.kel site-survey.txt; do
        cmp "$WORK/expected/$f" "$1/$f" || return 1
    done
}
# example NAME COMMAND...: runs an example on the job and on a missing job.
example() {
    local name=$1 out="$WORK/out-$1"
    shift
    mkdir -p "$out"
    if "$@" "$JOB" "$out" >"$WORK/$name.log" 2>&1 && same_outputs "$out" >>"$WORK/$name.log" 2>&1; then
        pass "$name: converts the job to the command's bytes"
    else
        fail "$name: converts the job to the command's bytes"
        tail -20 "$WORK/$name.log"
    fi
    local message status
    message=$("$@" "$WORK/no-such-job.raw" "$out" 2>&1 >/dev/null)
    status=$?
    if [ $status -eq 1 ] && [ "$message" = "NikonToDCFile failed: cannot open input file '$WORK/no-such-job.raw': No such file or directory" ]; then
        pass "$name: a failure prints RawbridgeLastError"
    else
        fail "$name: a failure prints RawbridgeLastError (status $status: $message)"
    fi
}

# ---- C: find_package and pkg-config ------------------------------------------------

CFLAGS_STRICT="-std=c99 -Wall -Wextra -pedantic -Werror"
check "C: find_package(Rawbridge 0.1) and Rawbridge::rawbridge build the example" \
    bash -c "cmake -S '$ROOT/examples/c' -B '$WORK/c-cmake' -G Ninja -DCMAKE_PREFIX_PATH='$PREFIX' \
        -DCMAKE_C_FLAGS='$CFLAGS_STRICT' && cmake --build '$WORK/c-cmake'"
example "C (CMake)" "$WORK/c-cmake/convert"

mkdir -p "$WORK/too-new"
cat >"$WORK/too-new/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.20)
project(too_new LANGUAGES NONE)
find_package(Rawbridge 1 REQUIRED)
EOF
check "C: find_package(Rawbridge 1) refuses version $(sed -n 's/^Version: //p' "$PREFIX/lib/pkgconfig/rawbridge.pc")" \
    bash -c "! cmake -S '$WORK/too-new' -B '$WORK/too-new/build' -DCMAKE_PREFIX_PATH='$PREFIX'"

export PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig"
check "C: pkg-config rawbridge builds the example" \
    bash -c "cc $CFLAGS_STRICT '$ROOT/examples/c/convert.c' -o '$WORK/convert-pc' \
        \$(pkg-config --cflags --libs rawbridge) -Wl,-rpath,\$(pkg-config --variable=libdir rawbridge)"
example "C (pkg-config)" "$WORK/convert-pc"
unset PKG_CONFIG_PATH

# ---- Python and C# ------------------------------------------------------------------

export LD_LIBRARY_PATH="$PREFIX/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
export PYTHONPATH="$ROOT/examples/python"
example "Python" python3 "$ROOT/examples/python/convert.py"
printf '00NMTH V10-70       000001-Jan-24 10:00 111111\r\n' >"$WORK/no-point.dc"
python_errors() {
    python3 - "$WORK" "$JOB" <<'EOF'
import sys
import rawbridge

work, job = sys.argv[1], sys.argv[2]
try:
    rawbridge.dc_to_nikon(work + "/no-point.dc", work + "/no-point.txt")
    sys.exit("no exception")
except rawbridge.RawbridgeError as e:
    assert (e.function, e.result, e.reason) == (
        "DCFileToNikon", 2, "no usable point in the DC file"), (e.function, e.result, e.reason)
rawbridge.set_dialogs(save_dialog=lambda request: None)  # cancels
try:
    rawbridge.nikon_to_dc(job)
    sys.exit("no exception")
except rawbridge.RawbridgeError as e:
    assert (e.result, e.reason) == (0, "save dialog cancelled"), (e.result, e.reason)
rawbridge.set_dialogs()
assert rawbridge.last_error() == "save dialog cancelled"
rawbridge.nikon_to_fieldledger(job, work + "/site-survey.xml", 1130)
assert rawbridge.last_error() == ""
EOF
}
check "Python: the result code and reason of DCFileToNikon and a cancelled save dialog" python_errors

check "C#: mcs builds the example" \
    mcs -warn:4 -warnaserror -out:"$WORK/convert.exe" "$ROOT/examples/csharp/Rawbridge.cs" \
    "$ROOT/examples/csharp/Convert.cs"
example "C#" mono "$WORK/convert.exe"
unset LD_LIBRARY_PATH PYTHONPATH

# ---- the Debian package ------------------------------------------------------------------

deb_fields() {
    local info
    info=$(dpkg-deb -I "$DEB") || return 1
    echo "$info" | grep -q '^ Package: rawbridge$' &&
        echo "$info" | grep -q "^ Version: $(sed -n 's/^Version: //p' "$PREFIX/lib/pkgconfig/rawbridge.pc")$" &&
        echo "$info" | grep -q '^ Depends: .*libc6' &&
        dpkg-deb --ctrl-tarfile "$DEB" | tar -t | grep -q 'shlibs' || { echo "$info"; return 1; }
}
check "$(basename "$DEB"): package, version, Depends and shlibs" deb_fields
deb_tree() {
    local f
    dpkg-deb -x "$DEB" "$WORK/deb" || return 1
    for f in usr/bin/rawbridge usr/include/rawbridge.h usr/lib/librawbridge.so.0 \
        usr/lib/cmake/Rawbridge/RawbridgeConfig.cmake usr/lib/pkgconfig/rawbridge.pc; do
        [ -e "$WORK/deb/$f" ] || { echo "missing: $f"; return 1; }
    done
    if [ -f "$ROOT/doc/rawbridge.1" ]; then
        cmp "$ROOT/doc/rawbridge.1" "$WORK/deb/usr/share/man/man1/rawbridge.1" || return 1
    fi
    # Its rawbridge.pc, unpacked anywhere, still builds the example.
    PKG_CONFIG_PATH="$WORK/deb/usr/lib/pkgconfig" bash -c \
        "cc $CFLAGS_STRICT '$ROOT/examples/c/convert.c' -o '$WORK/convert-deb' \
        \$(pkg-config --cflags --libs rawbridge) -Wl,-rpath,\$(pkg-config --variable=libdir rawbridge)" &&
        mkdir -p "$WORK/out-deb" && "$WORK/convert-deb" "$JOB" "$WORK/out-deb" >/dev/null &&
        same_outputs "$WORK/out-deb"
}
check "$(basename "$DEB"): its tree holds the installed files and builds the C example" deb_tree

# ---- the Windows zip -------------------------------------------------------------------------

mkdir -p "$WORK/zip"
(cd "$WORK/zip" && cmake -E tar xf "$ZIP")
ZIPROOT=$(ls -d "$WORK"/zip/rawbridge-*-windows)
zip_tree() {
    local arch f
    for arch in x64 x86; do
        for f in bin/rawbridge.dll bin/rawbridge.exe lib/librawbridge.dll.a lib/rawbridge.def \
            include/rawbridge.h lib/cmake/Rawbridge/RawbridgeConfig.cmake lib/pkgconfig/rawbridge.pc; do
            [ -f "$ZIPROOT/$arch/$f" ] || { echo "missing: $arch/$f"; return 1; }
        done
    done
}
check "$(basename "$ZIP"): x64 and x86 each hold the DLL, the command, header, .def and import library" zip_tree

# link_windows TRIPLET ARCH: the C example linked with the import library
# imports every function it calls from rawbridge.dll, by its undecorated name.
link_windows() {
    local triplet=$1 arch=$2 names
    "$triplet-gcc" $CFLAGS_STRICT "$ROOT/examples/c/convert.c" -I"$ZIPROOT/$arch/include" \
        -L"$ZIPROOT/$arch/lib" -lrawbridge -o "$WORK/zip/convert-$arch.exe" || return 1
    names=$("$triplet-objdump" -p "$WORK/zip/convert-$arch.exe" |
        sed -n '/DLL Name: rawbridge.dll/,/^$/p' | awk 'NR > 2 && NF >= 3 { print $3 }' | sort | tr '\n' ' ')
    [ "$names" = "DCFileToNikon NikonToDCFile NikonToKELFile RawbridgeLastError RawbridgeSetDialogs " ] ||
        { echo "imports from rawbridge.dll: $names"; return 1; }
}
# Every export through the x86 import library: a wrong argument size in
# rawbridge_x86.def fails this link.
cat >"$WORK/zip/all.c" <<'EOF'
#include "rawbridge.h"
int main(void)
{
    RawbridgeSetDialogs(0, 0, 0, 0);
    return NikonToDCFile(0, 0) + NikonToKELFile(0, 0) + NikonToFieldLedgerFile(0, 0, 1130) +
           DCFileToNikon(0, 0) + (RawbridgeLastError() != 0);
}
EOF
link_all() {
    local triplet=$1 arch=$2 names
    "$triplet-gcc" $CFLAGS_STRICT "$WORK/zip/all.c" -I"$ZIPROOT/$arch/include" -L"$ZIPROOT/$arch/lib" \
        -lrawbridge -o "$WORK/zip/all-$arch.exe" || return 1
    names=$("$triplet-objdump" -p "$WORK/zip/all-$arch.exe" |
        sed -n '/DLL Name: rawbridge.dll/,/^$/p' | awk 'NR > 2 && NF >= 3 { print $3 }' | sort | tr '\n' ' ')
    [ "$names" = "DCFileToNikon NikonToDCFile NikonToFieldLedgerFile NikonToKELFile RawbridgeLastError RawbridgeSetDialogs " ] ||
        { echo "imports from rawbridge.dll: $names"; return 1; }
}
check "zip x64: all six exports link through librawbridge.dll.a, by their undecorated names" link_all x86_64-w64-mingw32 x64
check "zip x86: all six exports link through librawbridge.dll.a, __stdcall names bound to the undecorated exports" \
    link_all i686-w64-mingw32 x86
check "zip x64: the C example links with librawbridge.dll.a" link_windows x86_64-w64-mingw32 x64
check "zip x86: the C example links with librawbridge.dll.a" link_windows i686-w64-mingw32 x86

# Under Wine, when it is here (scripts/windows-test.sh installs it): each
# architecture's example beside its DLL converts the job to the same bytes.
if command -v wine >/dev/null 2>&1 && [ -f "$WORK/zip/convert-x64.exe" ]; then
    export WINEPREFIX="$WORK/wine" WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml="
    wineboot -i >/dev/null 2>&1
    wineserver -w
    for arch in x64 x86; do
        run="$WORK/zip/run-$arch"
        mkdir -p "$run/out"
        cp "$ZIPROOT/$arch/bin/rawbridge.dll" "$WORK/zip/convert-$arch.exe" "$JOB" "$run/" 2>/dev/null
        if ! (cd "$run" && timeout 120 wine "convert-$arch.exe" site-survey.raw out >/dev/null 2>&1); then
            if [ $arch = x86 ] && ! [ -d /usr/lib/i386-linux-gnu/wine ] && ! [ -d /usr/lib/wine/i386-windows ]; then
                echo "SKIP: zip x86 under Wine: no 32-bit Wine here"
            else
                fail "zip $arch: the C example runs under Wine with the zip's DLL"
            fi
            continue
        fi
        pass "zip $arch: the C example runs under Wine with the zip's DLL"
        # Both builds compute in IEEE double precision (SSE2 on x86 too), so
        # both write the Linux command's bytes.
        check "zip $arch: the same bytes as the Linux command" same_outputs "$run/out"
    done
else
    echo "SKIP: the zip's examples under Wine: no wine here"
fi

finish
