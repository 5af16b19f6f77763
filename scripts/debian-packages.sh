#!/usr/bin/env bash
# Makes the Debian packages from the install components of a build that is
# configured for /usr and the multiarch library folder (scripts/package.sh
# configures build-package/ so):
#   librawbridge0      the shared library, its symbols and shlibs files and the
#                      ldconfig trigger                                (library)
#   librawbridge-dev   the headers, the .so link, rawbridge.pc and the CMake
#                      package                                     (development)
#   rawbridge          the command and its man page, compressed        (command)
# Each has its machine-readable copyright file (cmake/debian/copyright) and
# its changelog, CHANGELOG.md in the Debian changelog format, compressed.
# The packages are native: their version is the project's.
#
# usage: scripts/debian-packages.sh BUILD_DIR OUT_DIR
# RAWBRIDGE_MAINTAINER names the packages' Maintainer ("Name <address>").
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "$1" && pwd)
out=$2
maintainer=${RAWBRIDGE_MAINTAINER:-Rawbridge developers <rawbridge@example.org>}

cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
version=$(sed -n 's/^#define RAWBRIDGE_VERSION_STRING "\(.*\)"$/\1/p' "$build/include/rawbridge_version.h")
arch=$(dpkg --print-architecture)
libdir=usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)
if [ "$(cached CMAKE_INSTALL_PREFIX)" != /usr ] || [ "usr/$(cached CMAKE_INSTALL_LIBDIR)" != "$libdir" ]; then
    echo "debian-packages.sh: $build is not configured for /usr and $libdir" >&2
    exit 1
fi
# Every file and the packages' dates come from the last commit, so two runs
# on one commit make the same packages.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)}

work=$(mktemp -d "${TMPDIR:-/tmp}/rawbridge-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# debian_changelog PACKAGE: CHANGELOG.md as a Debian changelog, one entry per
# version. Its headings give a day only; the entries of one day are told
# apart by a minute each, the newest at noon.
debian_changelog() {
    local pkg=$1 line entry=0 stamp="" _ release day
    while IFS= read -r line; do
        case $line in
        "## "*)
            [ -n "$stamp" ] && printf '\n -- %s  %s\n\n' "$maintainer" "$stamp"
            read -r _ release _ day <<<"$line"
            stamp=$(LC_ALL=C date -u -R -d "@$(($(date -u -d "$day 12:00:00" +%s) - 60 * entry))")
            entry=$((entry + 1))
            printf '%s (%s) unstable; urgency=medium\n\n' "$pkg" "$release"
            ;;
        "- "*) [ -n "$stamp" ] && printf '  * %s\n' "${line#- }" ;;
        "  "*) [ -n "$stamp" ] && printf '    %s\n' "${line#  }" ;;
        esac
    done <"$root/CHANGELOG.md"
    printf '\n -- %s  %s\n' "$maintainer" "$stamp"
}

# shlibs_depends FILE...: the Depends that dpkg-shlibdeps finds for FILE...
shlibs_depends() {
    local file binaries=()
    for file; do binaries+=("-e$file"); done
    mkdir -p "$work/shlibdeps/debian"
    touch "$work/shlibdeps/debian/control"
    (cd "$work/shlibdeps" && dpkg-shlibdeps -O "${binaries[@]}" 2>/dev/null) | sed -n 's/^shlibs:Depends=//p'
}

# stage PACKAGE COMPONENT: installs the component into the package's tree and
# adds its copyright file and changelog.
stage() {
    local pkg=$1 tree="$work/$1"
    DESTDIR="$tree" cmake --install "$build" --component "$2" >/dev/null
    # Stripped as Debian strips: the symbols that linking needs stay.
    find "$tree" -type f \( -name '*.so.*' -o -path '*/usr/bin/*' \) -exec strip \
        --remove-section=.comment --remove-section=.note --strip-unneeded {} +
    mkdir -p "$tree/usr/share/doc/$pkg" "$tree/DEBIAN"
    cp "$root/cmake/debian/copyright" "$tree/usr/share/doc/$pkg/copyright"
    debian_changelog "$pkg" | gzip -9n >"$tree/usr/share/doc/$pkg/changelog.gz"
}

