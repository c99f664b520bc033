/*
 * Keeps a tree of views in step with a tree of layers: the layer holds geometry and appearance,
 * the view holds the hierarchy, the layout marks and the gesture recognizers. Many public methods
 * only send a selector, whose registered default calls the matching Body method, so a replacement
 * sees the calls made from C++. Tree changes go through insertSubviewCore and detachSubview, which
 * update the list, the layers and the superview links together. They lead to layout marks, which
 * layoutIfNeeded later follows downwards from the view it is called on.
 */
#include "platform/ui/UIView.h"

#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/ViewAnimation.h"

#include <algorithm>

namespace {

UIView* asView(objc::Object* self)
{
    return static_cast<UIView*>(self);
}

} // namespace

void UIView::registerMethods(objc::Class* cls)
{
    // The frame goes through the setFrame selector, so a class that replaces that method sees the
    // initial frame too.
    cls->addMethod(sel::initWithFrame, [](objc::Object* self, SEL, CGRect frame) -> id {
        asView(self)->setFrame(frame);
        return self->shared_from_this();
    });
    cls->addMethod(sel::layoutSubviews, [](objc::Object*, SEL) {});
    cls->addMethod(sel::setFrame, [](objc::Object* self, SEL, CGRect frame) {
        asView(self)->setFrameBody(frame);
    });
    cls->addMethod(sel::setAlpha, [](objc::Object* self, SEL, CGFloat alpha) {
        asView(self)->setAlphaBody(alpha);
    });
    cls->addMethod(sel::setHidden, [](objc::Object* self, SEL, bool hidden) {
        asView(self)->setHiddenBody(hidden);
    });
    cls->addMethod(sel::setBackgroundColor, [](objc::Object* self, SEL, std::optional<UIColor> color) {
        asView(self)->setBackgroundColorBody(std::move(color));
    });
    cls->addMethod(sel::didMoveToSuperview, [](objc::Object*, SEL) {});
    cls->addMethod(sel::didMoveToWindow, [](objc::Object*, SEL) {});
    cls->addMethod(sel::hitTest_withEvent, [](objc::Object* self, SEL, CGPoint p, UIEvent* e) {
        return asView(self)->hitTestBody(p, e);
    });
    cls->addMethod(sel::pointInside_withEvent, [](objc::Object* self, SEL, CGPoint p, UIEvent*) {
        return CGRectContainsPoint(asView(self)->bounds(), p);
    });
    cls->addMethod(sel::sizeThatFits, [](objc::Object* self, SEL, CGSize size) {
        return asView(self)->sizeThatFitsBody(size);
    });
}

UIView::UIView()
    : m_layer(CALayer::layer())
{
    m_layer->setDelegate(this);
}

UIView::~UIView()
{
    // The layer can outlive the view, so its plain pointer back to the view has to be cleared.
    m_layer->setDelegate(nullptr);
    for (const auto& subview : m_subviews)
        subview->m_superview.reset();
}

std::shared_ptr<UIView> UIView::createAs(objc::Class* cls, const CGRect& frame)
{
    // The object that initWithFrame returns is the one handed out, so a replaced initializer
    // decides the result; anything that is not a UIView gives null.
    return std::dynamic_pointer_cast<UIView>(objc::createInstanceOf<UIView>(cls)->initWithFrame(frame));
}

id UIView::initWithFrame(const CGRect& frame)
{
    return objc::send(this, sel::initWithFrame, frame);
}

// Geometry ------------------------------------------------------------------

void UIView::setFrame(const CGRect& frame)
{
    objc::send(this, sel::setFrame, frame);
}

void UIView::setFrameBody(const CGRect& frame)
{
    // One time is used for both readings, so position and bounds describe the same moment of a
    // running animation.
    nv::TimePoint now = nv::now();
    // Presentation values are read before the layer changes, so animateChange is given what was
    // showing and not the target of an earlier animation.
    CGPoint oldPosition = m_layer->presentationPosition(now);
    CGRect oldBounds = m_layer->presentationBounds(now);
    // The size is compared by the layer's set value, not the animated one, because subviews are
    // laid out for the final size.
    CGSize oldSize = m_layer->bounds().size;
    m_layer->setFrame(frame);
    nv::ui::animateChange(*m_layer, "position", oldPosition, m_layer->position());
    nv::ui::animateChange(*m_layer, "bounds", oldBounds, m_layer->bounds());
    // A move alone needs no layout, since subviews are placed in this view's own coordinates.
    if (m_layer->bounds().size != oldSize)
        setNeedsLayout();
}

