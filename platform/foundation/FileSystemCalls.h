#pragma once
// The system calls the atomic file writer makes, reached through a table so that
// tests can make one of them fail as a failing disk would (no space left, an I/O
// error, a rename that does not happen) and check what the writer leaves behind.
// Nothing outside tests changes the table; it starts out as the system's own calls.

#include <sys/types.h>

#include <cstddef>

namespace nv::files {

struct FileSystemCalls {
    ssize_t (*write)(int fd, const void* data, size_t size);
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
};

// The table in use.
FileSystemCalls& fileSystemCalls();

} // namespace nv::files
