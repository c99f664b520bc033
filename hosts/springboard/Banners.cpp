/*
 * Shows notification requests as banners, one at a time, in a small window of their own. post
 * fills the single reused banner view from the request, then sends the presenting message, which
 * shows the window and starts a timer; the timer sends the dismissing message, which hides the
 * window again. Content is read and banners are shown and dismissed through selectors, so a
 * replaced method takes part in each of these steps.
 */
#include "hosts/springboard/Banners.h"

#include "hosts/common/GeneratedIcon.h"
#include "hosts/springboard/HomeIcons.h"
#include "platform/ui/UIScreen.h"

namespace {

// Above the control center.
constexpr UIWindowLevel kBannerLevel = UIWindowLevelStatusBar + 200;
constexpr CGFloat kBannerHeight = 76;
constexpr CGFloat kBannerTop = 52;
constexpr CGFloat kBannerMargin = 8;

std::shared_ptr<UILabel> makeLabel(const CGRect& frame, const UIFont& font, UIColor color)
{
    auto label = UIView::create<UILabel>(frame);
    label->setFont(font);
    label->setTextColor(color);
    return label;
}

} // namespace

void NCNotificationContent::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::header, [](objc::Object* self, SEL) { return static_cast<NCNotificationContent*>(self)->m_header; });
    cls->addMethod(sel::message, [](objc::Object* self, SEL) { return static_cast<NCNotificationContent*>(self)->m_message; });
}

void NCNotificationRequest::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::content, [](objc::Object* self, SEL) -> id { return static_cast<NCNotificationRequest*>(self)->m_content; });
}

// Lays the card out from the view's present width, so the view must have its frame before the
// first request is shown; the destination's constructor sees to that.
void NCNotificationShortLookViewController::build()
{
    auto card = view();
    const CGFloat width = card->bounds().size.width;
    card->setBackgroundColor(UIColor::colorWithWhite(0.97, 0.94));
    card->layer()->setCornerRadius(22);
    // Centred vertically: (76 - 38) / 2 leaves 19 points above and below.
    m_icon = UIView::create<UIImageView>(CGRectMake(14, (kBannerHeight - 38) / 2, 38, 38));
    card->addSubview(m_icon);
    // The header ends at 64 + width - 130 = width - 66, four points before the time label. That
    // label and the message both end 14 points from the right edge, matching the icon's left
    // margin.
    m_header = makeLabel(CGRectMake(64, 14, width - 130, 18), UIFont::boldSystemFontOfSize(14), UIColor::blackColor());
    card->addSubview(m_header);
    auto now = makeLabel(CGRectMake(width - 62, 14, 48, 18), UIFont::systemFontOfSize(13), UIColor::grayColor());
    now->setText("现在");
    now->setTextAlignment(NSTextAlignment::Right);
    card->addSubview(now);
    m_message = makeLabel(CGRectMake(64, 36, width - 78, 24), UIFont::systemFontOfSize(15), UIColor::blackColor());
    card->addSubview(m_message);
}

void NCNotificationShortLookViewController::showRequest(const NCNotificationRequest& request)
{
    // The icon doubles as the sign that the subviews exist, so they are made for the first request
    // and only refilled after that.
    if (!m_icon)
        build();
    auto content = objc::send(&request, sel::content);
    const std::string header = objc::send(content.get(), sel::header);
    m_header->setText(header);
    m_message->setText(objc::send(content.get(), sel::message));
    // The letter comes from the header but the colour from the bundle identifier, which gives grey
    // for an application not on the home screen.
    m_icon->setImage(nv::hosts::generatedIcon(nv::hosts::firstCharacter(header), nv::shell::iconColor(request.sectionIdentifier()),
                                              38, nv::hosts::IconShape::RoundedSquare, UIScreen::mainScreen()->scale()));
}

SBNotificationBannerDestination::SBNotificationBannerDestination()
{
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    // On a screen 390 points wide the banner is 390 - 2 * 8 = 374 wide.
    const CGRect frame = CGRectMake(kBannerMargin, kBannerTop, width - 2 * kBannerMargin, kBannerHeight);
    m_window = UIView::create<UIWindow>(frame);
    m_window->setWindowLevel(kBannerLevel);
    m_banner = objc::make<NCNotificationShortLookViewController>();
    m_banner->view()->setFrame(CGRectMake(0, 0, frame.size.width, frame.size.height));
    m_window->addSubview(m_banner->view());
}

void SBNotificationBannerDestination::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::_presentNotificationViewController_modal_forRequest_completion,
                   [](objc::Object* self, SEL, std::shared_ptr<UIViewController> controller, bool, id,
                      std::function<void()> completion) {
                       auto* destination = static_cast<SBNotificationBannerDestination*>(self);
                       // The banner's one view is shown as a hook left it: a hook that hid
                       // it for this banner shows it again for the next.
                       destination->m_presented = controller;
                       destination->m_window->setHidden(false);
                       // The previous banner's timer must not cut this one short: with banners at
                       // 0 and 3 seconds, the window hides at 7 and not at 4.
                       if (destination->m_dismissal)
                           destination->m_dismissal->invalidate();
                       // Held weakly so that a waiting timer does not keep the destination alive.
                       std::weak_ptr<objc::Object> weak = destination->shared_from_this();
                       destination->m_dismissal = NSTimer::scheduledTimer(kShownSeconds, false, [weak](NSTimer*) {
                           if (auto strong = weak.lock())
                               objc::send(strong, sel::_dismissPresentedBannerAnimated_reason_forceIfSticky, true,
                                          std::string("timeout"), false);
                       });
                       // An empty function is allowed, and post passes one.
                       if (completion)
                           completion();
                   });
    // Hides the window at once; the animation flag, the reason and the force flag are not used. It
    // can also run with no banner up, as the timer is checked and the resets do no harm on empty
    // pointers.
    cls->addMethod(sel::_dismissPresentedBannerAnimated_reason_forceIfSticky, [](objc::Object* self, SEL, bool, std::string, bool) {
        auto* destination = static_cast<SBNotificationBannerDestination*>(self);
        if (destination->m_dismissal)
            destination->m_dismissal->invalidate();
        destination->m_dismissal.reset();
        destination->m_presented.reset();
        destination->m_window->setHidden(true);
    });
}

void SBNotificationBannerDestination::post(const std::shared_ptr<NCNotificationRequest>& request)
{
    // Filled before the message is sent, so a replaced presenting method already finds this
    // request's text and icon in the view.
    m_banner->showRequest(*request);
    objc::send(this, sel::_presentNotificationViewController_modal_forRequest_completion,
               std::static_pointer_cast<UIViewController>(m_banner), true, id(request), std::function<void()>());
}