void UIView::setBounds(const CGRect& bounds)
{
    CGRect oldBounds = m_layer->presentationBounds(nv::now());
    CGSize oldSize = m_layer->bounds().size;
    m_layer->setBounds(bounds);
    nv::ui::animateChange(*m_layer, "bounds", oldBounds, bounds);
    // Changing only the bounds origin shifts the subviews without marking the view for layout.
    if (bounds.size != oldSize)
        setNeedsLayout();
}

void UIView::setCenter(CGPoint center)
{
    // The layer's position is where its anchor point lies in the superview, which is the centre
    // while the anchor is (0.5, 0.5).
    CGPoint oldPosition = m_layer->presentationPosition(nv::now());
    m_layer->setPosition(center);
    nv::ui::animateChange(*m_layer, "position", oldPosition, center);
}

void UIView::setTransform(const CGAffineTransform& transform)
{
    CGAffineTransform old = m_layer->presentationTransform(nv::now());
    m_layer->setAffineTransform(transform);
    nv::ui::animateChange(*m_layer, "transform", old, transform);
}

// Appearance ----------------------------------------------------------------

void UIView::setAlpha(CGFloat alpha)
{
    objc::send(this, sel::setAlpha, alpha);
}

void UIView::setAlphaBody(CGFloat alpha)
{
    double old = m_layer->presentationOpacity(nv::now());
    m_layer->setOpacity(static_cast<float>(alpha));
    // The opacity is read back so that the end value is the float the layer stored: 0.1 ends at
    // about 0.10000000149.
    nv::ui::animateChange(*m_layer, "opacity", old, static_cast<double>(m_layer->opacity()));
}

void UIView::setHidden(bool hidden)
{
    objc::send(this, sel::setHidden, hidden);
}

void UIView::setHiddenBody(bool hidden)
{
    m_layer->setHidden(hidden);
}

void UIView::setBackgroundColor(std::optional<UIColor> color)
{
    objc::send(this, sel::setBackgroundColor, std::move(color));
}

void UIView::setBackgroundColorBody(std::optional<UIColor> color)
{
    std::optional<UIColor> old = m_layer->presentationBackgroundColor(nv::now());
    m_layer->setBackgroundColor(color);
    // With no colour on one side there is nothing to blend from or to, so the change is made
    // without an animation.
    if (old && color)
        nv::ui::animateChange(*m_layer, "backgroundColor", *old, *color);
}

// The view tree ---------------------------------------------------------------

std::shared_ptr<UIWindow> UIView::window() const
{
    // The walk starts at the view itself, so a window is its own window. A tree whose root chain
    // holds no window gives null.
    for (const UIView* v = this; v;) {
        if (auto* window = dynamic_cast<const UIWindow*>(v))
            return std::static_pointer_cast<UIWindow>(const_cast<UIWindow*>(window)->shared_from_this());
        auto parent = v->m_superview.lock();
        v = parent.get();
    }
    return nullptr;
}

void UIView::addSubview(std::shared_ptr<UIView> view)
{
    insertSubviewCore(std::move(view), m_subviews.size());
}

void UIView::insertSubviewAtIndex(std::shared_ptr<UIView> view, long index)
{
    // A negative index means the bottom of the stack; one past the end is clamped in
    // insertSubviewCore.
    insertSubviewCore(std::move(view), index < 0 ? 0 : static_cast<size_t>(index));
}

void UIView::insertSubviewBelowSubview(std::shared_ptr<UIView> view, const UIView* sibling)
{
    auto it = std::find_if(m_subviews.begin(), m_subviews.end(), [&](const auto& s) { return s.get() == sibling; });
    // A null sibling, or one that is not a subview here, puts the view on top.
    if (it == m_subviews.end()) {
        addSubview(std::move(view));
        return;
    }
    size_t index = static_cast<size_t>(it - m_subviews.begin());
    // Taking the view out first moves every later subview down by one. In [A, B, C], placing A
    // below C finds index 2, lowers it to 1, and yields [B, A, C].
    if (view && view->superview().get() == this) {
        auto current = std::find(m_subviews.begin(), m_subviews.end(), view);
        if (static_cast<size_t>(current - m_subviews.begin()) < index)
            --index;
    }
    insertSubviewCore(std::move(view), index);
}

