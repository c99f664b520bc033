/*
 * Turns the link text into a URL for the shared application, with no completion callback, so
 * callers never learn whether it opened.
 */
#include "panel/PanelLinks.h"

#include "platform/ui/UIApplication.h"

namespace nivora::panel {

void openLink(std::string_view link)
{
    auto url = NSURL::URLWithString(link);
    auto application = UIApplication::sharedApplication();
    if (application->canOpenURL(url))
        application->openURL(url, {}, nullptr);
}

} // namespace nivora::panel
