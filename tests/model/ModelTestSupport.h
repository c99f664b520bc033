/*
 * Base fixture for the model tests, whose helpers take device paths and turn them into real ones
 * under the test's root.
 */
#pragma once
// A fresh device folder per test, the model set to the shell's variant, and small
// helpers to put files into the device.

#include "platform/system/DeviceFileSystem.h"
#include "model/NivoraDeliverable.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyListFile.h"
#include "tests/support/DeviceFolder.h"

#include <fstream>

namespace nivora::test {

class ModelTest : public nv::test::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        // The model aborts if used before a deliverable is named. Setting it for each test also
        // undoes another choice made by an earlier test in the same process.
        NivoraSetDeliverable(NivoraDeliverable::shell);
    }

    void writeRaw(std::string_view devicePath, std::string_view content)
    {
        const auto path = nv::devicefs::resolve(devicePath);
        // An ofstream does not create missing folders, so the parents must exist before it opens
        // the file.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    void writePlist(std::string_view devicePath, const nv::plist::Value& value)
    {
        ASSERT_TRUE(nv::plist::writeFile(devicePath, value));
    }
    // Gives nullopt whenever the read fails, whatever the cause.
    std::optional<nv::plist::Value> readPlist(std::string_view devicePath)
    {
        auto value = nv::plist::readFile(devicePath);
        if (!value)
            return std::nullopt;
        return std::move(value).value();
    }
    bool exists(std::string_view devicePath) { return std::filesystem::exists(nv::devicefs::resolve(devicePath)); }
};

} // namespace nivora::test
