#include "platform/system/MemoryPolicy.h"

#include <malloc.h>

namespace nv::memory {

void keepFreedMemoryForReuse()
{
    constexpr int kLargestHeapBlock = 32 << 20; // the allocator's own upper bound
    constexpr int kFreedHeapKept = 128 << 20;
    ::mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    ::mallopt(M_TRIM_THRESHOLD, kFreedHeapKept);
}

} // namespace nv::memory
