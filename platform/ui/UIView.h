#pragma once
// Views: a rectangle of the screen with a layer, a place in the view tree, layout
// passes, hit testing and gesture recognizers.
//
// Methods that hosts and extensions hook or override are dispatched by selector
// (the typed selectors in namespace sel below). The C++ members of the same names
// are thin wrappers that send the message; subclasses register their own
// implementation on their class and reach the base behaviour with objc::sendSuper.
//
// Layout: setNeedsLayout marks a view; the main run loop's before-waiting step lays
// out every marked view of every window (layoutSubviews, with the view's controller
// told before and after); layoutIfNeeded does it at once.

#include "platform/graphics/ContentMode.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/UIColor.h"
#include "platform/objc/Message.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIGeometry.h"
#include "platform/ui/UIResponder.h"

#include <cairo.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class UIEvent;
class UIGestureRecognizer;
class UIView;
class UIViewController;
class UIWindow;

// Options of animateWithDuration:delay:options:animations:completion: (the curve bits).
enum UIViewAnimationOptions : unsigned long {
    UIViewAnimationOptionCurveEaseInOut = 0,
    UIViewAnimationOptionCurveEaseIn = 1ul << 16,
    UIViewAnimationOptionCurveEaseOut = 2ul << 16,
    UIViewAnimationOptionCurveLinear = 3ul << 16,
};

namespace sel {
inline constinit objc::TypedSelector<id(CGRect)> initWithFrame{"initWithFrame:"};
inline constinit objc::TypedSelector<void()> layoutSubviews{"layoutSubviews"};
// A table cell or grid cell about to be handed out again by its reuse pool.
inline constinit objc::TypedSelector<void()> prepareForReuse{"prepareForReuse"};
inline constinit objc::TypedSelector<void(CGRect)> setFrame{"setFrame:"};
inline constinit objc::TypedSelector<void(CGFloat)> setAlpha{"setAlpha:"};
inline constinit objc::TypedSelector<void(bool)> setHidden{"setHidden:"};
inline constinit objc::TypedSelector<void(std::optional<UIColor>)> setBackgroundColor{"setBackgroundColor:"};
inline constinit objc::TypedSelector<void()> didMoveToSuperview{"didMoveToSuperview"};
inline constinit objc::TypedSelector<void()> didMoveToWindow{"didMoveToWindow"};
inline constinit objc::TypedSelector<std::shared_ptr<UIView>(CGPoint, UIEvent*)> hitTest_withEvent{"hitTest:withEvent:"};
inline constinit objc::TypedSelector<bool(CGPoint, UIEvent*)> pointInside_withEvent{"pointInside:withEvent:"};
inline constinit objc::TypedSelector<CGSize(CGSize)> sizeThatFits{"sizeThatFits:"};
} // namespace sel

class UIView : public UIResponder {
    NV_OBJC_CLASS(UIView, UIResponder)
public:
    static void registerMethods(objc::Class* cls);

    UIView();
    ~UIView() override;

    // A new view of class T sent "initWithFrame:"; the result of that message (a hook
    // may replace it) is returned.
    template <typename T = UIView>
    static std::shared_ptr<T> create(const CGRect& frame = CGRectZero)
    {
        return std::dynamic_pointer_cast<T>(objc::make<T>()->initWithFrame(frame));
    }
    // The same for a class found by name: of its C++ type when it has one, else a
    // UIView of that runtime class (a host's class without a C++ type).
    static std::shared_ptr<UIView> createAs(objc::Class* cls, const CGRect& frame = CGRectZero);

    id initWithFrame(const CGRect& frame);

    const std::shared_ptr<CALayer>& layer() const { return m_layer; }

    // Geometry, in the superview's coordinates (frame, center) or the view's own (bounds).
    CGRect frame() const { return m_layer->frame(); }
    void setFrame(const CGRect& frame);
    CGRect bounds() const { return m_layer->bounds(); }
    void setBounds(const CGRect& bounds);
    CGPoint center() const { return m_layer->position(); }
    void setCenter(CGPoint center);
    CGAffineTransform transform() const { return m_layer->affineTransform(); }
    void setTransform(const CGAffineTransform& transform);

    // Appearance.
    CGFloat alpha() const { return m_layer->opacity(); }
    void setAlpha(CGFloat alpha);
    bool isHidden() const { return m_layer->isHidden(); }
    void setHidden(bool hidden);
    std::optional<UIColor> backgroundColor() const { return m_layer->backgroundColor(); }
    void setBackgroundColor(std::optional<UIColor> color);
    bool clipsToBounds() const { return m_layer->masksToBounds(); }
    void setClipsToBounds(bool clips) { m_layer->setMasksToBounds(clips); }
    UIViewContentMode contentMode() const { return m_contentMode; }
    void setContentMode(UIViewContentMode mode) { m_contentMode = mode; }
    void setContentMode(long mode) { m_contentMode = static_cast<UIViewContentMode>(mode); }

    bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled) { m_userInteractionEnabled = enabled; }
    long tag() const { return m_tag; }
    void setTag(long tag) { m_tag = tag; }
    const std::optional<std::string>& restorationIdentifier() const { return m_restorationIdentifier; }
    void setRestorationIdentifier(std::optional<std::string> identifier) { m_restorationIdentifier = std::move(identifier); }
    const std::optional<std::string>& accessibilityIdentifier() const { return m_accessibilityIdentifier; }
    void setAccessibilityIdentifier(std::optional<std::string> identifier) { m_accessibilityIdentifier = std::move(identifier); }

    // The view tree.
    std::shared_ptr<UIView> superview() const { return m_superview.lock(); }
    const std::vector<std::shared_ptr<UIView>>& subviews() const { return m_subviews; }
    std::shared_ptr<UIWindow> window() const;
    void addSubview(std::shared_ptr<UIView> view);
    // Index clamped to the number of subviews; 0 puts the view behind all others.
    void insertSubviewAtIndex(std::shared_ptr<UIView> view, long index);
    void insertSubviewBelowSubview(std::shared_ptr<UIView> view, const UIView* sibling);
    void insertSubviewAboveSubview(std::shared_ptr<UIView> view, const UIView* sibling);
    void bringSubviewToFront(const std::shared_ptr<UIView>& view);
    void sendSubviewToBack(const std::shared_ptr<UIView>& view);
    void removeFromSuperview();
    bool isDescendantOfView(const UIView* view) const;
    // This view or the first descendant, depth first, with the tag.
    std::shared_ptr<UIView> viewWithTag(long tag);
    void didMoveToSuperview();
    void didMoveToWindow();

    // The view controller whose view this is, if any.
    std::shared_ptr<UIViewController> viewController() const { return m_viewController.lock(); }
    void setViewController(const std::shared_ptr<UIViewController>& controller) { m_viewController = controller; }
    UIResponder* nextResponder() const override;

    // Layout.
    void setNeedsLayout();
    void layoutIfNeeded();
    void layoutSubviews();
    bool needsLayout() const { return m_needsLayout; }
    CGSize sizeThatFits(CGSize size);
    void sizeToFit();
    // Lays out what is marked in this tree; returns whether anything was left marked
    // (layout that marked views again).
    bool layoutMarkedViews();

    // The part of the view that bars and the screen's edges leave free, as insets
    // from its bounds: a window's come from the status bar and the home indicator; a
    // container adds its own to the view it holds (a navigation controller the height
    // of its bar); every view takes at least what its superview's safe area leaves
    // uncovered of its bounds.
    UIEdgeInsets safeAreaInsets() const;
    void setContainerSafeAreaInsets(UIEdgeInsets insets);

    // Coordinates. A null view stands for the window's coordinates.
    CGPoint convertPointToView(CGPoint point, const UIView* view) const;
    CGPoint convertPointFromView(CGPoint point, const UIView* view) const;
    CGRect convertRectToView(const CGRect& rect, const UIView* view) const;
    CGRect convertRectFromView(const CGRect& rect, const UIView* view) const;

    // Hit testing: the deepest visible, interactive view under the point (in this
    // view's coordinates), or null.
    std::shared_ptr<UIView> hitTest(CGPoint point, UIEvent* event);
    bool pointInside(CGPoint point, UIEvent* event);

    // Gesture recognizers attached to this view.
    void addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer);
    void removeGestureRecognizer(const UIGestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<UIGestureRecognizer>>& gestureRecognizers() const { return m_gestureRecognizers; }
    // Whether a recognizer attached to this view or an ancestor may recognize a touch
    // that landed on this view.
    virtual bool gestureRecognizerShouldBegin(const UIGestureRecognizer& recognizer) const;

    // The view's own drawing, in its bounds' coordinates; the base draws nothing.
    virtual void drawLayerContents(cairo_t* cr, const CGRect& bounds) const;

    // Animations: property changes made inside `animations` take effect at once;
    // the screen shows them moving over the duration, and `completion` runs on the
    // main run loop once the duration (after the delay) has passed.
    static void animateWithDuration(double duration, const std::function<void()>& animations,
                                    std::function<void(bool finished)> completion = nullptr);
    static void animateWithDuration(double duration, double delay, unsigned long options,
                                    const std::function<void()>& animations,
                                    std::function<void(bool finished)> completion = nullptr);
    static void performWithoutAnimation(const std::function<void()>& changes);

protected:
    // Bodies of the dispatched methods, for subclasses that call them directly.
    void layoutSubviewsBody() {}
    void setFrameBody(const CGRect& frame);
    void setAlphaBody(CGFloat alpha);
    void setHiddenBody(bool hidden);
    void setBackgroundColorBody(std::optional<UIColor> color);
    std::shared_ptr<UIView> hitTestBody(CGPoint point, UIEvent* event);
    virtual CGSize sizeThatFitsBody(CGSize size) const;
    // The view's own safe-area insets before its superview's are taken in.
    virtual UIEdgeInsets ownSafeAreaInsets() const { return m_containerSafeAreaInsets; }

private:
    std::shared_ptr<UIView> self() { return std::static_pointer_cast<UIView>(shared_from_this()); }
    void insertSubviewCore(std::shared_ptr<UIView> view, size_t index);
    void detachSubview(UIView* view);
    void markSubtreeNeedingLayout();
    void runLayout();
    void moveToWindow(UIWindow* oldWindow);
    CGPoint toSuperview(CGPoint point) const;
    CGPoint fromSuperview(CGPoint point) const;
    CGPoint toGlobal(CGPoint point) const;
    CGPoint fromGlobal(CGPoint point) const;
    const UIView* coordinateReference(const UIView* view) const;

    std::shared_ptr<CALayer> m_layer;
    std::weak_ptr<UIView> m_superview;
    std::vector<std::shared_ptr<UIView>> m_subviews;
    std::weak_ptr<UIViewController> m_viewController;
    std::vector<std::shared_ptr<UIGestureRecognizer>> m_gestureRecognizers;
    UIViewContentMode m_contentMode = UIViewContentMode::ScaleToFill;
    bool m_userInteractionEnabled = true;
    long m_tag = 0;
    std::optional<std::string> m_restorationIdentifier;
    std::optional<std::string> m_accessibilityIdentifier;
    UIEdgeInsets m_containerSafeAreaInsets;
    bool m_needsLayout = false;
    bool m_subtreeNeedsLayout = false;
};
