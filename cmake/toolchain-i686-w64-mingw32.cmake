# Cross-compiling for Windows with Debian's mingw-w64 (i686).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(RAWBRIDGE_MINGW_TRIPLET i686-w64-mingw32)
# Doubles are computed in SSE2 registers as on x64 and Linux, never in the
# x87 unit's extended precision: every build writes the same digits.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
