/*
 * Keeps the home path in one global string behind a mutex; readers get a copy, so a later change
 * cannot touch what they hold.
 */
#include "platform/foundation/HomeDirectory.h"

#include <mutex>

namespace {

std::mutex g_mutex;
std::string g_home = "/var/mobile";

} // namespace

std::string NSHomeDirectory()
{
    std::lock_guard lock(g_mutex);
    return g_home;
}

namespace nv {

void setHomeDirectory(std::string_view devicePath)
{
    std::lock_guard lock(g_mutex);
    g_home = std::string(devicePath);
}

} // namespace nv
