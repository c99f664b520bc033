#pragma once
// Runs a program (no shell) and collects its exit code, standard output and standard
// error, for tests that drive tools and helper scripts.

#include <string>
#include <vector>

namespace nv::test {

struct ProcessResult {
    int exitCode = -1;     // 127 when the program could not be started
    std::string output;    // standard output
    std::string errors;    // standard error
};

ProcessResult runProcess(const std::vector<std::string>& argv);

} // namespace nv::test
