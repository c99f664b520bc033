#pragma once
// The shell's classes launched once in the test process, on the virtual clock, in a
// fresh device folder, with a recording stand-in of an extension hooked into every
// method of the shell's contract before the launch (as extensions are).

#include "tests/hosts/recording/CallRecorder.h"
#include "tests/support/VirtualTime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace nv::test {

class ShellHost : public ::testing::Test {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    // Lets the shell's posted work and due timers run (the clock moves by `seconds`).
    static void settle(double seconds = 0.01);
    static CallRecorder& recorder();
    static VirtualTime& time();
    static const std::filesystem::path& root();
    // What the launch recorded, from the launch method on.
    static const std::vector<std::string>& launchCalls();
    // Whether the page control made at launch was in a superview when the main
    // queue next ran after its initializer returned.
    static bool pageControlAddedAtOnce();
};

} // namespace nv::test
