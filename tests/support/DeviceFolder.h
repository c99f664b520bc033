#pragma once
// A fresh, empty device folder of the test's own under the system's temporary
// folder, made the process's device root while it lives and removed with it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace nv::test {

class DeviceFolder {
public:
    DeviceFolder();
    ~DeviceFolder();
    DeviceFolder(const DeviceFolder&) = delete;
    DeviceFolder& operator=(const DeviceFolder&) = delete;

    const std::filesystem::path& root() const { return m_root; }
    // Makes this folder the device root again (after another folder was selected).
    void select() const;

private:
    std::filesystem::path m_root;
};

// The text of the system log of the current device root ("" before the first line).
std::string systemLogText();

// A test fixture with a fresh device folder for each test.
class DeviceRootTest : public ::testing::Test {
protected:
    const std::filesystem::path& root() const { return m_folder.root(); }

private:
    DeviceFolder m_folder;
};

} // namespace nv::test
