/*
 * Keeps a tree of layers, their model geometry and the animations running on them. A parent shares
 * ownership of its sublayers while each sublayer points back with a plain pointer, so insertion,
 * detaching and destruction must change both sides together. Animations are stored with a fixed
 * start time, and the presentation methods work out the value to show at a given moment without
 * writing to the model.
 */
#include "platform/ui/CALayer.h"

#include "platform/ui/UIView.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<CALayer> CALayer::layer()
{
    return objc::make<CALayer>();
}

CALayer::~CALayer()
{
    // A sublayer held elsewhere can outlive this layer, and its back pointer would otherwise
    // dangle.
    for (const auto& sublayer : m_sublayers)
        sublayer->m_superlayer = nullptr;
}

CGRect CALayer::frame() const
{
    // The bounds' size is laid around the anchor point as origin, so the transform turns about the
    // anchor. A 100 by 50 layer with anchor (0.5, 0.5) and position (200, 100) gets the frame
    // origin (150, 75).
    CGRect local = CGRectMake(-m_bounds.size.width * m_anchorPoint.x, -m_bounds.size.height * m_anchorPoint.y,
                              m_bounds.size.width, m_bounds.size.height);
    return CGRectOffset(CGRectApplyAffineTransform(local, m_transform), m_position.x, m_position.y);
}

void CALayer::setFrame(const CGRect& frame)
{
    CGRect r = CGRectStandardize(frame);
    if (CGAffineTransformIsIdentity(m_transform)) {
        // The size, and the anchor point placed within the rectangle.
        m_bounds.size = r.size;
        m_position = CGPointMake(r.origin.x + r.size.width * m_anchorPoint.x, r.origin.y + r.size.height * m_anchorPoint.y);
        return;
    }
    // Under a transform the frame is the box around the transformed bounds: the size
    // whose box has the frame's size (kept when no size has, as at 45 degrees), and
    // the position that puts the box's centre at the frame's centre.
    const CGAffineTransform& t = m_transform;
    // The box around a turned w by h rectangle is |a|w + |c|h wide and |b|w + |d|h high; the lines
    // below solve these two equations for w and h. For a quarter turn, a 100 by 50 frame gives
    // bounds of 50 by 100.
    const double a = std::fabs(t.a), b = std::fabs(t.b), c = std::fabs(t.c), d = std::fabs(t.d);
    const double determinant = a * d - c * b;
    if (std::fabs(determinant) > 1e-9) {
        const double width = (d * r.size.width - c * r.size.height) / determinant;
        const double height = (a * r.size.height - b * r.size.width) / determinant;
        // Some frames have no exact solution: at 30 degrees, 100 by 20 solves to a height of about
        // -65, which becomes 0.
        m_bounds.size = CGSizeMake(std::max(0.0, width), std::max(0.0, height));
    }
    // The centre of the bounds relative to the anchor point; transformed, it is how far the box's
    // centre lies from the position.
    const double cx = (0.5 - m_anchorPoint.x) * m_bounds.size.width;
    const double cy = (0.5 - m_anchorPoint.y) * m_bounds.size.height;
    m_position = CGPointMake(CGRectGetMidX(r) - (t.a * cx + t.c * cy + t.tx), CGRectGetMidY(r) - (t.b * cx + t.d * cy + t.ty));
}

// Erasing may release the list's reference, yet the layer is written to afterwards, so the caller
// must hold a shared pointer to it.
void CALayer::detachSublayer(CALayer* layer)
{
    auto it = std::find_if(m_sublayers.begin(), m_sublayers.end(), [&](const auto& s) { return s.get() == layer; });
    if (it != m_sublayers.end())
        m_sublayers.erase(it);
    layer->m_superlayer = nullptr;
}

void CALayer::addSublayer(std::shared_ptr<CALayer> layer)
{
    insertSublayerAtIndex(std::move(layer), m_sublayers.size());
}

void CALayer::insertSublayerAtIndex(std::shared_ptr<CALayer> layer, size_t index)
{
    if (!layer || layer.get() == this)
        return;
    if (layer->m_superlayer)
        layer->m_superlayer->detachSublayer(layer.get());
    layer->m_superlayer = this;
    // Clamped only after detaching, which may have shortened this very list: adding a layer again
    // to a parent of three asks for index 3 and gets 2.
    index = std::min(index, m_sublayers.size());
    m_sublayers.insert(m_sublayers.begin() + static_cast<std::ptrdiff_t>(index), std::move(layer));
}

void CALayer::insertSublayerBelow(std::shared_ptr<CALayer> layer, const CALayer* sibling)
{
    if (!layer)
        return;
    // Detached before the sibling is looked up, so the index found is not off by one. Moving A
    // below C in [A, B, C] leaves [B, C], finds C at 1 and gives [B, A, C].
    if (layer->m_superlayer == this)
        detachSublayer(layer.get());
    auto it = std::find_if(m_sublayers.begin(), m_sublayers.end(), [&](const auto& s) { return s.get() == sibling; });
    // An unknown sibling puts the layer first in the list; insertSublayerAbove puts it last
    // instead.
    insertSublayerAtIndex(std::move(layer), it == m_sublayers.end() ? 0 : size_t(it - m_sublayers.begin()));
}

