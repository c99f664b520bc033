/*
 * Lays a marked container over a view and later finds it again by that mark, so callers keep no
 * handle to a toast. The timed form shows the toast at once and queues a dismissal for the same
 * view. Showing and dismissing also turn the view's interaction off and on, so each show needs a
 * later dismissal.
 */
#include "panel/MMHUD.h"

#include "platform/dispatch/DispatchQueue.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UILabel.h"

namespace MMHUD {

void showMessage(UIView& view, const std::string& message)
{
    view.setUserInteractionEnabled(false);
    const CGRect bounds = view.bounds();
    auto container = UIView::create(bounds);
    container->setRestorationIdentifier(kIdentifier);
    auto backdrop = UIView::create(bounds);
    backdrop->setBackgroundColor(UIColor::blackColor().colorWithAlphaComponent(0.1));
    container->addSubview(backdrop);
    // The label keeps 30 points free on either side: a view 390 wide gives a label 330 wide and 40
    // high, centred by the next line.
    auto label = UIView::create<UILabel>(CGRectMake(0, 0, bounds.size.width - 60, 40));
    label->setCenter(CGPointMake(bounds.size.width / 2, bounds.size.height / 2));
    label->setBackgroundColor(UIColor::whiteColor());
    label->setTextColor(UIColor::systemRedColor());
    label->setFont(UIFont::systemFontOfSize(14));
    label->setTextAlignment(NSTextAlignment::Center);
    label->setNumberOfLines(0);
    label->layer()->setCornerRadius(10);
    // Without clipping, the label's background could draw past the rounded corners.
    label->setClipsToBounds(true);
    label->setText(message);
    container->addSubview(label);
    view.addSubview(container);
}

void showMessage_afterhide(UIView& view, const std::string& message, double seconds)
{
    showMessage(view, message);
    // Held weakly so a pending timer does not keep the view alive; if the view has gone by then,
    // nothing happens.
    std::weak_ptr<objc::Object> weak = view.shared_from_this();
    // The delay is converted to nanoseconds: 1.5 seconds becomes 1,500,000,000.
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, std::int64_t(seconds * 1e9)), dispatch_get_main_queue(), [weak] {
        if (auto target = std::static_pointer_cast<UIView>(weak.lock()))
            dismissTip(*target);
    });
}

void dismissTip(UIView& view)
{
    view.setUserInteractionEnabled(true);
    // Walks a copy of the list, because the completion removes subviews from the original.
    for (const auto& subview : std::vector(view.subviews())) {
        if (subview->restorationIdentifier() != kIdentifier)
            continue;
        // The completion holds the toast by value, since it runs after this loop has moved on; the
        // animation block may use a reference because it runs during the call.
        UIView::animateWithDuration(
            kFadeDuration, [&] { subview->setAlpha(0); }, [subview](bool) { subview->removeFromSuperview(); });
    }
}

} // namespace MMHUD
