/*
 * Gives each test that uses the fixture its own directory under the system temp folder, makes it
 * the root of the device file system before the test body runs, and deletes it afterwards.
 */
#pragma once
// A fresh, empty device folder for each test.

#include "platform/system/DeviceFileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace nv::test {

class DeviceRootTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_root = std::filesystem::temp_directory_path()
            / ("nv-device-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        // A run that ended before TearDown may have left a folder of the same name, and its files
        // would leak into this test.
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root);
        devicefs::setRoot(m_root);
    }
    void TearDown() override { std::filesystem::remove_all(m_root); }

    const std::filesystem::path& root() const { return m_root; }

private:
    std::filesystem::path m_root;
};

} // namespace nv::test
