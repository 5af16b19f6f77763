#!/usr/bin/env bash
# The installed library as integrators meet it: makes the packages
# (scripts/package.sh), installs the Linux build into a temporary prefix and
# moves it elsewhere, then builds and runs the examples of examples/ against
# it: the C example found with find_package(Rawbridge) and with pkg-config,
# and the C# example (Mono). Each converts the example job; every output must
# equal the bytes of the installed rawbridge command. The Python package is
# installed with pip into a fresh virtual environment, offline, and its tests
# and the Python example run there. Then the Debian packages: lintian must
# report nothing on them; installed with dpkg, the command, its man page, the
# C example (pkg-config and find_package) and the Python package without its
# own copy of the library work with them, and removing them leaves nothing.
# Then the Windows zip (both architectures linked with their import library
# and run under Wine).
#
# usage: scripts/integration-test.sh
# Runs unattended; installs what it needs with apt-get when run as root (the
# dpkg part runs as root only, or through sudo -n).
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
/usr/bin/python3:python3 mcs:mono-mcs mono:mono-runtime dpkg-shlibdeps:dpkg-dev lintian:lintian
man:man-db"
missing=""
for pair in $NEEDED; do
    command -v "${pair%%:*}" >/dev/null 2>&1 || missing="$missing ${pair#*:}"
done
# The Python package is built and tested with Debian's Python and its
# packages, never with another python3 that may come first on PATH.
PYTHON=/usr/bin/python3
for pair in setuptools:python3-setuptools wheel:python3-wheel pytest:python3-pytest ensurepip:python3-venv; do
    [ -x "$PYTHON" ] && "$PYTHON" -c "import ${pair%%:*}" >/dev/null 2>&1 || missing="$missing ${pair#*:}"
done
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo -n"
if [ -n "$missing" ]; then
    echo "installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    if ! { $sudo apt-get update -q >/dev/null && $sudo apt-get install -y -q --no-install-recommends $missing >/dev/null; }; then
        fail "build and test tools present (missing:$missing)"
        finish
    fi
fi
pass "build and test tools present"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/rawbridge-integration.XXXXXX")
DEB_PACKAGES="rawbridge librawbridge-dev librawbridge0"
DPKG_INSTALLED=0
cleanup() {
    [ -n "${WINEPREFIX:-}" ] && wineserver -k >/dev/null 2>&1
    # The Debian packages go again, also when a check failed while they were in.
    [ "$DPKG_INSTALLED" -eq 1 ] && $sudo dpkg --purge $DEB_PACKAGES >/dev/null 2>&1
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
JOB="$ROOT/examples/site-survey.raw"
# The library folder of the package build: Debian's multiarch folder.
LIBDIR=lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)

# ---- packages and the installed tree ---------------------------------------------

if bash "$ROOT/scripts/package.sh" all >"$WORK/package.log" 2>&1; then
    pass "scripts/package.sh makes the Debian packages and the Windows zip"
else
    fail "scripts/package.sh makes the Debian packages and the Windows zip"
    tail -30 "$WORK/package.log"
    finish
fi
VERSION=$(sed -n 's/^#define RAWBRIDGE_VERSION_STRING "\(.*\)"$/\1/p' "$ROOT/build-package/include/rawbridge_version.h")
ARCH=$(dpkg --print-architecture)
DEBS=""
for pkg in $DEB_PACKAGES; do
    DEBS="$DEBS $ROOT/out/${pkg}_${VERSION}_$ARCH.deb"
done
ZIP="$ROOT/out/rawbridge-$VERSION-windows.zip"

# Installed, then moved: the package files must find everything relative to
# where they are.
cmake --install "$ROOT/build-package" --prefix "$WORK/staging" >"$WORK/install.log" 2>&1 &&
    mv "$WORK/staging" "$WORK/prefix"
