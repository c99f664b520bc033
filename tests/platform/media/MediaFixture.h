#pragma once
// A fresh device folder and a virtual clock for each test, and the committed clips
// copied into the device where a test wants them.

#include "platform/foundation/DeviceFileSystem.h"
#include "tests/platform/media/TestClips.h"
#include "tests/support/VirtualTime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace nv::test {

class MediaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_root = std::filesystem::temp_directory_path()
            / ("nv-media-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root);
        devicefs::setRoot(m_root);
    }
    void TearDown() override
    {
        time.drainBackgroundQueues();
        std::filesystem::remove_all(m_root);
    }

    // Copies a committed clip to a device path and returns that path.
    std::string installClip(const char* clip, const std::string& devicePath)
    {
        const auto target = devicefs::resolve(devicePath);
        std::filesystem::create_directories(target.parent_path());
        std::filesystem::copy_file(clipPath(clip), target, std::filesystem::copy_options::overwrite_existing);
        return devicePath;
    }

    void writeDeviceFile(const std::string& devicePath, const std::string& bytes)
    {
        const auto target = devicefs::resolve(devicePath);
        std::filesystem::create_directories(target.parent_path());
        std::ofstream(target, std::ios::binary) << bytes;
    }

    std::string systemLog() const
    {
        std::ifstream in(devicefs::resolve("/var/log/system.log"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    VirtualTime time;

private:
    std::filesystem::path m_root;
};

} // namespace nv::test
