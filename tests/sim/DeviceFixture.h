#pragma once
// A device booted through nivoractl in a fresh folder, for end-to-end tests. It is
// stopped at the end through its supervisor's pid, and every process it recorded is
// then killed by pid, so a failing test leaves nothing running and never touches
// another device's processes.

#include "platform/system/DeviceFileSystem.h"
#include "tests/support/RunProcess.h"

#include <sys/types.h>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace nv::test {

class TestDevice {
public:
    TestDevice();
    ~TestDevice();
    TestDevice(const TestDevice&) = delete;
    TestDevice& operator=(const TestDevice&) = delete;

    const std::filesystem::path& root() const { return m_root; }

    // nivoractl --root ROOT ARGUMENTS...
    ProcessResult nivoractl(std::vector<std::string> arguments) const;
    // nivoractl --root ROOT device ARGUMENTS..., and whether it succeeded (with its
    // error output when not): ASSERT_TRUE(device.run({"unlock"})).
    ::testing::AssertionResult run(std::vector<std::string> arguments) const;
    // What the screen shows: its texts, top to bottom, one a line; the colour of one
    // of its points (a screenshot at scale 1).
    std::string texts() const;
    std::array<int, 3> pixel(int x, int y) const;
    // The device events a process logged after `from` characters of the system log,
    // one "name arguments" a line.
    std::string eventsOf(const std::string& process, size_t from) const;
    // Makes this device the process's device root (for reading its records).
    void select() const { devicefs::setRoot(m_root); }

    // Installs a library as an extension with a filter for these executables.
    void installExtension(const std::string& name, const std::filesystem::path& library,
                          const std::vector<std::string>& executables) const;

    std::string systemLog() const;
    // The pid recorded for a process of this device, if any.
    std::optional<pid_t> recordedPid(const std::string& name) const;
    // Every pid the device recorded: supervisor, bus, processes.
    std::vector<pid_t> recordedPids() const;

private:
    std::filesystem::path m_root;
};

// Whether the process runs (a zombie has ended: only its parent's bookkeeping is left).
bool processRuns(pid_t pid);

} // namespace nv::test
