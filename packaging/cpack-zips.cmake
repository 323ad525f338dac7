# SPDX-License-Identifier: MIT
# Read by cpack, for the web and the Windows build: the programs' zip, or with
# -D PCDIALOGE_KIT=ON the development zip (the web kit, the library for
# mingw-w64), each of one component and unpacking into a folder named like it.
if(PCDIALOGE_KIT)
  set(CPACK_PACKAGE_FILE_NAME ${CPACK_KIT_FILE_NAME})
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_ZIPS_BUILD_DIR};pcdialoge;development;/")
else()
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_ZIPS_BUILD_DIR};pcdialoge;programs;/")
endif()
