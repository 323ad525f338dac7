# SPDX-License-Identifier: MIT
# Cross-building for 64-bit ARM Linux (a Raspberry Pi 3, 4 or 5 with a 64-bit
# Debian) with Debian's g++-aarch64-linux-gnu; the tests run the programs
# under qemu-user (cmake/qemu-run.in).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
