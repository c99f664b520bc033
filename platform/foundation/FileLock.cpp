#include "platform/foundation/FileLock.h"

#include "platform/system/DeviceFileSystem.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/SystemError.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

namespace nv {
std::filesystem::path FileLock::lockFileFor(const std::filesystem::path& dataFile)
{
    return files::hiddenSibling(dataFile, ".lock");
}

Result<FileLock> FileLock::acquire(std::string_view devicePath)
{
    return acquireMachinePath(NV_TRY(devicefs::resolveForWriting(devicePath)));
}

Result<FileLock> FileLock::acquireMachinePath(const std::filesystem::path& dataFile)
{
    const auto lockFile = lockFileFor(dataFile);
    std::error_code folderError;
    std::filesystem::create_directories(lockFile.parent_path(), folderError);
    if (folderError)
        return systemError(folderError, lockFile.parent_path().string() + ": cannot create the folder");
    // Each acquisition opens the lock file anew: flock() locks belong to the open file,
    // so two acquisitions in one process also exclude each other.
    UniqueFd fd(::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    if (!fd)
        return systemError(errno, lockFile.string() + ": cannot open the lock file");
    while (::flock(fd.get(), LOCK_EX) != 0) {
        if (errno != EINTR)
            return systemError(errno, lockFile.string() + ": cannot lock");
    }
    return FileLock(std::move(fd));
}

} // namespace nv
