#!/usr/bin/env bash
# Makes the release packages in out/:
#   librawbridge0_<version>_<arch>.deb      the Linux library
#   librawbridge-dev_<version>_<arch>.deb   its headers, .so link, CMake package and rawbridge.pc
#   rawbridge_<version>_<arch>.deb          the command and its man page
#                                           (from build-package/, by scripts/debian-packages.sh)
#   rawbridge-<version>-windows.zip    (CPack) x64/ and x86/, each a prefix of its own: bin/rawbridge.dll
#                                      and rawbridge.exe, lib/librawbridge.dll.a (import library)
#                                      and lib/rawbridge.def, the headers, LICENSE, the CMake
#                                      package and rawbridge.pc (from build-mingw64/ and build-mingw32/)
#
# usage: scripts/package.sh [deb | zip | all]     (default all)
# Installs what it needs with apt-get when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
what=${1:-all}
# RAWBRIDGE_JOBS caps the parallel builds on a shared machine.
jobs=${RAWBRIDGE_JOBS:-$(nproc 2>/dev/null || echo 2)}
out="$root/out"

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# command:package pairs; a package is installed when its command is missing.
needed="cmake:cmake ninja:ninja-build"
case $what in
deb | all) needed="$needed g++:g++ dpkg-shlibdeps:dpkg-dev nm:binutils" ;;
esac
case $what in
zip | all)
    needed="$needed x86_64-w64-mingw32-g++-posix:g++-mingw-w64-x86-64-posix
        i686-w64-mingw32-g++-posix:g++-mingw-w64-i686-posix
        x86_64-w64-mingw32-dlltool:binutils-mingw-w64-x86-64
        i686-w64-mingw32-dlltool:binutils-mingw-w64-i686"
    ;;
deb) ;;
*)
    echo "usage: scripts/package.sh [deb | zip | all]" >&2
    exit 2
    ;;
esac
missing=()
for pair in $needed; do
    command -v "${pair%%:*}" >/dev/null 2>&1 || missing+=("${pair#*:}")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "== installing ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
fi

# shellcheck source=scripts/configure.sh
. scripts/configure.sh

# build DIR [cmake options...]: configure (anew when another generator made
# the folder) and build.
build() {
    local dir=$1
    shift
    configure "$dir" "$@"
    cmake --build "$dir" --parallel "$jobs"
}

mkdir -p "$out"

if [ "$what" != zip ]; then
    echo "== deb: building in build-package"
    # For /usr and the multiarch folder, with Debian's hardening flags.
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    build "$root/build-package" -DCMAKE_BUILD_TYPE=Release -DRAWBRIDGE_TESTS=OFF \
        -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_LIBDIR="lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)" \
        -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CFLAGS)" \
        -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
        -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
        -DCMAKE_SHARED_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
    rm -f "$out"/*.deb
    bash scripts/debian-packages.sh "$root/build-package" "$out" >/dev/null
fi

if [ "$what" != deb ]; then
    for arch in x86_64:build-mingw64 i686:build-mingw32; do
        echo "== zip: building ${arch#*:}"
        build "$root/${arch#*:}" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-${arch%%:*}-w64-mingw32.cmake"
    done
    # One zip from both build trees, each installed into a folder of its own.
    (cd "$root/build-mingw64" &&
        cpack -G ZIP -B "$out" \
            -D "CPACK_INSTALL_CMAKE_PROJECTS=$root/build-mingw64;rawbridge;ALL;/x64;$root/build-mingw32;rawbridge;ALL;/x86" \
            >/dev/null)
    rm -rf "$out/_CPack_Packages"
fi

echo "== packages in out/:"
ls -1 "$out" | grep -E '\.(deb|zip)$' | sed 's/^/   /'