# build PACKAGE: control fields on standard input; md5sums, the sizes,
# the permissions, then the .deb.
build() {
    local pkg=$1 tree="$work/$1"
    find "$tree" -type d -exec chmod 0755 {} +
    find "$tree" -type f -exec chmod 0644 {} +
    [ -d "$tree/usr/bin" ] && chmod 0755 "$tree"/usr/bin/*
    {
        printf 'Package: %s\nSource: rawbridge\nVersion: %s\nArchitecture: %s\n' "$pkg" "$version" "$arch"
        printf 'Maintainer: %s\nInstalled-Size: %s\n' "$maintainer" \
            "$(du -sk --exclude=DEBIAN "$tree" | cut -f1)"
        cat
    } >"$tree/DEBIAN/control"
    (cd "$tree" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) >"$tree/DEBIAN/md5sums"
    chmod 0644 "$tree"/DEBIAN/*
    dpkg-deb --root-owner-group -Zxz --build "$tree" "$out/${pkg}_${version}_$arch.deb" >/dev/null
}

description() {
    printf 'Description: Nikon total station raw file conversions - %s\n' "$1"
    cat <<'EOF'
 Rawbridge converts the raw data files that Nikon total stations record to
 DC files (fixed-width records), KEL files (comma-separated, in radians and
 metres) and FieldLedger XML job files, and DC files back to Nikon point
 upload files. Every output is exact to the byte, since other programs
 read it.
 .
EOF
}

# ---- librawbridge0 -------------------------------------------------------------

stage librawbridge0 library
lib=$(basename "$(ls "$work/librawbridge0/$libdir"/librawbridge.so.*.*)")
# The symbols file names every export once, with the version that added it.
exported=$(nm -D --defined-only "$work/librawbridge0/$libdir/$lib" | awk '$2 == "T" { print $3 }' | sort)
listed=$(sed -n 's/^ \([A-Za-z0-9_]*\)@Base .*/\1/p' "$root/cmake/debian/librawbridge0.symbols" | sort)
if [ "$exported" != "$listed" ]; then
    echo "debian-packages.sh: cmake/debian/librawbridge0.symbols lists" $listed >&2
    echo "debian-packages.sh: but $lib exports" $exported >&2
    exit 1
fi
cp "$root/cmake/debian/librawbridge0.symbols" "$work/librawbridge0/DEBIAN/symbols"
printf 'librawbridge %s librawbridge0 (>= %s)\n' "${version%%.*}" "$version" >"$work/librawbridge0/DEBIAN/shlibs"
printf 'activate-noawait ldconfig\n' >"$work/librawbridge0/DEBIAN/triggers"
build librawbridge0 <<EOF
Section: libs
Priority: optional
Multi-Arch: same
Depends: $(shlibs_depends "$work/librawbridge0/$libdir/$lib")
$(description library)
 This package holds the shared library, librawbridge.so.0.
EOF

# ---- librawbridge-dev -------------------------------------------------------------

stage librawbridge-dev development
build librawbridge-dev <<EOF
Section: libdevel
Priority: optional
Multi-Arch: same
Depends: librawbridge0 (= $version)
$(description "development files")
 This package holds what programs that call the library are built with:
 the C headers rawbridge.h and rawbridge_version.h, the link to the
 shared library, the pkg-config file rawbridge.pc and the CMake package
 that find_package(Rawbridge) reads.
EOF

# ---- rawbridge ------------------------------------------------------------------------

stage rawbridge command
gzip -9n "$work/rawbridge/usr/share/man/man1/rawbridge.1"
build rawbridge <<EOF
Section: science
Priority: optional
Depends: $(shlibs_depends "$work/rawbridge/usr/bin/rawbridge")
$(description command)
 This package holds the rawbridge command, which converts one job or
 whole folders of them from a shell, shows what a job holds and draws its
 plan view.
EOF

ls "$out"/*_"$version"_"$arch".deb
