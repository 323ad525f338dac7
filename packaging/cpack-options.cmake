# SPDX-License-Identifier: MIT
# Read by cpack for each generator. A .deb's description is its summary line
# and then the text: each of the two packages brings both, so the project's
# one summary is not put before them. A .deb installs under /usr; the other
# packages hold a prefix of their own.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()