void UIView::insertSubviewAboveSubview(std::shared_ptr<UIView> view, const UIView* sibling)
{
    auto it = std::find_if(m_subviews.begin(), m_subviews.end(), [&](const auto& s) { return s.get() == sibling; });
    if (it == m_subviews.end()) {
        addSubview(std::move(view));
        return;
    }
    size_t index = static_cast<size_t>(it - m_subviews.begin()) + 1;
    // The same correction applies here: in [A, B, C], placing A above B starts from index 2,
    // lowers it to 1, and yields [B, A, C]. Placing a view above itself leaves it where it was.
    if (view && view->superview().get() == this) {
        auto current = std::find(m_subviews.begin(), m_subviews.end(), view);
        if (static_cast<size_t>(current - m_subviews.begin()) < index)
            --index;
    }
    insertSubviewCore(std::move(view), index);
}

void UIView::bringSubviewToFront(const std::shared_ptr<UIView>& view)
{
    // The check keeps this from adding a view that is not yet a subview. The index passed counts
    // the view itself and is clamped once the view has been taken out.
    if (view && view->superview().get() == this)
        insertSubviewCore(view, m_subviews.size());
}

void UIView::sendSubviewToBack(const std::shared_ptr<UIView>& view)
{
    if (view && view->superview().get() == this)
        insertSubviewCore(view, 0);
}

void UIView::insertSubviewCore(std::shared_ptr<UIView> view, size_t index)
{
    // Inserting the view into itself or into one of its own descendants would close a loop in the
    // tree, and the walks up the superviews would never end.
    if (!view || view.get() == this || isDescendantOfView(view.get()))
        return;
    // Both are read before detaching, because the view cannot reach its old window afterwards.
    auto oldWindow = view->window();
    auto oldSuperview = view->superview();
    bool reordering = oldSuperview.get() == this;
    if (reordering) {
        m_subviews.erase(std::find(m_subviews.begin(), m_subviews.end(), view));
    } else if (oldSuperview) {
        // The old superview lets go without a callback, so a view that changes superviews gets one
        // didMoveToSuperview, sent when the new link is in place.
        oldSuperview->detachSubview(view.get());
        oldSuperview->setNeedsLayout();
    }
    // Clamped only now, since a reorder has just made the list one shorter.
    index = std::min(index, m_subviews.size());
    // The layer goes just below the layer of the view it is placed under, so layers
    // that are not views' (player or shape layers) keep their places.
    if (index < m_subviews.size())
        m_layer->insertSublayerBelow(view->m_layer, m_subviews[index]->m_layer.get());
    else
        m_layer->addSublayer(view->m_layer);
    m_subviews.insert(m_subviews.begin() + static_cast<std::ptrdiff_t>(index), view);
    // A reorder changes neither superview nor window, so it sends no callbacks and marks no
    // layout.
    if (reordering)
        return;
    // The link is set before the callbacks, so they see the new superview and window.
    view->m_superview = self();
    view->didMoveToSuperview();
    view->moveToWindow(oldWindow.get());
    // Adding a view lays out the view, its new superview and the superview's subviews.
    setNeedsLayout();
    for (const auto& sibling : m_subviews)
        sibling->setNeedsLayout();
    if (view->m_subtreeNeedsLayout)
        view->markSubtreeNeedingLayout();
}

// Unlinks the layer, the superview link and the list entry, and leaves callbacks and layout marks
// to the caller. The list entry goes last because it may be what keeps the view alive.
void UIView::detachSubview(UIView* view)
{
    auto it = std::find_if(m_subviews.begin(), m_subviews.end(), [&](const auto& s) { return s.get() == view; });
    if (it == m_subviews.end())
        return;
    view->m_layer->removeFromSuperlayer();
    view->m_superview.reset();
    m_subviews.erase(it);
}

void UIView::removeFromSuperview()
{
    auto parent = superview();
    if (!parent)
        return;
    // The superview's list may hold the last reference, and the callbacks below still need the
    // view.
    auto keepAlive = self();
    // Taken before the detach; read afterwards it would be null and moveToWindow would see no
    // change.
    auto oldWindow = window();
    parent->detachSubview(this);
    parent->setNeedsLayout();
    didMoveToSuperview();
    moveToWindow(oldWindow.get());
}

