/*
 * Draws and arranges the icons of the pages and the dock, and moves between pages. Lists and dock
 * make their icon views in setApplications and give them frames only during layout, so setting
 * applications just marks the view as needing it. A tap on an icon asks the device to open its
 * application. When a drag ends, the scroll view settles on the nearest page and tells the page
 * control, which paints the dots.
 */
#include "hosts/springboard/HomeScreenViews.h"

#include "hosts/common/GeneratedIcon.h"
#include "hosts/springboard/ShellSelectors.h"
#include "platform/device/control/DeviceRequests.h"
#include "platform/system/SystemLog.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIVisualEffectView.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr unsigned long kIconLabelsHidden = 2;
constexpr size_t kColumns = 4;
constexpr CGFloat kSideMargin = 27;
constexpr CGFloat kFirstRowTop = 70;
constexpr CGFloat kRowPitch = 100;

std::shared_ptr<SBIconView> makeIconView(const nv::shell::HomeApplication& application, bool labelHidden)
{
    // The view is 24 points wider than its image, so a name has 12 points more on each side.
    auto icon = UIView::create<SBIconView>(
        CGRectMake(0, 0, SBIconView::kIconSide + 24, SBIconView::kIconSide + 6 + SBIconView::kLabelHeight));
    icon->configure(application, labelHidden);
    return icon;
}

} // namespace

void SBIconView::configure(const nv::shell::HomeApplication& application, bool labelHidden)
{
    m_bundleIdentifier = std::string(application.bundleIdentifier);
    const CGFloat width = frame().size.width;
    // The subviews and the tap recognizer are made once; configuring again only changes what they
    // show, and does not add a second tap action.
    if (!m_image) {
        m_image = UIView::create<UIImageView>(CGRectMake((width - kIconSide) / 2, 0, kIconSide, kIconSide));
        addSubview(m_image);
        m_label = UIView::create<UILabel>(CGRectMake(0, kIconSide + 6, width, kLabelHeight));
        m_label->setFont(UIFont::systemFontOfSize(12));
        m_label->setTextColor(UIColor::whiteColor());
        m_label->setTextAlignment(NSTextAlignment::Center);
        m_label->setTextShadow(NSShadow{{0, 1}, 2, UIColor::blackColor().colorWithAlphaComponent(0.5)});
        addSubview(m_label);
        auto tap = objc::make<UITapGestureRecognizer>();
        // The identifier is read at the moment of the tap, so an icon that was configured anew
        // opens its present application. A failed request only leaves a log line.
        tap->addAction([this](UIGestureRecognizer&) {
            if (auto asked = nv::device::control::askDevice("Open", {m_bundleIdentifier}); !asked)
                nv::syslog::write("icon " + m_bundleIdentifier + ": " + asked.error().message);
        });
        addGestureRecognizer(tap);
    }
    m_image->setImage(nv::hosts::generatedIcon(nv::hosts::firstCharacter(application.name), application.color, kIconSide,
                                               nv::hosts::IconShape::RoundedSquare, UIScreen::mainScreen()->scale()));
    m_label->setText(std::string(application.name));
    m_label->setHidden(labelHidden);
}

void SBIconListView::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::layoutSubviews, [](objc::Object* self, SEL) {
        objc::sendSuper(SBIconListView::objcClass(), self, sel::layoutSubviews);
        // Sent as a message and not called directly, so a replaced layoutIconsNow takes effect at
        // each layout.
        objc::send(self, sel::layoutIconsNow);
    });
    cls->addMethod(sel::layoutIconsNow, [](objc::Object* self, SEL) { static_cast<SBIconListView*>(self)->placeIcons(); });
    // No option is set by default, so names are shown. A replacement that returns a value with bit
    // 2 set hides them.
    cls->addMethod(sel::iconViewConfigurationOptions, [](objc::Object*, SEL) { return 0ul; });
}

CGRect SBIconListView::iconFrame(size_t index, CGFloat width)
{
    const CGFloat cellWidth = SBIconView::kIconSide + 24;
    // Spreads four images so that the first starts 27 points from the left edge and the last ends
    // 27 from the right; three steps lie between them.
    const CGFloat pitch = (width - 2 * kSideMargin - SBIconView::kIconSide) / (kColumns - 1);
    // The 12 taken off makes up for the image sitting 12 points inside its wider view. Index 5
    // falls in column 1 and row 1, so its y is 70 + 100 = 170.
    const CGFloat x = kSideMargin - 12 + pitch * static_cast<CGFloat>(index % kColumns);
    const CGFloat y = kFirstRowTop + kRowPitch * static_cast<CGFloat>(index / kColumns);
    return CGRectMake(x, y, cellWidth, SBIconView::kIconSide + 6 + SBIconView::kLabelHeight);
}

