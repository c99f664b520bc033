#pragma once
// A scroll view: shows a window onto content larger than itself. The content offset
// is the bounds' origin, so subviews placed in content coordinates move as the
// offset changes. A finger dragging along a scrollable axis moves the content with
// it, clamped to the content's edges (content size plus the adjusted insets); the
// drag ends where the finger is lifted. The adjusted content inset adds the safe
// area (under a navigation bar, above the home indicator) to the content inset, and
// content resting at its top follows a change of that inset.
//
// Every change of the offset lays the view out again (tables and grids place their
// visible cells there) and tells the delegate "scrollViewDidScroll:".

#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIView.h"

#include <memory>

class UIScrollView;

enum class UIScrollViewContentInsetAdjustmentBehavior : long { Automatic = 0, ScrollableAxes = 1, Never = 2, Always = 3 };

namespace sel {
// Optional delegate methods.
inline constinit objc::TypedSelector<void(UIScrollView*)> scrollViewDidScroll{"scrollViewDidScroll:"};
inline constinit objc::TypedSelector<void(UIScrollView*)> scrollViewWillBeginDragging{"scrollViewWillBeginDragging:"};
inline constinit objc::TypedSelector<void(UIScrollView*, bool)> scrollViewDidEndDragging_willDecelerate{
    "scrollViewDidEndDragging:willDecelerate:"};
} // namespace sel

class UIScrollView : public UIView {
    NV_OBJC_CLASS(UIScrollView, UIView)
public:
    static void registerMethods(objc::Class* cls);

    UIScrollView();

    CGSize contentSize() const { return m_contentSize; }
    void setContentSize(CGSize size);
    CGPoint contentOffset() const { return bounds().origin; }
    void setContentOffset(CGPoint offset);
    // Animated, the content glides to the offset over a third of a second.
    void setContentOffset(CGPoint offset, bool animated);

    UIEdgeInsets contentInset() const { return m_contentInset; }
    void setContentInset(UIEdgeInsets insets);
    UIScrollViewContentInsetAdjustmentBehavior contentInsetAdjustmentBehavior() const { return m_adjustment; }
    void setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentBehavior behavior);
    // The content inset plus the safe area the behaviour takes in.
    UIEdgeInsets adjustedContentInset() const;

    // The smallest and largest offsets the content may rest at.
    CGPoint minimumContentOffset() const;
    CGPoint maximumContentOffset() const;

    // Scrolls as little as needed for the rectangle (content coordinates) to be
    // inside the part of the view not covered by the adjusted insets.
    void scrollRectToVisible(const CGRect& rect, bool animated);

    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }
    bool alwaysBounceVertical() const { return m_alwaysBounceVertical; }
    void setAlwaysBounceVertical(bool bounces) { m_alwaysBounceVertical = bounces; }
    bool isDragging() const { return m_dragging; }

    const std::shared_ptr<UIPanGestureRecognizer>& panGestureRecognizer() const { return m_pan; }

    // Held weakly; answers the optional "scrollView…" methods it implements.
    std::shared_ptr<objc::Object> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<objc::Object>& delegate) { m_delegate = delegate; }

    bool gestureRecognizerShouldBegin(const UIGestureRecognizer& recognizer) const override;

protected:
    // Whether the content can move along each axis.
    bool scrollsVertically() const;
    bool scrollsHorizontally() const;
    CGPoint clampedOffset(CGPoint offset) const;

private:
    void handlePan(UIPanGestureRecognizer& pan);
    void followInsetChange();
    void notifyDelegate(const objc::TypedSelector<void(UIScrollView*)>& selector);

    CGSize m_contentSize;
    UIEdgeInsets m_contentInset;
    UIScrollViewContentInsetAdjustmentBehavior m_adjustment = UIScrollViewContentInsetAdjustmentBehavior::Automatic;
    UIEdgeInsets m_lastAdjustedInset;
    bool m_scrollEnabled = true;
    bool m_alwaysBounceVertical = false;
    bool m_dragging = false;
    CGPoint m_dragStartOffset;
    std::shared_ptr<UIPanGestureRecognizer> m_pan;
    std::weak_ptr<objc::Object> m_delegate;
};
