# SPDX-License-Identifier: MIT
# Installed for one's own programs (the component "development"): the library
# (console/), its headers, a CMake package (pcdialoge::console, found by
# find_package) and a pkg-config file. Every path in them is taken from where
# they lie, so a prefix works wherever it is copied; the build tree is a
# package too (-Dpcdialoge_DIR=<build folder>). The browser's kit has its own
# (web/).
include(CMakePackageConfigHelpers)
set(PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/pcdialoge)
install(TARGETS pcdialoge_console EXPORT pcdialoge
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
        FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/pcdialoge COMPONENT development)
# Installed stripped (cmake --install --strip, and so in every package), a
# static library keeps its symbols and sheds its debugging information only.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug --enable-deterministic-archives
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:pcdialoge_console>\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()" COMPONENT development)
install(EXPORT pcdialoge NAMESPACE pcdialoge:: FILE pcdialogeTargets.cmake DESTINATION ${PACKAGE_DIR}
        COMPONENT development)
export(EXPORT pcdialoge NAMESPACE pcdialoge:: FILE ${PROJECT_BINARY_DIR}/pcdialogeTargets.cmake)
# The package refuses a configure for another platform than the library's.
get_target_property(CONSOLE_PLATFORM pcdialoge_console PCDIALOGE_PLATFORM)
set(CONFIG_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/pcdialogeConfig.cmake.in)
configure_package_config_file(${CONFIG_TEMPLATE} ${CMAKE_CURRENT_BINARY_DIR}/pcdialogeConfig.cmake
                              INSTALL_DESTINATION ${PACKAGE_DIR})
configure_package_config_file(${CONFIG_TEMPLATE} ${PROJECT_BINARY_DIR}/pcdialogeConfig.cmake
                              INSTALL_DESTINATION ${PROJECT_BINARY_DIR} INSTALL_PREFIX ${PROJECT_BINARY_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/pcdialogeConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/pcdialogeConfig.cmake ${PROJECT_BINARY_DIR}/pcdialogeConfigVersion.cmake
        DESTINATION ${PACKAGE_DIR} COMPONENT development)
# A .deb (installed under /usr, as the system's own) names its prefix in
# the pkg-config file, as Debian's tools expect; every other install has it
# relative to where the file lies.
file(RELATIVE_PATH PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" PC_TO_PREFIX ${PC_TO_PREFIX})
set(PC_PREFIX "\${pcfiledir}/${PC_TO_PREFIX}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/pcdialoge.pc.in ${CMAKE_CURRENT_BINARY_DIR}/relocatable/pcdialoge.pc @ONLY)
set(PC_PREFIX /usr)
configure_file(${CMAKE_CURRENT_LIST_DIR}/pcdialoge.pc.in ${CMAKE_CURRENT_BINARY_DIR}/usr/pcdialoge.pc @ONLY)
install(CODE "
  set(pc_folder relocatable)
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    set(pc_folder usr)
  endif()
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig\" TYPE FILE
       FILES \"${CMAKE_CURRENT_BINARY_DIR}/\${pc_folder}/pcdialoge.pc\")" COMPONENT development)
