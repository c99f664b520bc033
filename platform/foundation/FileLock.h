#pragma once
// An advisory lock that serialises read-change-write cycles on one data file across
// processes. The lock is taken on a separate lock file beside the data file
// (".<name>.lock"), never on the data file itself: the data file is replaced by a
// rename on every write, so a lock on it would guard an inode that is already gone.
// Readers never take the lock; atomic replacement is what keeps them seeing whole
// files. The lock goes when the FileLock is destroyed or the process ends.

#include "platform/foundation/Result.h"
#include "platform/foundation/UniqueFd.h"

#include <filesystem>
#include <string_view>

namespace nv {

class FileLock {
public:
    // Waits for the exclusive lock that guards the data file at this device path.
    // Creates the folder and the lock file when they are missing.
    static Result<FileLock> acquire(std::string_view devicePath);
    static Result<FileLock> acquireMachinePath(const std::filesystem::path& dataFile);

    FileLock(FileLock&&) noexcept = default;
    FileLock& operator=(FileLock&&) noexcept = default;

    // The lock file that guards a data file.
    static std::filesystem::path lockFileFor(const std::filesystem::path& dataFile);

private:
    explicit FileLock(UniqueFd fd) : m_fd(std::move(fd)) {}
    UniqueFd m_fd; // closing it releases the lock
};

} // namespace nv
