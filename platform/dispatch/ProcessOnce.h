#pragma once
// Once per process, by name. Extensions that share a process each carry their own
// copy of the system's code, so a function-local static runs once per copy; the
// platform library is one per process, so a claim made here is seen by every copy.

#include <string_view>

namespace nv {

// True for the first caller in this process with that key; false for every later one.
bool claimOncePerProcess(std::string_view key);

} // namespace nv
