# SPDX-License-Identifier: MIT
# Packages: cpack makes them of what `cmake --install` puts in place, a package
# for each component where the platform has two (.deb, Windows .zip).
set(CPACK_PACKAGE_NAME pcdialoge)
set(CPACK_PACKAGE_VENDOR "pcdialoge")
set(CPACK_PACKAGE_CONTACT "pcdialoge maintainers <maintainers@pcdialoge.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "Three walks over a grid steered with single keys (compass, dragons,
treasure), three threshold reports and a record-speed table that read one
number (limit, limitecho, limitboth, platters), a repeated division with
remainder (quotient) and a counting pass that waits for one key (shades).
Each is one short dialogue in German that behaves at a terminal and
through a pipe as it did on an old PC text console: the same texts, the
same keys, the same screen.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES TRUE)
if(EMSCRIPTEN)
  # Two zips, one by one: the site, and the kit for one's own pages.
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME pcdialoge-${PROJECT_VERSION}-web)
  set(CPACK_WEB_BUILD_DIR ${PROJECT_BINARY_DIR})
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/web/cpack-zips.cmake)
elseif(WIN32)
  # Two .zip files: the programs, and the library for mingw-w64.
  set(CPACK_GENERATOR ZIP)
  set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(CPACK_COMPONENTS_ALL programs development)
  set(CPACK_PACKAGE_FILE_NAME pcdialoge-${PROJECT_VERSION}-windows-x64) # the folder both unpack into
  set(CPACK_ARCHIVE_PROGRAMS_FILE_NAME pcdialoge-${PROJECT_VERSION}-windows-x64)
  set(CPACK_ARCHIVE_DEVELOPMENT_FILE_NAME pcdialoge-dev-${PROJECT_VERSION}-windows-x64-mingw)
else()
  # Two .deb files, pcdialoge and pcdialoge-dev, installed under /usr; the
  # .tar.gz holds both in a prefix of its own (the .deb's is set by
  # cpack-options.cmake).
  set(CPACK_GENERATOR DEB TGZ)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL programs development)
  # Each .deb's description begins with a summary line of its own.
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/cpack-options.cmake)
  set(CPACK_DEBIAN_PROGRAMS_DESCRIPTION "${PROJECT_DESCRIPTION}\n${CPACK_PACKAGE_DESCRIPTION}")
  set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "Console library of the nine programs, for one's own programs
The console layer of pcdialoge as a static library with its header: cout,
cin, getche and exit with the rules of an old PC text console, on today's
terminals, through pipes and files. Found by CMake (find_package(pcdialoge),
target pcdialoge::console) and by pkg-config (pcdialoge); see pcdialoge(3).")
  set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME pcdialoge)
  set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION education)
  set(CPACK_DEBIAN_PROGRAMS_PACKAGE_DEPENDS "libc6 (>= 2.34)")
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME pcdialoge-dev)
  # The library lies under the multiarch folder, so packages of the library
  # for several architectures install side by side. This cpack writes no
  # Multi-Arch field of its own: the line is carried by the one before it.
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION "libdevel\nMulti-Arch: same")
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
