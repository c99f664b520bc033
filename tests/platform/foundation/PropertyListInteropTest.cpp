// Our property-list files against Python's plistlib, the reference reader and writer
// at hand: plistlib reads what we write, and we read what it writes in both forms,
// with the same values, types and order. python3 is required: without it the test
// fails, it is never skipped.

#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyListFile.h"
#include "tests/platform/device/DeviceRoot.h"
#include "tests/platform/foundation/RunProcess.h"

#include "tests/platform/foundation/SamplePropertyList.h"

#include <gtest/gtest.h>

namespace {

using namespace nv::plist;


class PropertyListInterop : public nv::test::DeviceRootTest {
protected:
    nv::test::ProcessResult python(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), {"python3", NIVORA_FOUNDATION_TEST_DIR "/plist_interop.py"});
        auto result = nv::test::runProcess(arguments);
        if (result.exitCode == 127)
            ADD_FAILURE() << "python3 is required for this test and could not be run (scripts/setup-debian.sh "
                             "installs it): "
                          << result.errors;
        return result;
    }
    std::string machinePath(std::string_view devicePath) { return nv::devicefs::resolve(devicePath).string(); }
};

TEST_F(PropertyListInterop, PlistlibReadsOurFilesAndRewritesThemByteForByte)
{
    const std::string path = "/var/mobile/Library/Preferences/interop";
    ASSERT_TRUE(writeFile(path, samplePropertyList()));
    auto check = python({"check", machinePath(path)});
    EXPECT_EQ(check.exitCode, 0) << check.errors;

    auto redump = python({"redump", machinePath(path), machinePath("/redumped")});
    ASSERT_EQ(redump.exitCode, 0) << redump.errors;
    EXPECT_EQ(nv::files::read("/redumped").value(), nv::files::read(path).value())
        << "plistlib writes the same XML bytes for the same values";
}

TEST_F(PropertyListInterop, WeReadWhatPlistlibWritesInBothForms)
{
    for (const char* form : {"xml", "binary"}) {
        const std::string path = std::string("/from-plistlib.") + form;
        auto write = python({"write", form, machinePath(path)});
        ASSERT_EQ(write.exitCode, 0) << write.errors;
        auto read = readFile(path);
        ASSERT_TRUE(read) << form << ": " << read.error().message;
        EXPECT_EQ(*read, samplePropertyList()) << form;
    }
}

} // namespace
