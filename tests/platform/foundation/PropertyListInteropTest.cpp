// Our property-list files against Python's plistlib, the reference reader and writer
// at hand: plistlib reads what we write, and we read what it writes in both forms,
// with the same values, types and order. python3 is required: without it the test
// fails, it is never skipped.

#include "platform/system/DeviceFileSystem.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyListFile.h"
#include "platform/foundation/PropertyListSerialization.h"
#include "tests/support/DeviceFolder.h"
#include "tests/support/RunProcess.h"

#include "tests/platform/foundation/SamplePropertyList.h"

#include <gtest/gtest.h>

#include <random>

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
    static nv::Bytes asBytes(std::string_view text) { return nv::Bytes(text.begin(), text.end()); }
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

// Text that XML cannot hold as it is, in keys and values: what XML can escape comes
// back unchanged, what XML 1.0 cannot carry at all comes back as U+FFFD, and the rest
// of the file is kept. plistlib's reading is taken back through its binary form,
// which holds any text.
TEST_F(PropertyListInterop, PlistlibReadsAwkwardTextAsWeDo)
{
    struct Case { const char* what; std::string written; std::string read; };
    const Case cases[] = {
        {"carriage returns", "a\r\nb\rc", "a\r\nb\rc"},
        {"tab and line feed", "\ta\nb\t", "\ta\nb\t"},
        {"end of a CDATA section", "]]>", "]]>"},
        {"delete and a C1 control", "\x7f\u0085", "\x7f\u0085"},
        {"outside the BMP", "\U0001F600", "\U0001F600"},
        {"control characters", "a\x01" "b\x1b", "a\uFFFDb\uFFFD"},
        {"NUL", std::string("a\0b", 3), "a\uFFFDb"},
        {"noncharacters", "\uFFFE\uFFFF", "\uFFFD\uFFFD"},
        {"bytes that are not UTF-8", "ok \xff\xed\xa0\x80", "ok \uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    auto key = [](const Case& c, const std::string& text) { return std::string(c.what) + ": " + text; };
    Dictionary written;
    for (const auto& c : cases)
        written.set(key(c, c.written), c.written);
    const std::string path = "/var/mobile/Library/Preferences/awkward";
    ASSERT_TRUE(writeFile(path, written));

    auto redump = python({"redump", machinePath(path), machinePath("/awkward.binary"), "binary"});
    ASSERT_EQ(redump.exitCode, 0) << redump.errors;
    auto theirs = readFile("/awkward.binary");
    auto ours = readFile(path);
    ASSERT_TRUE(theirs) << theirs.error().message;
    ASSERT_TRUE(ours) << ours.error().message;
    const std::pair<const char*, const Dictionary*> readers[] = {
        {"plistlib", theirs->dictionary()}, {"our reader", ours->dictionary()}};
    for (const auto& [reader, read] : readers) {
        ASSERT_NE(read, nullptr) << reader;
        EXPECT_EQ(read->size(), std::size(cases)) << reader;
        for (const auto& c : cases) {
            const Value* value = read->find(key(c, c.read));
            ASSERT_NE(value, nullptr) << reader << ": " << c.what;
            EXPECT_EQ(*value, Value(c.read)) << reader << ": " << c.what;
        }
    }
}

// Values far larger than the pieces the writer hands to the file: long texts with
// characters to escape at their ends, around the sizes where the writer changes its
// way of writing, and in between; a picture's Base64 as the panel stores it (a line
// break after every 64 characters); large data. plistlib reads back exactly what was
// written, taken back through its binary form, which holds any text, and, where no
// carriage return is involved (plistlib writes those as they are), writes the same
// XML bytes as we do.
TEST_F(PropertyListInterop, PlistlibReadsLargeValuesAsWritten)
{
    std::mt19937 random(11);
    nv::Bytes picture(1'000'000);
    for (auto& byte : picture)
        byte = static_cast<std::uint8_t>(random());
    std::string longText = nv::base64::encode(picture, nv::base64::LineBreaks::None);
    for (const size_t at : {size_t(0), size_t(16 * 1024 - 1), size_t(16 * 1024), size_t(256 * 1024 + 1), size_t(700'001)})
        longText[at] = "&<>"[at % 3];
    longText.back() = '<';
    const Dictionary board{{"name", "board"},
                           {"items", Array{Dictionary{{"imageBase64Str", longText}, {"w", "390"}}, Dictionary{}}}};
    const Value withoutCarriageReturns = Array{board, board, Data{picture}};
    const Value withCarriageReturns = Array{
        board, nv::base64::encode(picture, nv::base64::LineBreaks::Every64Characters), std::string(300'000, '\r')};

    const std::string plainPath = "/var/mobile/Library/Preferences/large";
    ASSERT_TRUE(writeFile(plainPath, withoutCarriageReturns));
    EXPECT_TRUE(nv::files::read(plainPath).value() == asBytes(toXml(withoutCarriageReturns)))
        << "the file holds the same bytes as the whole text";
    auto redump = python({"redump", machinePath(plainPath), machinePath("/large.redumped")});
    ASSERT_EQ(redump.exitCode, 0) << redump.errors;
    EXPECT_TRUE(nv::files::read("/large.redumped").value() == nv::files::read(plainPath).value())
        << "plistlib writes the same XML bytes for the same values";

    for (const Value* written : {&withoutCarriageReturns, &withCarriageReturns}) {
        const std::string path = "/var/mobile/Library/Preferences/large-values";
        ASSERT_TRUE(writeFile(path, *written));
        auto binary = python({"redump", machinePath(path), machinePath("/large.binary"), "binary"});
        ASSERT_EQ(binary.exitCode, 0) << binary.errors;
        auto theirs = readFile("/large.binary");
        ASSERT_TRUE(theirs) << theirs.error().message;
        EXPECT_TRUE(*theirs == *written) << "plistlib reads back what was written";
        auto ours = readFile(path);
        ASSERT_TRUE(ours) << ours.error().message;
        EXPECT_TRUE(*ours == *written) << "we read back what was written";
    }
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