void CALayer::insertSublayerAbove(std::shared_ptr<CALayer> layer, const CALayer* sibling)
{
    if (!layer)
        return;
    if (layer->m_superlayer == this)
        detachSublayer(layer.get());
    auto it = std::find_if(m_sublayers.begin(), m_sublayers.end(), [&](const auto& s) { return s.get() == sibling; });
    insertSublayerAtIndex(std::move(layer), it == m_sublayers.end() ? m_sublayers.size() : size_t(it - m_sublayers.begin()) + 1);
}

void CALayer::removeFromSuperlayer()
{
    if (m_superlayer) {
        // The parent's list may hold the last reference, and this object must survive until
        // detachSublayer has cleared its back pointer.
        auto keepAlive = std::static_pointer_cast<CALayer>(shared_from_this());
        m_superlayer->detachSublayer(this);
    }
}

bool CALayer::isLive(const RunningAnimation& running, nv::TimePoint now) const
{
    const CAAnimation& a = *running.animation;
    // A finished animation that is not removed on completion stays live, which lets a forward fill
    // keep showing its end value.
    return !a.hasFinishedAt(running.start, now) || !a.isRemovedOnCompletion();
}

void CALayer::pruneFinished(nv::TimePoint now)
{
    std::erase_if(m_animations, [&](const RunningAnimation& r) { return !isLive(r, now); });
}

void CALayer::addAnimation(std::shared_ptr<CAAnimation> animation, std::string key)
{
    if (!animation)
        return;
    nv::TimePoint now = nv::now();
    pruneFinished(now);
    // An unnamed animation gets a numbered key and runs beside the others; a named one replaces
    // the animation already under that key.
    if (key.empty())
        key = "animation-" + std::to_string(m_nextAnimationNumber++);
    else
        removeAnimationForKey(key);
    // The offset is read once, here, while the duration is read from the shared animation at every
    // query.
    nv::TimePoint start = now + nv::seconds(animation->beginOffset());
    m_animations.push_back({std::move(key), std::move(animation), start});
}

std::shared_ptr<CAAnimation> CALayer::animationForKey(std::string_view key) const
{
    nv::TimePoint now = nv::now();
    for (const auto& running : m_animations)
        if (running.key == key && isLive(running, now))
            return running.animation;
    return nullptr;
}

std::vector<std::string> CALayer::animationKeys() const
{
    nv::TimePoint now = nv::now();
    std::vector<std::string> keys;
    for (const auto& running : m_animations)
        if (isLive(running, now))
            keys.push_back(running.key);
    return keys;
}

void CALayer::removeAnimationForKey(std::string_view key)
{
    std::erase_if(m_animations, [&](const RunningAnimation& r) { return r.key == key; });
}

void CALayer::removeAllAnimations()
{
    m_animations.clear();
}

// Starts from the model value and lets each matching animation replace it, so the one added last
// wins. Values are not summed, and a missing end value stands for the model's, not for an earlier
// animation's result.
template <typename T>
T CALayer::presented(std::string_view keyPath, const T& model, nv::TimePoint now) const
{
    T value = model;
    for (const auto& running : m_animations) {
        auto* basic = dynamic_cast<const CABasicAnimation*>(running.animation.get());
        if (!basic || basic->keyPath() != keyPath || !isLive(running, now))
            continue;
        CAFillMode fill = basic->fillMode();
        bool fillsBackwards = fill == CAFillMode::Backwards || fill == CAFillMode::Both;
        bool fillsForwards = fill == CAFillMode::Forwards || fill == CAFillMode::Both;
        // While waiting, progress is 0, so a backward fill shows the start value.
        if (now < running.start && !fillsBackwards)
            continue;
        if (basic->hasFinishedAt(running.start, now) && !fillsForwards)
            continue;
        CAAnimationValue from = basic->fromValue().value_or(CAAnimationValue(model));
        CAAnimationValue to = basic->toValue().value_or(CAAnimationValue(model));
        CAAnimationValue blended = nv::animation::interpolate(from, to, basic->progressAt(running.start, now));
        // A result of another kind than the property, such as a number for a position, is ignored.
        if (const T* v = std::get_if<T>(&blended))
            value = *v;
    }
    return value;
}

double CALayer::presentedScalar(std::string_view keyPath, double model, nv::TimePoint now) const
{
    return presented<double>(keyPath, model, now);
}

float CALayer::presentationOpacity(nv::TimePoint now) const
{
    // The type is named because the variant holds double, not float.
    return static_cast<float>(presented<double>("opacity", m_opacity, now));
}

CGPoint CALayer::presentationPosition(nv::TimePoint now) const
{
    return presented<CGPoint>("position", m_position, now);
}

CGRect CALayer::presentationBounds(nv::TimePoint now) const
{
    return presented<CGRect>("bounds", m_bounds, now);
}

CGAffineTransform CALayer::presentationTransform(nv::TimePoint now) const
{
    return presented<CGAffineTransform>("transform", m_transform, now);
}

std::optional<UIColor> CALayer::presentationBackgroundColor(nv::TimePoint now) const
{
    // With no model colour the result is empty, whatever animations are running.
    if (!m_backgroundColor)
        return std::nullopt;
    return presented<UIColor>("backgroundColor", *m_backgroundColor, now);
}

void CALayer::drawContents(cairo_t* cr, const CGRect& bounds) const
{
    if (m_delegate)
        m_delegate->drawLayerContents(cr, bounds);
}
