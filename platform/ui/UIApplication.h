#pragma once
// The process's application object. The host application makes its own (a runtime
// subclass such as "SpringBoard") and installs it at launch; a process that installs
// none gets a plain UIApplication on first use. Opening a URL starts nothing: the
// device records it (URLOpening.h).

#include "platform/foundation/NSURL.h"
#include "platform/ui/ApplicationLifecycle.h"
#include "platform/ui/UIResponder.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace sel {
// Sent once at launch with the application object; a host's class overrides it.
inline constinit objc::TypedSelector<void(id)> applicationDidFinishLaunching{"applicationDidFinishLaunching:"};
} // namespace sel

class UIApplication : public UIResponder {
    NV_OBJC_CLASS(UIApplication, UIResponder)
public:
    static void registerMethods(objc::Class* cls);

    using OpenURLOptions = std::map<std::string, std::string>;

    static std::shared_ptr<UIApplication> sharedApplication();
    static void setSharedApplication(std::shared_ptr<UIApplication> application);

    UIApplication() = default;

    // Whether an installed application handles the URL's scheme; false for nullptr.
    bool canOpenURL(const std::shared_ptr<NSURL>& url) const;
    // Opens (records) the URL when it can be opened. The completion, if any, runs
    // later on the main queue with the outcome.
    void openURL(const std::shared_ptr<NSURL>& url, const OpenURLOptions& options,
                 std::function<void(bool success)> completion);

    UIApplicationState applicationState() const { return nv::app::applicationState(); }
};
