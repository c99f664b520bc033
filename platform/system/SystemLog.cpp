#include "platform/system/SystemLog.h"

#include "platform/system/DeviceFileSystem.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <mutex>

namespace nv::syslog {
namespace {

std::mutex g_mutex;
std::string g_processName = "process";
bool g_echo = false;

} // namespace

void setProcessName(std::string name)
{
    std::lock_guard lock(g_mutex);
    g_processName = std::move(name);
}

void setEchoToStderr(bool echo)
{
    std::lock_guard lock(g_mutex);
    g_echo = echo;
}

void write(std::string_view line)
{
    std::lock_guard lock(g_mutex);
    std::string record = g_processName + "[" + std::to_string(::getpid()) + "]: ";
    record.append(line);
    record.push_back('\n');

    // A log folder or file that leads out of the device folder is not written.
    const auto path = devicefs::resolveForWriting(kLogPath);
    std::error_code ignored;
    if (path)
        std::filesystem::create_directories(path->parent_path(), ignored);
    // O_APPEND makes each line one atomic append, even with several processes logging.
    int fd = path ? ::open(path->c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    if (fd >= 0) {
        [[maybe_unused]] auto written = ::write(fd, record.data(), record.size());
        ::close(fd);
    }
    if (g_echo)
        std::fputs(record.c_str(), stderr);
}

} // namespace nv::syslog
