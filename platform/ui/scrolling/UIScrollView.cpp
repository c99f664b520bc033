/*
 * Turns finger drags, programmatic scrolls and inset changes into one value, the origin of the
 * view's bounds. These paths end in the one-argument setContentOffset, which moves the bounds,
 * asks for layout and then tells the delegate. Drags and scrollRectToVisible first pass through
 * clampedOffset, whose limits come from the content size, the view's size and the adjusted inset.
 * Inset changes are only noticed during layout, by comparing with the inset seen last.
 */
#include "platform/ui/scrolling/UIScrollView.h"

#include <cmath>

void UIScrollView::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::initWithFrame, [](objc::Object* self, SEL, CGRect frame) {
        id result = objc::sendSuper(UIScrollView::objcClass(), self, sel::initWithFrame, frame);
        auto* scrollView = static_cast<UIScrollView*>(self);
        // The constructor only makes the recognizer; dragging depends on this initializer having
        // attached it.
        scrollView->addGestureRecognizer(scrollView->m_pan);
        return result;
    });
    cls->addMethod(sel::layoutSubviews, [](objc::Object* self, SEL) {
        objc::sendSuper(UIScrollView::objcClass(), self, sel::layoutSubviews);
        static_cast<UIScrollView*>(self)->followInsetChange();
    });
}

UIScrollView::UIScrollView()
    : m_pan(objc::make<UIPanGestureRecognizer>())
{
    setClipsToBounds(true);
    m_pan->addAction([this](UIGestureRecognizer& recognizer) {
        handlePan(static_cast<UIPanGestureRecognizer&>(recognizer));
    });
}

void UIScrollView::setContentSize(CGSize size)
{
    if (size == m_contentSize)
        return;
    m_contentSize = size;
    setNeedsLayout();
}

// Takes the offset as given, so callers that must stay within the edges clamp first. The bounds
// change before the delegate is told, so it reads the new offset.
void UIScrollView::setContentOffset(CGPoint offset)
{
    CGRect b = bounds();
    if (b.origin == offset)
        return;
    b.origin = offset;
    setBounds(b);
    setNeedsLayout();
    notifyDelegate(sel::scrollViewDidScroll);
}

void UIScrollView::setContentOffset(CGPoint offset, bool animated)
{
    if (!animated) {
        setContentOffset(offset);
        return;
    }
    // The block captures the offset by reference, so it has to run before this call returns.
    UIView::animateWithDuration(0.3, [&] { setContentOffset(offset); });
}

void UIScrollView::setContentInset(UIEdgeInsets insets)
{
    if (insets == m_contentInset)
        return;
    m_contentInset = insets;
    setNeedsLayout();
}

void UIScrollView::setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentBehavior behavior)
{
    m_adjustment = behavior;
    setNeedsLayout();
}

UIEdgeInsets UIScrollView::adjustedContentInset() const
{
    if (m_adjustment == UIScrollViewContentInsetAdjustmentBehavior::Never)
        return m_contentInset;
    UIEdgeInsets safe = safeAreaInsets();
    // Only the top and bottom of the safe area count; the left and right insets stay as set.
    return UIEdgeInsetsAdd(m_contentInset, {safe.top, 0, safe.bottom, 0});
}

CGPoint UIScrollView::minimumContentOffset() const
{
    UIEdgeInsets inset = adjustedContentInset();
    return {-inset.left, -inset.top};
}

CGPoint UIScrollView::maximumContentOffset() const
{
    UIEdgeInsets inset = adjustedContentInset();
    CGSize size = bounds().size;
    CGPoint least = minimumContentOffset();
    // Content 1000 high in a 600 high view with insets 64 and 34 ends at 1000 + 34 - 600 = 434.
    // Content 200 high would give -366, so the minimum, -64, is used; std::clamp needs this order
    // of limits.
    return {std::max(least.x, m_contentSize.width + inset.right - size.width),
            std::max(least.y, m_contentSize.height + inset.bottom - size.height)};
}

CGPoint UIScrollView::clampedOffset(CGPoint offset) const
{
    CGPoint least = minimumContentOffset();
    CGPoint most = maximumContentOffset();
    return {std::clamp(offset.x, least.x, most.x), std::clamp(offset.y, least.y, most.y)};
}

bool UIScrollView::scrollsVertically() const
{
    return m_alwaysBounceVertical || maximumContentOffset().y > minimumContentOffset().y;
}