void UIView::moveToWindow(UIWindow* oldWindow)
{
    // Moving within one window, or between trees that have none, sends no didMoveToWindow.
    if (window().get() == oldWindow)
        return;
    // An explicit stack visits each view before its subviews and holds shared pointers, so a
    // callback that removes a view waiting here cannot destroy it.
    std::vector<std::shared_ptr<UIView>> pending{self()};
    while (!pending.empty()) {
        auto view = std::move(pending.back());
        pending.pop_back();
        view->didMoveToWindow();
        // Pushed in reverse so that the first subview is popped first: for [A, B], A and
        // everything below it come before B. The list is read after the callback and so includes
        // subviews the callback added.
        pending.insert(pending.end(), view->m_subviews.rbegin(), view->m_subviews.rend());
    }
}

bool UIView::isDescendantOfView(const UIView* view) const
{
    if (!view)
        return false;
    // A view counts as its own descendant, which is how insertSubviewCore also refuses other
    // loops.
    for (const UIView* v = this; v;) {
        if (v == view)
            return true;
        auto parent = v->m_superview.lock();
        v = parent.get();
    }
    return false;
}

std::shared_ptr<UIView> UIView::viewWithTag(long tag)
{
    // The view itself is tried first, then each subview's whole subtree in order, so with
    // duplicate tags the first in that order is found.
    if (m_tag == tag)
        return self();
    for (const auto& subview : m_subviews)
        if (auto found = subview->viewWithTag(tag))
            return found;
    return nullptr;
}

void UIView::didMoveToSuperview()
{
    objc::send(this, sel::didMoveToSuperview);
}

void UIView::didMoveToWindow()
{
    objc::send(this, sel::didMoveToWindow);
}

UIResponder* UIView::nextResponder() const
{
    // A view with a controller hands events to the controller first, not straight to its
    // superview. The returned pointer owns nothing.
    if (auto controller = m_viewController.lock())
        return controller.get();
    return m_superview.lock().get();
}

// Layout --------------------------------------------------------------------

void UIView::setNeedsLayout()
{
    // Two marks are kept: this one asks for the view's own layout, while the subtree mark tells a
    // pass coming from above that there is work here or below.
    m_needsLayout = true;
    markSubtreeNeedingLayout();
}

void UIView::markSubtreeNeedingLayout()
{
    m_subtreeNeedsLayout = true;
    // The climb stops at an ancestor already marked, since the mark it carries was passed on
    // upwards when it was made. Repeated marking in a deep tree therefore stays cheap.
    for (auto parent = superview(); parent && !parent->m_subtreeNeedsLayout; parent = parent->superview())
        parent->m_subtreeNeedsLayout = true;
}

void UIView::layoutSubviews()
{
    objc::send(this, sel::layoutSubviews);
}

void UIView::runLayout()
{
    // The controller is held across the layout, so the one told that layout will happen is also
    // told that it did.
    auto controller = m_viewController.lock();
    if (controller)
        controller->viewWillLayoutSubviews();
    layoutSubviews();
    if (controller)
        controller->viewDidLayoutSubviews();
}

bool UIView::layoutMarkedViews()
{
    // Layout code may remove this view from its superview and drop the last outside reference.
    auto keepAlive = self();
    if (m_needsLayout) {
        // Cleared before the layout runs, so a mark made during it is kept and reported by the
        // return value.
        m_needsLayout = false;
        runLayout();
    }
    if (m_subtreeNeedsLayout) {
        // Subviews come after the view's own layout, which may resize and so mark them; they are
        // then handled in the same pass.
        m_subtreeNeedsLayout = false;
        auto subviews = m_subviews; // layout may change the list
        // The superview is checked again because the layout of an earlier subview may have moved
        // this one elsewhere.
        for (const auto& subview : subviews)
            if (subview->superview().get() == this && (subview->m_needsLayout || subview->m_subtreeNeedsLayout))
                subview->layoutMarkedViews();
    }
    return m_needsLayout || m_subtreeNeedsLayout;
}

// Starts at this view, not at the root. A pass that leaves no marks ends the loop, and marks still
// set after the eighth pass wait for the next call.
void UIView::layoutIfNeeded()
{
    // Layout that marks views again is repeated a bounded number of times.
    for (int round = 0; round < 8 && layoutMarkedViews(); ++round) {
    }
}

CGSize UIView::sizeThatFits(CGSize size)
{
    return objc::send(this, sel::sizeThatFits, size);
}

