/*
 * Sets the allocator's limits in two ways, by mallopt calls in the running process or as a
 * settings string for one about to start, both from the same two constants.
 */
#include "platform/system/MemoryPolicy.h"

#include <malloc.h>

namespace nv::memory {
namespace {

constexpr int kLargestHeapBlock = 32 << 20; // the allocator's own upper bound
constexpr int kFreedHeapKept = 128 << 20;

} // namespace

void keepFreedMemoryForReuse()
{
    ::mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    ::mallopt(M_TRIM_THRESHOLD, kFreedHeapKept);
}

std::string deviceAllocatorSettings(const char* inherited)
{
    std::string settings = "glibc.malloc.hugetlb=1:glibc.malloc.mmap_threshold=" + std::to_string(kLargestHeapBlock)
        + ":glibc.malloc.trim_threshold=" + std::to_string(kFreedHeapKept);
    // A null or empty value adds nothing, not even the separator.
    if (inherited && *inherited)
        settings.append(":").append(inherited);
    return settings;
}

} // namespace nv::memory
