#pragma once
// The device's host applications: process names, bundle identifiers and the names a
// person sees.

#include <optional>
#include <span>
#include <string_view>

namespace nv::sim {

struct HostApplication {
    std::string_view executable;       // process name, also the program's file name
    std::string_view bundleIdentifier;
    std::string_view displayName;      // empty for the shell
};

inline constexpr HostApplication kShell{"SpringBoard", "com.apple.springboard", ""};
inline constexpr HostApplication kCallScreen{"InCallService", "com.apple.InCallService", "电话"};
inline constexpr HostApplication kHostApplications[] = {
    kShell,
    {"Preferences", "com.apple.Preferences", "设置"},
    {"WeChat", "com.tencent.xin", "微信"},
    kCallScreen,
};

// The name a banner from the application shows: a host's display name, or one of the
// system applications that only post banners; nothing for an unknown identifier.
std::optional<std::string_view> bannerDisplayName(std::string_view bundleIdentifier);

std::optional<HostApplication> hostWithBundle(std::string_view bundleIdentifier);
std::optional<HostApplication> hostWithExecutable(std::string_view executable);

} // namespace nv::sim
