#pragma once
// How an application process of the device uses the C allocator. By default it hands
// a freed large block back to the kernel at once and takes fresh pages for the next,
// so a process that reads a large file again and again (a template library holds a
// picture of a megabyte or more per board) faults on every page of every copy, which
// costs more than the copying itself. With this policy blocks of up to 32 MB come from
// the heap and up to 128 MB of freed heap is kept for reuse, as a phone's allocator
// keeps its regions; a process still starts as light as before.

namespace nv::memory {

// Set once at the start of a process, before it allocates much.
void keepFreedMemoryForReuse();

} // namespace nv::memory
