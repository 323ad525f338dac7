# SPDX-License-Identifier: MIT
# Cross-building for 32-bit ARM Linux with hardware floating point (Debian's
# armhf, Raspberry Pi OS of 32 bits) with Debian's g++-arm-linux-gnueabihf;
# the tests run the programs under qemu-user (cmake/qemu-run.in).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
