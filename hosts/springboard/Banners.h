#pragma once
// Banners: a notification request (its content names the posting application in its
// header), the banner's controller, whose one view is reused for every banner, and
// the destination that presents it at the top of the screen and dismisses it after
// a few seconds.

#include "hosts/springboard/ShellSelectors.h"
#include "platform/dispatch/NSTimer.h"
#include "platform/objc/NSObject.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

#include <memory>
#include <string>

class NCNotificationContent : public NSObject {
    NV_OBJC_CLASS(NCNotificationContent, NSObject)
public:
    static void registerMethods(objc::Class* cls);
    NCNotificationContent(std::string header, std::string message)
        : m_header(std::move(header)), m_message(std::move(message))
    {
    }

private:
    std::string m_header;
    std::string m_message;
};

class NCNotificationRequest : public NSObject {
    NV_OBJC_CLASS(NCNotificationRequest, NSObject)
public:
    static void registerMethods(objc::Class* cls);
    NCNotificationRequest(std::string bundleIdentifier, std::shared_ptr<NCNotificationContent> content)
        : m_bundleIdentifier(std::move(bundleIdentifier)), m_content(std::move(content))
    {
    }
    const std::string& sectionIdentifier() const { return m_bundleIdentifier; }

private:
    std::string m_bundleIdentifier;
    std::shared_ptr<NCNotificationContent> m_content;
};

// The banner's look: the application's icon and name, "现在", the message.
class NCNotificationShortLookViewController : public UIViewController {
    NV_OBJC_CLASS(NCNotificationShortLookViewController, UIViewController)
public:
    // Fills the (reused) view from the request.
    void showRequest(const NCNotificationRequest& request);

private:
    void build();
    std::shared_ptr<UIImageView> m_icon;
    std::shared_ptr<UILabel> m_header;
    std::shared_ptr<UILabel> m_message;
};

class SBNotificationBannerDestination : public NSObject {
    NV_OBJC_CLASS(SBNotificationBannerDestination, NSObject)
public:
    static void registerMethods(objc::Class* cls);
    static constexpr double kShownSeconds = 4;

    SBNotificationBannerDestination();

    // Presents a banner for the request through the presenting method.
    void post(const std::shared_ptr<NCNotificationRequest>& request);
    const std::shared_ptr<UIWindow>& window() const { return m_window; }

private:
    std::shared_ptr<UIWindow> m_window;
    std::shared_ptr<NCNotificationShortLookViewController> m_banner;
    std::shared_ptr<UIViewController> m_presented;
    std::shared_ptr<NSTimer> m_dismissal;
};
