#include "platform/system/DeviceFileSystem.h"

#include <atomic>
#include <mutex>

namespace nv::devicefs {
namespace {

std::mutex g_mutex;
std::filesystem::path g_root;
std::atomic<std::uint64_t> g_generation{1};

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

} // namespace nv::devicefs