CGSize UIView::sizeThatFitsBody(CGSize) const
{
    // The default answer is the present size, so sizeToFit does not resize a plain view that has
    // no transform.
    return bounds().size;
}

void UIView::sizeToFit()
{
    CGSize fitted = sizeThatFits(bounds().size);
    // The frame's origin is kept, so the view grows or shrinks from its top left corner.
    CGRect f = frame();
    setFrame(CGRectMake(f.origin.x, f.origin.y, fitted.width, fitted.height));
}

// Safe area -------------------------------------------------------------------

UIEdgeInsets UIView::safeAreaInsets() const
{
    UIEdgeInsets own = ownSafeAreaInsets();
    auto parent = superview();
    if (!parent)
        return own;
    // Insets are worked out up the superviews on every call and are not cached.
    UIEdgeInsets outer = parent->safeAreaInsets();
    // Besides saving the conversion, this keeps a view that hangs over its superview's edge from
    // getting insets for the overhang alone.
    if (outer == UIEdgeInsetsZero)
        return own;
    CGRect safe = convertRectFromView(UIEdgeInsetsInsetRect(parent->bounds(), outer), parent.get());
    CGRect mine = bounds();
    // Each edge counts only how far the view reaches into the unsafe strip. With a top inset of 44
    // in the superview, a view at y 20 gets 24, and one at y 100 gets 0 where the difference would
    // be -56.
    UIEdgeInsets inherited{std::max(0.0, CGRectGetMinY(safe) - CGRectGetMinY(mine)),
                           std::max(0.0, CGRectGetMinX(safe) - CGRectGetMinX(mine)),
                           std::max(0.0, CGRectGetMaxY(mine) - CGRectGetMaxY(safe)),
                           std::max(0.0, CGRectGetMaxX(mine) - CGRectGetMaxX(safe))};
    return UIEdgeInsetsMax(own, inherited);
}

void UIView::setContainerSafeAreaInsets(UIEdgeInsets insets)
{
    // An unchanged value must not cause another layout, or setting it from layout code would keep
    // marking views.
    if (insets == m_containerSafeAreaInsets)
        return;
    m_containerSafeAreaInsets = insets;
    setNeedsLayout();
    // Direct subviews are marked too, because safeAreaInsets derives theirs from their
    // superview's. Deeper views are not marked here.
    for (const auto& subview : m_subviews)
        subview->setNeedsLayout();
}

// Coordinates -----------------------------------------------------------------

CGPoint UIView::toSuperview(CGPoint p) const
{
    // The point is measured from the anchor point, transformed around it, then moved to the
    // layer's position. With bounds of 100 by 50 at the origin, a centred anchor, position (200,
    // 100) and no transform, (10, 10) becomes (-40, -15) and then (160, 85).
    CGRect b = m_layer->bounds();
    CGPoint anchor = m_layer->anchorPoint();
    CGPoint offset{p.x - (b.origin.x + b.size.width * anchor.x), p.y - (b.origin.y + b.size.height * anchor.y)};
    CGPoint moved = CGPointApplyAffineTransform(offset, m_layer->affineTransform());
    CGPoint position = m_layer->position();
    return {moved.x + position.x, moved.y + position.y};
}

CGPoint UIView::fromSuperview(CGPoint p) const
{
    // Takes the steps of toSuperview in reverse order, so it undoes them as long as the transform
    // can be inverted.
    CGPoint position = m_layer->position();
    CGPoint offset = CGPointApplyAffineTransform({p.x - position.x, p.y - position.y},
                                                 CGAffineTransformInvert(m_layer->affineTransform()));
    CGRect b = m_layer->bounds();
    CGPoint anchor = m_layer->anchorPoint();
    return {offset.x + b.origin.x + b.size.width * anchor.x, offset.y + b.origin.y + b.size.height * anchor.y};
}

// Global coordinates: those of the root's superview, which for a window is the screen.
CGPoint UIView::toGlobal(CGPoint p) const
{
    for (const UIView* v = this; v;) {
        p = v->toSuperview(p);
        auto parent = v->m_superview.lock();
        v = parent.get();
    }
    return p;
}

