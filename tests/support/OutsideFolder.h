#pragma once
// A folder of the machine beside a device folder, holding one file that reads
// "untouched", for the tests of writes that must never leave the device folder
// through a symbolic link. Removed with it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace nv::test {

class OutsideFolder {
public:
    OutsideFolder(const std::filesystem::path& deviceRoot, const std::string& fileName);
    ~OutsideFolder();
    OutsideFolder(const OutsideFolder&) = delete;
    OutsideFolder& operator=(const OutsideFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // The one file it holds.
    std::filesystem::path file() const { return m_path / m_fileName; }
    // Whether the folder holds that file alone, still as it was.
    ::testing::AssertionResult untouched() const;

private:
    std::filesystem::path m_path;
    std::string m_fileName;
};

} // namespace nv::test
