# SPDX-License-Identifier: MIT
# Read by cpack: the site's zip, or with -D PCDIALOGE_KIT=ON the web
# development kit's, each of one component and unpacking into its own folder.
if(PCDIALOGE_KIT)
  set(CPACK_PACKAGE_FILE_NAME pcdialoge-dev-${CPACK_PACKAGE_VERSION}-web)
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_WEB_BUILD_DIR};pcdialoge;development;/")
else()
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_WEB_BUILD_DIR};pcdialoge;programs;/")
endif()
