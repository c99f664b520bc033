#pragma once
// Opening URLs in other applications. No browser or application is started: the
// device answers whether a URL's scheme belongs to an installed application and
// records every URL opened, so the simulator and tests can see what was asked.

#include "platform/foundation/NSURL.h"
#include "platform/foundation/Result.h"

#include <string>
#include <vector>

namespace nv::device {

// Schemes the installed applications handle, one a line; without the file the
// device has a browser, a phone, messages and mail.
inline constexpr const char* kURLSchemesPath = "/var/mobile/Library/Device/url-schemes";
// Every URL opened, one a line, oldest first.
inline constexpr const char* kOpenedURLsPath = "/var/mobile/Library/Device/opened-urls";

Result<void> setOpenableSchemes(const std::vector<std::string>& schemes);
bool canOpenURL(const NSURL& url);

// Records the URL as opened when its scheme can be opened; false otherwise.
bool openURL(const NSURL& url);
std::vector<std::string> openedURLs();

} // namespace nv::device
