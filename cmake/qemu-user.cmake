# SPDX-License-Identifier: MIT
# A Linux cross build for another machine runs its programs under qemu-user,
# never by the host's binfmt handlers (which a clean machine lacks): every
# target program that a test starts goes through the build's qemu-run, which
# is the cross-compiling emulator as well. Sets QEMU_MACHINE, qemu's name of
# the machine; the tests look for qemu-${QEMU_MACHINE} as one of their tools.
set(machine_aarch64 aarch64 183) # qemu's name, the ELF header's e_machine
set(machine_armv7l arm 40)
if(NOT DEFINED machine_${CMAKE_SYSTEM_PROCESSOR})
  message(FATAL_ERROR "no qemu-user machine known for ${CMAKE_SYSTEM_PROCESSOR}")
endif()
list(GET machine_${CMAKE_SYSTEM_PROCESSOR} 0 QEMU_MACHINE)
list(GET machine_${CMAKE_SYSTEM_PROCESSOR} 1 QEMU_ELF_MACHINE)
string(MAKE_C_IDENTIFIER "TOOL_qemu-${QEMU_MACHINE}" QEMU) # as the tests' tools_ready() finds it
find_program(${QEMU} qemu-${QEMU_MACHINE})
set(QEMU ${${QEMU}})
set(QEMU_ROOT ${CMAKE_FIND_ROOT_PATH})
set(QEMU_RUN ${PROJECT_BINARY_DIR}/qemu-run)
configure_file(${CMAKE_CURRENT_LIST_DIR}/qemu-run.in ${QEMU_RUN}
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                                WORLD_EXECUTE @ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${QEMU_RUN})
