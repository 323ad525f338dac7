// The layer's state at a terminal, some 14 KB, starts as zeroed memory: it
// takes no bytes in each program's file and no work at its start.
#include "console/posix/state.h"

#include <gtest/gtest.h>

#include <cstdint>

// The linker's bounds of the zeroed data (.bss), from its start to the end.
extern "C" char __bss_start[], _end[];

namespace {

TEST(State, StartsAsZeroedMemory)
{
    const auto address = [](const void* p) { return reinterpret_cast<std::uintptr_t>(p); };
    EXPECT_GE(address(&pcdialoge::state), address(__bss_start));
    EXPECT_LE(address(&pcdialoge::state) + sizeof pcdialoge::state, address(_end));
}

} // namespace