void SBIconListView::setApplications(std::span<const nv::shell::HomeApplication> applications)
{
    // The old icons leave the view before the list forgets them; otherwise they would stay on
    // screen under the new ones.
    for (auto& icon : m_icons)
        icon->removeFromSuperview();
    m_icons.clear();
    // Asked once for the whole list and fixed into the icons, so a later change of the options
    // shows only after applications are set again.
    const bool labelsHidden = (objc::send(this, sel::iconViewConfigurationOptions) & kIconLabelsHidden) != 0;
    for (const auto& application : applications) {
        m_icons.push_back(makeIconView(application, labelsHidden));
        addSubview(m_icons.back());
    }
    setNeedsLayout();
}

void SBIconListView::placeIcons()
{
    for (size_t i = 0; i < m_icons.size(); ++i)
        m_icons[i]->setFrame(iconFrame(i, bounds().size.width));
}

void SBDockView::registerMethods(objc::Class* cls)
{
    // Makes the background view reachable by its instance variable name through the runtime.
    cls->addIvar("_backgroundView", &SBDockView::m_backgroundView);
    cls->addMethod(sel::layoutSubviews, [](objc::Object* self, SEL) {
        objc::sendSuper(SBDockView::objcClass(), self, sel::layoutSubviews);
        auto* dock = static_cast<SBDockView*>(self);
        const CGRect bounds = dock->bounds();
        if (dock->m_backgroundView)
            dock->m_backgroundView->setFrame(bounds);
        const CGFloat cell = SBIconView::kIconSide + 24;
        // With a single icon the divisor would be zero, and with none the unsigned subtraction
        // would wrap, so both cases use no pitch.
        const CGFloat pitch = dock->m_icons.size() > 1
            ? (bounds.size.width - 2 * 20 - SBIconView::kIconSide) / static_cast<CGFloat>(dock->m_icons.size() - 1)
            : 0;
        for (size_t i = 0; i < dock->m_icons.size(); ++i)
            dock->m_icons[i]->setFrame(CGRectMake(20 - 12 + pitch * static_cast<CGFloat>(i),
                                                  (bounds.size.height - SBIconView::kIconSide) / 2, cell,
                                                  SBIconView::kIconSide));
    });
}

void SBDockView::setApplications(std::span<const nv::shell::HomeApplication> applications)
{
    // Made before the first icon is added, so it lies behind all of them.
    if (!m_backgroundView) {
        auto blur = UIVisualEffectView::createWithEffect(UIBlurEffect::effectWithStyle(UIBlurEffectStyle::Light), bounds());
        blur->layer()->setCornerRadius(32);
        blur->setClipsToBounds(true);
        m_backgroundView = blur;
        addSubview(m_backgroundView);
    }
    for (const auto& application : applications) {
        // The dock shows no names.
        m_icons.push_back(makeIconView(application, true));
        addSubview(m_icons.back());
    }
    setNeedsLayout();
}

void SBIconScrollView::registerMethods(objc::Class* cls)
{
    // Snaps whether or not the scroll would have gone on by itself; the flag is not looked at.
    cls->addMethod(sel::scrollViewDidEndDragging_willDecelerate, [](objc::Object* self, SEL, UIScrollView*, bool) {
        static_cast<SBIconScrollView*>(self)->settleOnPage();
    });
}

// Rounds to the nearest page and keeps the result in range. With a width of 390 and content of 780
// there are two pages: an offset of 250 gives 0.64, so page 1, and an overscrolled 900 gives 2,
// cut back to 1. A view without width counts as page 0.
long SBIconScrollView::currentPage() const
{
    const CGFloat width = bounds().size.width;
    const long pages = width > 0 ? static_cast<long>(std::lround(contentSize().width / width)) : 1;
    const long page = width > 0 ? static_cast<long>(std::lround(contentOffset().x / width)) : 0;
    // std::clamp needs its upper bound not to be below the lower, which the max ensures when the
    // content is empty.
    return std::clamp(page, 0L, std::max(0L, pages - 1));
}

void SBIconScrollView::settleOnPage()
{
    // Read before the offset is changed, because the page is worked out from that offset.
    const long page = currentPage();
    setContentOffset({bounds().size.width * static_cast<CGFloat>(page), 0}, true);
    // The control is held weakly and may be absent, as when the home screen has no dots.
    if (auto control = m_pageControl.lock())
        control->setCurrentPage(page);
}

void SBIconListPageControl::drawLayerContents(cairo_t* cr, const CGRect& bounds) const
{
    constexpr CGFloat kDot = 7;
    constexpr CGFloat kGap = 9;
    // Two pages take 2 * 7 + 9 = 23 points, so in a width of 390 the first dot starts at 183.5 and
    // the second at 199.5. With no pages the loop draws nothing.
    const CGFloat total = static_cast<CGFloat>(m_pages) * kDot + static_cast<CGFloat>(std::max(0L, m_pages - 1)) * kGap;
    CGFloat x = (bounds.size.width - total) / 2;
    for (long page = 0; page < m_pages; ++page, x += kDot + kGap) {
        cairo_arc(cr, x + kDot / 2, bounds.size.height / 2, kDot / 2, 0, 6.283185307179586);
        cairo_set_source_rgba(cr, 1, 1, 1, page == m_current ? 0.95 : 0.4);
        // Filling also clears the path, so each dot starts from an empty one and keeps its own
        // opacity.
        cairo_fill(cr);
    }
}
