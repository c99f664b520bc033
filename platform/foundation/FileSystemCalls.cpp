/*
 * Holds one table for the whole process, filled with the system's calls on first use.
 */
#include "platform/foundation/FileSystemCalls.h"

#include <cstdio>
#include <unistd.h>

namespace nv::files {

FileSystemCalls& fileSystemCalls()
{
    static FileSystemCalls calls{::write, ::fsync, ::rename};
    return calls;
}

} // namespace nv::files
