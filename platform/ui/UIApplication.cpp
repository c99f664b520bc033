/*
 * Holds the process's one application object and passes questions about URLs, and their opening,
 * on to the device.
 */
#include "platform/ui/UIApplication.h"

#include "platform/device/URLOpening.h"
#include "platform/dispatch/DispatchQueue.h"

#include <mutex>

namespace {

std::mutex g_lock;
// Read and written only under g_lock, so two threads asking first at once get the same object.
std::shared_ptr<UIApplication> g_shared;

} // namespace

void UIApplication::registerMethods(objc::Class* cls)
{
    // The plain application does nothing at launch.
    cls->addMethod(sel::applicationDidFinishLaunching, [](objc::Object*, SEL, id) {});
}

std::shared_ptr<UIApplication> UIApplication::sharedApplication()
{
    std::lock_guard lock(g_lock);
    if (!g_shared)
        g_shared = objc::make<UIApplication>();
    return g_shared;
}

// Holders of the earlier object keep it. After a null, the next sharedApplication call makes a
// plain one.
void UIApplication::setSharedApplication(std::shared_ptr<UIApplication> application)
{
    std::lock_guard lock(g_lock);
    g_shared = std::move(application);
}

bool UIApplication::canOpenURL(const std::shared_ptr<NSURL>& url) const
{
    return url && nv::device::canOpenURL(*url);
}

void UIApplication::openURL(const std::shared_ptr<NSURL>& url, const OpenURLOptions&,
                            std::function<void(bool)> completion)
{
    // The opening happens before this returns; only the completion is queued. A null URL reports
    // false.
    const bool opened = url && nv::device::openURL(*url);
    if (completion)
        dispatch_async(dispatch_get_main_queue(), [completion = std::move(completion), opened] { completion(opened); });
}
