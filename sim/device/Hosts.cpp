/*
 * Looks up host applications by exact identifier or executable name in the fixed table, and works
 * out banner names from that table plus a small one of its own.
 */
#include "sim/device/Hosts.h"

namespace nv::sim {

std::optional<HostApplication> hostWithBundle(std::string_view bundleIdentifier)
{
    for (const auto& host : kHostApplications) {
        if (host.bundleIdentifier == bundleIdentifier)
            return host;
    }
    return std::nullopt;
}

std::optional<HostApplication> hostWithExecutable(std::string_view executable)
{
    for (const auto& host : kHostApplications) {
        if (host.executable == executable)
            return host;
    }
    return std::nullopt;
}

std::optional<std::string_view> bannerDisplayName(std::string_view bundleIdentifier)
{
    static constexpr HostApplication kBannerOnly[] = {
        {"", "com.apple.shortcuts", "快捷指令"},
        {"", "com.apple.MobileSMS", "信息"},
    };
    for (const auto& application : kBannerOnly) {
        if (application.bundleIdentifier == bundleIdentifier)
            return application.displayName;
    }
    // The shell is found here but has an empty display name, so "com.apple.springboard" gives
    // nothing, just like an unknown identifier.
    if (auto host = hostWithBundle(bundleIdentifier); host && !host->displayName.empty())
        return host->displayName;
    return std::nullopt;
}

} // namespace nv::sim
