#pragma once
// Runs a program (no shell) and collects its exit code, standard output and standard
// error, for tests that drive tools and helper scripts.

#include <optional>
#include <string>
#include <vector>

namespace nv::test {

struct ProcessResult {
    int exitCode = -1;     // 127 when the program could not be started
    std::string output;    // standard output
    std::string errors;    // standard error
};

struct ProcessLimits {
    // Largest file the program may write, in bytes (RLIMIT_FSIZE); a write beyond it
    // fails with EFBIG rather than killing the program, as on a full disk.
    std::optional<unsigned long> fileSize;
};

ProcessResult runProcess(const std::vector<std::string>& argv, const ProcessLimits& limits = {});

} // namespace nv::test
