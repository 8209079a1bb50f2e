#pragma once

// Linking bench/CountingAllocator.cpp into a program replaces its operator new and delete by
// counting ones (on malloc/aligned_alloc and free); allocationCount() is the number of
// allocations made so far. Programs compare two readings around the frames that must not allocate.

#include <cstdint>

namespace vorlen::bench {

std::uint64_t allocationCount();

} // namespace vorlen::bench
