/*
 * Plants a folder with one known file next to the device folder, then compares both the listing
 * and the text with what was planted.
 */
#include "tests/support/OutsideFolder.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace nv::test {
namespace {

constexpr const char* kContent = "untouched";

} // namespace

// A root of /tmp/dev gives /tmp/dev-outside, a sibling rather than a child of the root.
OutsideFolder::OutsideFolder(const std::filesystem::path& deviceRoot, const std::string& fileName)
    : m_path(deviceRoot.parent_path() / (deviceRoot.filename().string() + "-outside"))
    , m_fileName(fileName)
{
    std::filesystem::create_directories(m_path);
    std::ofstream(file()) << kContent;
}

OutsideFolder::~OutsideFolder()
{
    // With an error code, a failed removal does not throw a filesystem_error out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

::testing::AssertionResult OutsideFolder::untouched() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_path))
        names.push_back(entry.path().filename().string());
    // An extra, missing or renamed entry fails here; listing order cannot matter, since only a
    // one-name list passes.
    if (names != std::vector<std::string>{m_fileName}) {
        auto failure = ::testing::AssertionFailure() << m_path << " holds";
        for (const auto& name : names)
            failure << " " << name;
        return failure;
    }
    std::ifstream in(file());
    const std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (content != kContent)
        return ::testing::AssertionFailure() << file() << " now reads \"" << content << "\"";
    return ::testing::AssertionSuccess();
}

} // namespace nv::test