PREFIX="$WORK/prefix"
installed_files() {
    local f
    for f in bin/rawbridge include/rawbridge.h include/rawbridge_version.h $LIBDIR/librawbridge.so \
        $LIBDIR/librawbridge.so.0 $LIBDIR/cmake/Rawbridge/RawbridgeConfig.cmake \
        $LIBDIR/cmake/Rawbridge/RawbridgeConfigVersion.cmake $LIBDIR/pkgconfig/rawbridge.pc \
        share/doc/rawbridge/LICENSE share/doc/rawbridge/CHANGELOG.md; do
        [ -e "$PREFIX/$f" ] || { echo "missing: $f"; return 1; }
    done
    if [ -f "$ROOT/doc/rawbridge.1" ]; then
        cmp "$ROOT/doc/rawbridge.1" "$PREFIX/share/man/man1/rawbridge.1" || return 1
    fi
}
check "cmake --install puts the command, headers, library, CMake package, rawbridge.pc, licence, changelog$([ -f "$ROOT/doc/rawbridge.1" ] && echo ' and man page')" installed_files
soname() {
    objdump -p "$PREFIX/$LIBDIR/librawbridge.so" | grep -q 'SONAME *librawbridge\.so\.0$' &&
        [ "$(readlink "$PREFIX/$LIBDIR/librawbridge.so.0")" = "librawbridge.so.$VERSION" ]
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
check "C: find_package(Rawbridge 0.2) and Rawbridge::rawbridge build the example" \
    bash -c "cmake -S '$ROOT/examples/c' -B '$WORK/c-cmake' -G Ninja -DCMAKE_PREFIX_PATH='$PREFIX' \
        -DCMAKE_C_FLAGS='$CFLAGS_STRICT' && cmake --build '$WORK/c-cmake'"
example "C (CMake)" "$WORK/c-cmake/convert"

mkdir -p "$WORK/too-new"
cat >"$WORK/too-new/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.20)
project(too_new LANGUAGES NONE)
find_package(Rawbridge 1 REQUIRED)
EOF
check "C: find_package(Rawbridge 1) refuses version $VERSION" \
    bash -c "! cmake -S '$WORK/too-new' -B '$WORK/too-new/build' -DCMAKE_PREFIX_PATH='$PREFIX'"

export PKG_CONFIG_PATH="$PREFIX/$LIBDIR/pkgconfig"
check "C: pkg-config rawbridge builds the example" \
    bash -c "cc $CFLAGS_STRICT '$ROOT/examples/c/convert.c' -o '$WORK/convert-pc' \
        \$(pkg-config --cflags --libs rawbridge) -Wl,-rpath,\$(pkg-config --variable=libdir rawbridge)"
example "C (pkg-config)" "$WORK/convert-pc"
unset PKG_CONFIG_PATH

# ---- Python ---------------------------------------------------------------------------

# python_venv DIR: a fresh virtual environment of Debian's Python that sees
# Debian's setuptools, wheel and pytest; pip install ./python in it, offline,
# and the package's tests (run from the project, not from python/, so that
# they import the installed package). RAWBRIDGE_BUILD_DIR decides which
# library the package carries, if any.
python_venv() {
    rm -rf "$1"
    "$PYTHON" -m venv --system-site-packages "$1" &&
        "$1/bin/python" -m pip install --no-index --no-build-isolation --no-cache-dir \
            --disable-pip-version-check -q "$ROOT/python" &&
        (cd "$ROOT" && "$1/bin/python" -m pytest -q -p no:cacheprovider python/tests) &&
        (cd "$WORK" && "$1/bin/python" -c 'import rawbridge, sys
assert rawbridge.__file__.startswith(sys.prefix), rawbridge.__file__
print(rawbridge.library_path())')
}
bundled() {
    RAWBRIDGE_BUILD_DIR="$ROOT/build-package" python_venv "$WORK/venv" &&
        [ -f "$(ls -d "$WORK"/venv/lib/python3*/site-packages/rawbridge)/librawbridge.so.0" ]
}
check "Python: pip install ./python in a fresh venv carries the library; pytest python/tests passes" bundled
# The package finds its library without LD_LIBRARY_PATH.
example "Python" env -u LD_LIBRARY_PATH "$WORK/venv/bin/python" "$ROOT/examples/python/convert.py"

# ---- C# ---------------------------------------------------------------------------

export LD_LIBRARY_PATH="$PREFIX/$LIBDIR${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"

check "C#: mcs builds the example" \
    mcs -warn:4 -warnaserror -out:"$WORK/convert.exe" "$ROOT/examples/csharp/Rawbridge.cs" \
    "$ROOT/examples/csharp/Convert.cs"
example "C#" mono "$WORK/convert.exe"
unset LD_LIBRARY_PATH

# ---- the Debian packages ---------------------------------------------------------------

deb() { echo "$ROOT/out/${1}_${VERSION}_$ARCH.deb"; }
# deb_field PACKAGE FIELD: the field of the package's control file.
deb_field() { dpkg-deb -f "$(deb "$1")" "$2"; }
deb_fields() {
    local pkg controls
    for pkg in $DEB_PACKAGES; do
        [ "$(deb_field "$pkg" Version)" = "$VERSION" ] &&
            deb_field "$pkg" Maintainer | grep -qE '^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$' ||
            { dpkg-deb -I "$(deb "$pkg")"; return 1; }
    done
    controls=$(dpkg-deb --ctrl-tarfile "$(deb librawbridge0)" | tar -t | sort | tr '\n' ' ')
    [ "$controls" = "./ ./control ./md5sums ./shlibs ./symbols ./triggers " ] ||
        { echo "librawbridge0 control files: $controls"; return 1; }
    dpkg-deb --ctrl-tarfile "$(deb librawbridge0)" | tar -xO ./triggers | grep -qx 'activate-noawait ldconfig' &&
        [ "$(deb_field librawbridge0 Multi-Arch)" = same ] &&
        deb_field librawbridge0 Depends | grep -q 'libc6' &&
        [ "$(deb_field librawbridge-dev Depends)" = "librawbridge0 (= $VERSION)" ] &&
        deb_field rawbridge Depends | grep -q 'libc6'
}
check "Debian packages $VERSION: Maintainer, Depends; librawbridge0 with symbols, shlibs and the ldconfig trigger" deb_fields

# lintian: not a single error or warning (nor any other tag that it shows
# by default).
lint() {
    local report
    report=$(lintian --fail-on error,warning $DEBS 2>&1) || { echo "$report"; return 1; }
    report=$(echo "$report" | grep -v '^running with root privileges is not recommended!$')
    [ -z "$report" ] || { echo "$report"; return 1; }
}
check "lintian reports nothing on$(for p in $DEB_PACKAGES; do printf ' %s' "$p"; done)" lint

# deb_tree: which package holds what, and the unpacked tree builds the C example.
deb_tree() {
    local pkg f
    for pkg in $DEB_PACKAGES; do
        dpkg-deb -x "$(deb "$pkg")" "$WORK/deb" || return 1
    done
    for f in rawbridge:usr/bin/rawbridge rawbridge:usr/share/man/man1/rawbridge.1.gz \
        librawbridge0:usr/$LIBDIR/librawbridge.so.0 librawbridge0:usr/$LIBDIR/librawbridge.so.$VERSION \
        librawbridge-dev:usr/include/rawbridge.h librawbridge-dev:usr/include/rawbridge_version.h \
        librawbridge-dev:usr/$LIBDIR/librawbridge.so librawbridge-dev:usr/$LIBDIR/pkgconfig/rawbridge.pc \
        librawbridge-dev:usr/$LIBDIR/cmake/Rawbridge/RawbridgeConfig.cmake; do
        dpkg-deb -c "$(deb "${f%%:*}")" | grep -q " \./${f#*:}\( -> .*\)\?$" ||
            { echo "${f%%:*} lacks ${f#*:}"; return 1; }
    done
    for pkg in $DEB_PACKAGES; do
        [ -f "$WORK/deb/usr/share/doc/$pkg/copyright" ] && [ -f "$WORK/deb/usr/share/doc/$pkg/changelog.gz" ] ||
            { echo "$pkg: no copyright or changelog.gz"; return 1; }
    done
    if [ -f "$ROOT/doc/rawbridge.1" ]; then
        zcat "$WORK/deb/usr/share/man/man1/rawbridge.1.gz" | cmp "$ROOT/doc/rawbridge.1" - || return 1
    fi
    # Their rawbridge.pc, unpacked anywhere, still builds the example.
    PKG_CONFIG_PATH="$WORK/deb/usr/$LIBDIR/pkgconfig" bash -c \
        "cc $CFLAGS_STRICT '$ROOT/examples/c/convert.c' -o '$WORK/convert-deb' \
        \$(pkg-config --cflags --libs rawbridge) -Wl,-rpath,\$(pkg-config --variable=libdir rawbridge)" &&
        mkdir -p "$WORK/out-deb" && "$WORK/convert-deb" "$JOB" "$WORK/out-deb" >/dev/null &&
        same_outputs "$WORK/out-deb"
}
check "the Debian packages hold the library, the development files and the command, each with copyright and changelog" deb_tree

# Installed with dpkg, used as a system's packages are, then removed: only
# as root (or with sudo -n), and only when none of them is installed already.
dpkg_ready() {
    local pkg
    $sudo true 2>/dev/null || { echo "not root and no sudo -n"; return 1; }
    for pkg in $DEB_PACKAGES; do
        if dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'installed'; then
            echo "$pkg is installed already"
            return 1
        fi
    done
}
if why=$(dpkg_ready); then
    # A system that leaves out manual pages or documents still gets ours.
    DPKG_INSTALLED=1
    check "dpkg -i installs the three packages" \
        $sudo dpkg --path-include='/usr/share/man/man1/rawbridge.1.gz' \
        --path-include='/usr/share/doc/librawbridge*' --path-include='/usr/share/doc/rawbridge/*' \
        -i $DEBS
    dpkg -L $DEB_PACKAGES 2>/dev/null | sort -u >"$WORK/dpkg-files"
    check "the ldconfig trigger ran: the system's loader knows librawbridge.so.0" \
        bash -c "ldconfig -p | grep -q 'librawbridge\.so\.0 .*=> \(/usr\)\?/$LIBDIR/librawbridge\.so\.0$'"
    check "rawbridge --version says $VERSION" \
        bash -c "[ \"\$(rawbridge --version)\" = 'rawbridge $VERSION' ]"
    if [ -f "$ROOT/doc/rawbridge.1" ]; then
        check "man rawbridge shows the page" \
            bash -c "MANPAGER=cat MANWIDTH=80 man rawbridge 2>&1 | grep -q '^NAME' && MANPAGER=cat man rawbridge 2>&1 | grep -qi 'rawbridge'"
    fi
    check "installed: pkg-config rawbridge builds the example" \
        bash -c "cc $CFLAGS_STRICT '$ROOT/examples/c/convert.c' -o '$WORK/convert-system' \$(pkg-config --cflags --libs rawbridge)"
    example "installed C (pkg-config)" "$WORK/convert-system"
    check "installed: find_package(Rawbridge) builds the example" \
        bash -c "cmake -S '$ROOT/examples/c' -B '$WORK/c-system' -G Ninja -DCMAKE_C_FLAGS='$CFLAGS_STRICT' &&
            cmake --build '$WORK/c-system'"
    example "installed C (CMake)" "$WORK/c-system/convert"
    system_python() {
        (
            unset LD_LIBRARY_PATH RAWBRIDGE_LIBRARY
            RAWBRIDGE_BUILD_DIR='' python_venv "$WORK/venv-system" >"$WORK/venv-system.log" &&
                [ "$(tail -1 "$WORK/venv-system.log")" = librawbridge.so.0 ] ||
                { cat "$WORK/venv-system.log"; exit 1; }
        )
    }
    check "installed: the Python package without a copy of its own loads the system's library; pytest passes" \
        system_python

    check "dpkg --purge removes the three packages" $sudo dpkg --purge $DEB_PACKAGES
    DPKG_INSTALLED=0
    # Nothing of theirs is left: no file or link, and no folder that no other
    # package owns; the loader forgot the library.
    left_behind() {
        local path left=""
        while IFS= read -r path; do
            [ "$path" = /. ] && continue
            [ -e "$path" ] || [ -L "$path" ] || continue
            if [ -d "$path" ] && [ ! -L "$path" ]; then
                dpkg -S "$path" >/dev/null 2>&1 && continue
            fi
            left="$left $path"
        done <"$WORK/dpkg-files"
        [ -z "$left" ] || { echo "left behind:$left"; return 1; }
        ! ldconfig -p | grep -q librawbridge || { echo "ldconfig still lists librawbridge"; return 1; }
        ! dpkg-query -W $DEB_PACKAGES >/dev/null 2>&1 || { echo "dpkg still knows them"; return 1; }
    }
    check "removing them leaves nothing behind" left_behind
else
    echo "SKIP: dpkg -i of the Debian packages: $why"
fi

# ---- the Windows zip -------------------------------------------------------------------------

mkdir -p "$WORK/zip"
(cd "$WORK/zip" && cmake -E tar xf "$ZIP")
ZIPROOT=$(ls -d "$WORK"/zip/rawbridge-*-windows)
zip_tree() {
    local arch f
    for arch in x64 x86; do
        for f in bin/rawbridge.dll bin/rawbridge.exe lib/librawbridge.dll.a lib/rawbridge.def \
            include/rawbridge.h include/rawbridge_version.h lib/cmake/Rawbridge/RawbridgeConfig.cmake \
            lib/pkgconfig/rawbridge.pc share/doc/rawbridge/LICENSE; do
            [ -f "$ZIPROOT/$arch/$f" ] || { echo "missing: $arch/$f"; return 1; }
        done
    done
}
check "$(basename "$ZIP"): x64 and x86 each hold the DLL, the command, headers, .def, import library and licence" zip_tree

# link_windows TRIPLET ARCH: the C example linked with the import library
# imports every function it calls from rawbridge.dll, by its undecorated name.
link_windows() {
    local triplet=$1 arch=$2 names
    "$triplet-gcc" $CFLAGS_STRICT "$ROOT/examples/c/convert.c" -I"$ZIPROOT/$arch/include" \
        -L"$ZIPROOT/$arch/lib" -lrawbridge -o "$WORK/zip/convert-$arch.exe" || return 1
    names=$("$triplet-objdump" -p "$WORK/zip/convert-$arch.exe" |
        sed -n '/DLL Name: rawbridge.dll/,/^$/p' | awk 'NR > 2 && NF >= 3 { print $3 }' | sort | tr '\n' ' ')
    [ "$names" = "DCFileToNikon NikonToDCFile NikonToKELFile RawbridgeLastError RawbridgeSetDialogs RawbridgeVersion " ] ||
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
           DCFileToNikon(0, 0) + RawbridgeConvert(0, 0, "dc") + (RawbridgeLastError() != 0) +
           (RawbridgeVersion() != 0);
}
EOF
link_all() {
    local triplet=$1 arch=$2 names
    "$triplet-gcc" $CFLAGS_STRICT "$WORK/zip/all.c" -I"$ZIPROOT/$arch/include" -L"$ZIPROOT/$arch/lib" \
        -lrawbridge -o "$WORK/zip/all-$arch.exe" || return 1
    names=$("$triplet-objdump" -p "$WORK/zip/all-$arch.exe" |
        sed -n '/DLL Name: rawbridge.dll/,/^$/p' | awk 'NR > 2 && NF >= 3 { print $3 }' | sort | tr '\n' ' ')
    [ "$names" = "DCFileToNikon NikonToDCFile NikonToFieldLedgerFile NikonToKELFile RawbridgeConvert RawbridgeLastError RawbridgeSetDialogs RawbridgeVersion " ] ||
        { echo "imports from rawbridge.dll: $names"; return 1; }
}
check "zip x64: all eight exports link through librawbridge.dll.a, by their undecorated names" link_all x86_64-w64-mingw32 x64
check "zip x86: all eight exports link through librawbridge.dll.a, __stdcall names bound to the undecorated exports" \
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
