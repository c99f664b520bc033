#pragma once
// How an application process of the device uses the C allocator. By default it hands
// a freed large block back to the kernel at once and takes fresh pages for the next,
// so a process that reads a large file again and again (a template library holds a
// picture of a megabyte or more per board) faults on every page of every copy, which
// costs more than the copying itself. With this policy blocks of up to 32 MB come from
// the heap and up to 128 MB of freed heap is kept for reuse, as a phone's allocator
// keeps its regions; a process still starts as light as before.
//
// A process's first read of such a file still takes every page fresh. Started by the
// device, a process's heap is also given huge pages (2 MB at a fault instead of 4 kB),
// which the allocator can only be told before the process starts: through the
// environment it is started with.

#include <string>

namespace nv::memory {

// Set once at the start of a process, before it allocates much.
void keepFreedMemoryForReuse();

// The variable of the allocator's start-up settings, and its value for a device
// process: the policy above with huge pages for the heap, after `inherited` (the
// starter's own settings, or null) so that settings a person gave the device win.
inline constexpr char kAllocatorSettingsVariable[] = "GLIBC_TUNABLES";
std::string deviceAllocatorSettings(const char* inherited);

} // namespace nv::memory
