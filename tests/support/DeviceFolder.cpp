/*
 * Creates a uniquely named temporary folder, makes it the process's device root and deletes it on
 * destruction. The root is shared by the whole process, so systemLogText() reads the log of
 * whichever folder was selected last.
 */
#include "tests/support/DeviceFolder.h"

#include "platform/system/DeviceFileSystem.h"
#include "platform/system/SystemLog.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace nv::test {

DeviceFolder::DeviceFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "nivora-device-XXXXXX").string();
    // mkdtemp replaces the X's in the string's own buffer, so pattern holds the real folder name
    // afterwards.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary device folder from " + pattern);
    m_root = pattern;
    select();
}

DeviceFolder::~DeviceFolder()
{
    // With an error code remove_all reports failure instead of throwing, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
}

void DeviceFolder::select() const
{
    devicefs::setRoot(m_root);
}

std::string systemLogText()
{
    std::ifstream in(devicefs::resolve(syslog::kLogPath));
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace nv::test
