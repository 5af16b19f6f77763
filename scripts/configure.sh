# Sourced by the scripts that build: configure DIR [cmake options...]
# configures the project in DIR with Ninja, making the folder anew when
# another generator made it.
configure_source=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
configure() {
    local dir=$1
    shift
    if [ -f "$dir/CMakeCache.txt" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$dir/CMakeCache.txt"; then
        rm -rf "$dir"
    fi
    cmake -S "$configure_source" -B "$dir" -G Ninja "$@" >/dev/null
}
