#include "platform/system/DeviceFileSystem.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace nv::devicefs {
namespace {

std::mutex g_mutex;
std::filesystem::path g_root;
std::atomic<std::uint64_t> g_generation{1};

// As the kernel's limit on links followed in one path (ELOOP).
constexpr int kMostLinks = 40;

Result<std::filesystem::path> checkInside(const std::filesystem::path& path, int links)
{
    // Following every link that exists on the way; the missing rest is taken as written.
    std::error_code error;
    const std::filesystem::path real = std::filesystem::weakly_canonical(path, error);
    if (error)
        return Error(ErrorKind::IO, path.string() + ": cannot follow the path: " + error.message());
    const std::filesystem::path realRoot = std::filesystem::weakly_canonical(root(), error);
    if (error)
        return Error(ErrorKind::IO, root().string() + ": cannot follow the path: " + error.message());
    const auto [rootEnd, realAt] = std::mismatch(realRoot.begin(), realRoot.end(), real.begin(), real.end());
    if (rootEnd != realRoot.end())
        return Error(ErrorKind::Refused, path.string() + ": leads out of the device folder, to " + real.string());
    // A link whose target does not exist yet is taken as written above, but creating
    // the file follows it: its target must stay inside too. The kernel gives up on
    // that many links in a row, so this does as well.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(real, error))) {
        if (links == kMostLinks)
            return Error(ErrorKind::Refused, path.string() + ": too many symbolic links");
        const auto target = std::filesystem::read_symlink(real, error);
        if (error)
            return Error(ErrorKind::IO, path.string() + ": cannot read the link: " + error.message());
        NV_TRY(checkInside(real.parent_path() / target, links + 1));
    }
    return path;
}

} // namespace

void setRoot(const std::filesystem::path& root)
{
    std::lock_guard lock(g_mutex);
    g_root = std::filesystem::absolute(root).lexically_normal();
    ++g_generation;
}

std::uint64_t rootGeneration()
{
    return g_generation.load(std::memory_order_acquire);
}

const std::filesystem::path& root()
{
    std::lock_guard lock(g_mutex);
    if (g_root.empty())
        g_root = std::filesystem::current_path();
    return g_root;
}

std::filesystem::path resolve(std::string_view devicePath)
{
    // Normalise as an absolute device path first, so "/../x" stays "/x".
    std::filesystem::path inside = ("/" / std::filesystem::path(devicePath)).lexically_normal();
    return root() / inside.relative_path();
}

Result<std::filesystem::path> resolveForWriting(std::string_view devicePath)
{
    return checkForWriting(resolve(devicePath));
}

Result<std::filesystem::path> checkForWriting(const std::filesystem::path& path)
{
    return checkInside(path, 0);
}

} // namespace nv::devicefs
