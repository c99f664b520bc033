/*
 * Decides whether a URL may be opened by looking its scheme up in a list, and treats opening as
 * appending the URL to a record. Both lists are files read anew on each call, so a changed scheme
 * list takes effect at once.
 */
#include "platform/device/URLOpening.h"

#include "platform/device/DeviceTextFile.h"
#include "platform/system/SystemLog.h"

#include <algorithm>
#include <cctype>

namespace nv::device {
namespace {

std::vector<std::string> openableSchemes()
{
    // A readable file replaces the default schemes; it does not add to them.
    if (auto lines = readLines(kURLSchemesPath))
        return *lines;
    return {"http", "https", "tel", "sms", "mailto"};
}

std::string lowered(std::string text)
{
    // Taken as unsigned char because tolower is undefined for negative values other than EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

} // namespace

Result<void> setOpenableSchemes(const std::vector<std::string>& schemes)
{
    std::vector<std::string> lines;
    for (const auto& scheme : schemes) {
        // Each scheme is checked before anything is written, so one bad entry leaves the stored
        // list as it was.
        if (scheme.empty() || scheme.find_first_of(":/\t\r\n ") != std::string::npos)
            return Error{"not a URL scheme: \"" + scheme + "\""};
        lines.push_back(lowered(scheme));
    }
    return writeLines(kURLSchemesPath, lines);
}

bool canOpenURL(const NSURL& url)
{
    if (url.scheme().empty())
        return false;
    const auto schemes = openableSchemes();
    return std::find(schemes.begin(), schemes.end(), url.scheme()) != schemes.end();
}

bool openURL(const NSURL& url)
{
    if (!canOpenURL(url))
        return false;
    if (auto recorded = appendLine(kOpenedURLsPath, url.absoluteString()); !recorded) {
        syslog::write(recorded.error().message);
        return false;
    }
    return true;
}

std::vector<std::string> openedURLs()
{
    return readLines(kOpenedURLsPath).value_or(std::vector<std::string>{});
}

} // namespace nv::device