bool UIScrollView::scrollsHorizontally() const
{
    return maximumContentOffset().x > minimumContentOffset().x;
}

namespace {

// How far to move along one axis so that [low, high] comes inside [from, to],
// keeping the low edge in when the span is longer than the window.
CGFloat shiftToShow(CGFloat low, CGFloat high, CGFloat from, CGFloat to)
{
    // For a window of 100 to 500, a span of 480 to 560 moves by min(60, 380) = 60, while 480 to
    // 1000 moves by 380, which puts its low edge at the window's start.
    if (low < from)
        return low - from;
    if (high > to)
        return std::min(high - to, low - from);
    return 0;
}

} // namespace

void UIScrollView::scrollRectToVisible(const CGRect& rect, bool animated)
{
    CGRect visible = UIEdgeInsetsInsetRect(bounds(), adjustedContentInset());
    CGPoint offset = contentOffset();
    offset.x += shiftToShow(CGRectGetMinX(rect), CGRectGetMaxX(rect), CGRectGetMinX(visible), CGRectGetMaxX(visible));
    offset.y += shiftToShow(CGRectGetMinY(rect), CGRectGetMaxY(rect), CGRectGetMinY(visible), CGRectGetMaxY(visible));
    setContentOffset(clampedOffset(offset), animated);
}

void UIScrollView::followInsetChange()
{
    UIEdgeInsets adjusted = adjustedContentInset();
    // Equal insets must leave the offset alone, or each layout would undo scrolling.
    if (adjusted == m_lastAdjustedInset)
        return;
    // Content resting at its top edge stays there under the new inset.
    bool atTop = contentOffset().y == -m_lastAdjustedInset.top;
    bool atLeft = contentOffset().x == -m_lastAdjustedInset.left;
    // Stored after the edge tests, which need the old inset. When the top inset goes from 0 to 64,
    // an offset of 0 becomes -64, but one of 10 stays.
    m_lastAdjustedInset = adjusted;
    CGPoint offset = contentOffset();
    if (atTop)
        offset.y = -adjusted.top;
    if (atLeft)
        offset.x = -adjusted.left;
    setContentOffset(offset);
}

bool UIScrollView::gestureRecognizerShouldBegin(const UIGestureRecognizer& recognizer) const
{
    if (&recognizer != m_pan.get())
        return UIView::gestureRecognizerShouldBegin(recognizer);
    if (!m_scrollEnabled)
        return false;
    // The drag belongs to the scroll view only along an axis it can scroll.
    CGPoint moved = m_pan->translationInView(nullptr);
    // A tie between the axes counts as vertical.
    if (std::abs(moved.y) >= std::abs(moved.x))
        return scrollsVertically();
    return scrollsHorizontally();
}

void UIScrollView::handlePan(UIPanGestureRecognizer& pan)
{
    switch (pan.state()) {
    case UIGestureRecognizerState::Began:
        m_dragging = true;
        m_dragStartOffset = contentOffset();
        notifyDelegate(sel::scrollViewWillBeginDragging);
        // Movement made before the pan was recognized is applied at once.
        [[fallthrough]];
    case UIGestureRecognizerState::Changed: {
        CGPoint moved = pan.translationInView(nullptr);
        // Measured from the start of the drag, not the last event: from 100, a finger 30 up gives
        // 130, and clamping leaves no accumulated error.
        CGPoint offset = m_dragStartOffset;
        if (scrollsHorizontally())
            offset.x -= moved.x;
        if (scrollsVertically())
            offset.y -= moved.y;
        setContentOffset(clampedOffset(offset));
        break;
    }
    case UIGestureRecognizerState::Ended:
    case UIGestureRecognizerState::Cancelled:
        m_dragging = false;
        if (auto delegate = m_delegate.lock();
            delegate && objc::respondsToSelector(delegate.get(), sel::scrollViewDidEndDragging_willDecelerate.sel()))
            objc::send(delegate, sel::scrollViewDidEndDragging_willDecelerate, this, false);
        break;
    default:
        break;
    }
}

void UIScrollView::notifyDelegate(const objc::TypedSelector<void(UIScrollView*)>& selector)
{
    auto delegate = m_delegate.lock();
    if (delegate && objc::respondsToSelector(delegate.get(), selector.sel()))
        objc::send(delegate, selector, this);
}