CGPoint UIView::fromGlobal(CGPoint p) const
{
    // Going down has to start at the root, but the links lead only upwards, so the chain is
    // collected first and then walked backwards.
    std::vector<const UIView*> chain;
    for (const UIView* v = this; v;) {
        chain.push_back(v);
        auto parent = v->m_superview.lock();
        v = parent.get();
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        p = (*it)->fromSuperview(p);
    return p;
}

const UIView* UIView::coordinateReference(const UIView* view) const
{
    // A null view stands for the window; outside a window the result is null, and callers then use
    // global coordinates.
    if (view)
        return view;
    auto w = window();
    return w ? static_cast<const UIView*>(w.get()) : nullptr;
}

CGPoint UIView::convertPointToView(CGPoint point, const UIView* view) const
{
    // Going through global coordinates means neither view has to be an ancestor of the other,
    // though both need the same root for the result to mean anything.
    CGPoint global = toGlobal(point);
    const UIView* target = coordinateReference(view);
    return target ? target->fromGlobal(global) : global;
}

CGPoint UIView::convertPointFromView(CGPoint point, const UIView* view) const
{
    const UIView* source = coordinateReference(view);
    return fromGlobal(source ? source->toGlobal(point) : point);
}

CGRect UIView::convertRectToView(const CGRect& rect, const UIView* view) const
{
    // Two opposite corners are converted, and standardizing restores a positive size when a flip
    // swaps them: x values of 30 and 10 become x 10 with width 20.
    CGPoint a = convertPointToView(rect.origin, view);
    CGPoint b = convertPointToView({CGRectGetMaxX(rect), CGRectGetMaxY(rect)}, view);
    return CGRectStandardize(CGRectMake(a.x, a.y, b.x - a.x, b.y - a.y));
}

CGRect UIView::convertRectFromView(const CGRect& rect, const UIView* view) const
{
    CGPoint a = convertPointFromView(rect.origin, view);
    CGPoint b = convertPointFromView({CGRectGetMaxX(rect), CGRectGetMaxY(rect)}, view);
    return CGRectStandardize(CGRectMake(a.x, a.y, b.x - a.x, b.y - a.y));
}

// Hit testing -----------------------------------------------------------------

std::shared_ptr<UIView> UIView::hitTest(CGPoint point, UIEvent* event)
{
    return objc::send(this, sel::hitTest_withEvent, point, event);
}

bool UIView::pointInside(CGPoint point, UIEvent* event)
{
    return objc::send(this, sel::pointInside_withEvent, point, event);
}

std::shared_ptr<UIView> UIView::hitTestBody(CGPoint point, UIEvent* event)
{
    // Failing here rules out the whole subtree, so a part of a subview outside this view's bounds
    // is not hit. The pointInside message comes last, after the plain checks.
    if (isHidden() || !m_userInteractionEnabled || alpha() < 0.01 || !pointInside(point, event))
        return nullptr;
    // Hit testing runs replaceable methods that may change the list, so a copy is walked.
    auto subviews = m_subviews;
    // Later subviews lie above earlier ones, so the search runs from the end and the topmost hit
    // wins.
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
        if (auto hit = (*it)->hitTest((*it)->fromSuperview(point), event))
            return hit;
    return self();
}

// Gesture recognizers -------------------------------------------------------------

void UIView::addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer)
{
    if (!recognizer)
        return;
    // A recognizer belongs to one view at a time, so it leaves its previous view first.
    if (auto previous = recognizer->view(); previous && previous.get() != this)
        previous->removeGestureRecognizer(recognizer.get());
    // Adding the same recognizer again does not list it twice.
    if (std::find(m_gestureRecognizers.begin(), m_gestureRecognizers.end(), recognizer) == m_gestureRecognizers.end())
        m_gestureRecognizers.push_back(recognizer);
    recognizer->attachToView(self());
}

void UIView::removeGestureRecognizer(const UIGestureRecognizer* recognizer)
{
    auto it = std::find_if(m_gestureRecognizers.begin(), m_gestureRecognizers.end(),
                           [&](const auto& r) { return r.get() == recognizer; });
    if (it == m_gestureRecognizers.end())
        return;
    (*it)->attachToView(nullptr);
    // Erased after being detached, since the list may hold its last reference.
    m_gestureRecognizers.erase(it);
}

bool UIView::gestureRecognizerShouldBegin(const UIGestureRecognizer&) const
{
    return true;
}

// A plain view has no content of its own; UILabel and UIImageView override this to draw theirs.
void UIView::drawLayerContents(cairo_t*, const CGRect&) const {}
