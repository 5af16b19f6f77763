# What `cmake --install` puts where, the CMake package and the pkg-config
# file that consumers find the library by, and the zip of both Windows DLLs
# that CPack makes (scripts/package.sh).
#
# Each file belongs to one component, the parts that the Debian packages of
# scripts/debian-packages.sh are made of:
#   library        the shared library (and its SONAME link)
#   development    the headers, the .so link or import library, the .def
#                  file, the CMake package and rawbridge.pc
#   command        the rawbridge command and its man page
#   documentation  README.md, LICENSE and CHANGELOG.md
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Consumers of the installed library see the one public header and nothing
# of src/.
target_include_directories(rawbridge INTERFACE
  $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}/include>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
if(NOT WIN32)
  # librawbridge.so.0 -> librawbridge.so.0.2.0: the C API only grows within a
  # major version, so a host built against 0.1 loads any later 0.x.
  set_target_properties(rawbridge PROPERTIES
                        VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
endif()

if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
  # The linker's x86 import library names the undecorated exports of the
  # .def file, but a caller that includes rawbridge.h references the
  # __stdcall names (NikonToDCFile@8). dlltool makes one that maps each
  # decorated name to the DLL's undecorated export, in its place.
  if(NOT CMAKE_DLLTOOL)
    find_program(CMAKE_DLLTOOL NAMES ${RAWBRIDGE_MINGW_TRIPLET}-dlltool i686-w64-mingw32-dlltool
                 dlltool REQUIRED)
  endif()
  add_custom_command(TARGET rawbridge POST_BUILD
    COMMAND ${CMAKE_DLLTOOL} --input-def ${CMAKE_SOURCE_DIR}/src/library/rawbridge_x86.def
            --dllname rawbridge.dll --kill-at --output-lib $<TARGET_LINKER_FILE:rawbridge>
    COMMENT "Making the x86 import library for __stdcall callers"
    VERBATIM)
  set_property(TARGET rawbridge APPEND PROPERTY
               LINK_DEPENDS ${CMAKE_SOURCE_DIR}/src/library/rawbridge_x86.def)
endif()

target_include_directories(rawbridge INTERFACE $<BUILD_INTERFACE:${RAWBRIDGE_GENERATED_INCLUDE}>)

install(TARGETS rawbridge EXPORT RawbridgeTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT library
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library
          NAMELINK_COMPONENT development
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
install(TARGETS rawbridge_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT command)
install(FILES ${CMAKE_SOURCE_DIR}/include/rawbridge.h
              ${RAWBRIDGE_GENERATED_INCLUDE}/rawbridge_version.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)
if(WIN32)
  install(FILES ${CMAKE_SOURCE_DIR}/src/library/rawbridge.def DESTINATION ${CMAKE_INSTALL_LIBDIR}
          COMPONENT development)
elseif(EXISTS ${CMAKE_SOURCE_DIR}/doc/rawbridge.1)
  install(FILES ${CMAKE_SOURCE_DIR}/doc/rawbridge.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
          COMPONENT command)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE
              ${CMAKE_SOURCE_DIR}/CHANGELOG.md ${CMAKE_SOURCE_DIR}/doc/info-json.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT documentation)

# find_package(Rawbridge) gives Rawbridge::rawbridge; the files find each
# other relative to where they are, so the tree may be moved.
set(RAWBRIDGE_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Rawbridge)
install(EXPORT RawbridgeTargets NAMESPACE Rawbridge:: DESTINATION ${RAWBRIDGE_CMAKE_DIR}
        COMPONENT development)
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/RawbridgeConfig.cmake.in
  ${CMAKE_BINARY_DIR}/RawbridgeConfig.cmake INSTALL_DESTINATION ${RAWBRIDGE_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/RawbridgeConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/RawbridgeConfig.cmake
              ${CMAKE_BINARY_DIR}/RawbridgeConfigVersion.cmake
        DESTINATION ${RAWBRIDGE_CMAKE_DIR} COMPONENT development)

# rawbridge.pc names its prefix relative to its own folder, for the same reason.
file(RELATIVE_PATH RAWBRIDGE_PC_TO_PREFIX "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
string(REGEX REPLACE "/$" "" RAWBRIDGE_PC_TO_PREFIX "${RAWBRIDGE_PC_TO_PREFIX}")
configure_file(${CMAKE_SOURCE_DIR}/cmake/rawbridge.pc.in ${CMAKE_BINARY_DIR}/rawbridge.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/rawbridge.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
        COMPONENT development)

if(NOT WIN32)
  # The Debian packages are made from the components by
  # scripts/debian-packages.sh.
  return()
endif()

# scripts/package.sh puts both architectures in one zip.
set(CPACK_PACKAGE_NAME rawbridge)
set(CPACK_PACKAGE_VENDOR "Rawbridge")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Converts Nikon total-station raw files to DC, KEL and FieldLedger files, and DC files to Nikon point upload files")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME rawbridge-${PROJECT_VERSION}-windows)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
