#pragma once
// A layer: the drawable part of a view, or a free-standing drawing (shape layers,
// player layers) inside a view's layer. A layer has bounds, a position of its anchor
// point in its superlayer, an affine transform about that anchor point, opacity,
// background, border, corner radius, clipping, shadow and sublayers in drawing order.
//
// The renderer walks the layer tree and calls drawContents() on each layer between
// its background and its sublayers. Subclasses override drawContents to draw
// themselves (the platform's media layer draws its video frame there), so the
// renderer needs to know nothing about them.

#include "platform/dispatch/Clock.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/UIColor.h"
#include "platform/objc/NSObject.h"
#include "platform/ui/CAAnimation.h"

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class UIView;

class CALayer : public NSObject {
    NV_OBJC_CLASS(CALayer, NSObject)
public:
    static std::shared_ptr<CALayer> layer();

    CALayer() = default;
    ~CALayer() override;

    // Geometry. The frame is derived from bounds, position, anchor point and transform.
    CGRect bounds() const { return m_bounds; }
    void setBounds(const CGRect& bounds) { m_bounds = bounds; }
    CGPoint position() const { return m_position; }
    void setPosition(CGPoint position) { m_position = position; }
    CGPoint anchorPoint() const { return m_anchorPoint; }
    void setAnchorPoint(CGPoint anchor) { m_anchorPoint = anchor; }
    CGAffineTransform affineTransform() const { return m_transform; }
    void setAffineTransform(const CGAffineTransform& transform) { m_transform = transform; }
    CGRect frame() const;
    void setFrame(const CGRect& frame);

    // Appearance.
    float opacity() const { return m_opacity; }
    void setOpacity(float opacity) { m_opacity = opacity; }
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden) { m_hidden = hidden; }
    bool masksToBounds() const { return m_masksToBounds; }
    void setMasksToBounds(bool masks) { m_masksToBounds = masks; }
    const std::optional<UIColor>& backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(std::optional<UIColor> color) { m_backgroundColor = std::move(color); }
    CGFloat borderWidth() const { return m_borderWidth; }
    void setBorderWidth(CGFloat width) { m_borderWidth = width; }
    const std::optional<UIColor>& borderColor() const { return m_borderColor; }
    void setBorderColor(std::optional<UIColor> color) { m_borderColor = std::move(color); }
    CGFloat cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(CGFloat radius) { m_cornerRadius = radius; }

    // Shadow of the layer's drawn shape, blurred by shadowRadius.
    const std::optional<UIColor>& shadowColor() const { return m_shadowColor; }
    void setShadowColor(std::optional<UIColor> color) { m_shadowColor = std::move(color); }
    float shadowOpacity() const { return m_shadowOpacity; }
    void setShadowOpacity(float opacity) { m_shadowOpacity = opacity; }
    CGSize shadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(CGSize offset) { m_shadowOffset = offset; }
    CGFloat shadowRadius() const { return m_shadowRadius; }
    void setShadowRadius(CGFloat radius) { m_shadowRadius = radius; }

    // The layer tree. A layer has at most one superlayer; adding it elsewhere moves it.
    const std::vector<std::shared_ptr<CALayer>>& sublayers() const { return m_sublayers; }
    CALayer* superlayer() const { return m_superlayer; }
    void addSublayer(std::shared_ptr<CALayer> layer);
    // Index clamped to the number of sublayers.
    void insertSublayerAtIndex(std::shared_ptr<CALayer> layer, size_t index);
    void insertSublayerBelow(std::shared_ptr<CALayer> layer, const CALayer* sibling);
    void insertSublayerAbove(std::shared_ptr<CALayer> layer, const CALayer* sibling);
    void removeFromSuperlayer();

    // The view whose layer this is (nullptr for free-standing layers).
    UIView* delegate() const { return m_delegate; }
    void setDelegate(UIView* view) { m_delegate = view; }

    // Animations. A key names an animation so it can be replaced or removed; an empty
    // key gets a unique one. Finished animations (removed on completion) are gone.
    void addAnimation(std::shared_ptr<CAAnimation> animation, std::string key);
    std::shared_ptr<CAAnimation> animationForKey(std::string_view key) const;
    std::vector<std::string> animationKeys() const;
    void removeAnimationForKey(std::string_view key);
    void removeAllAnimations();

    // What the screen shows at `now`: the model values under running animations.
    float presentationOpacity(nv::TimePoint now) const;
    CGPoint presentationPosition(nv::TimePoint now) const;
    CGRect presentationBounds(nv::TimePoint now) const;
    CGAffineTransform presentationTransform(nv::TimePoint now) const;
    std::optional<UIColor> presentationBackgroundColor(nv::TimePoint now) const;

    // Draws the layer's own content into `cr`, set up in the layer's coordinates,
    // after the background and before the sublayers and the border. The base draws
    // what its view draws.
    virtual void drawContents(cairo_t* cr, const CGRect& bounds) const;

    // Whether drawContents would draw anything new, for contents that change with
    // time by themselves (a playing video): a number that stays the same for as long
    // as they draw the same, or nullopt when something new is due. Contents that
    // change only through the run loop's work (the base) answer 0.
    virtual std::optional<std::uint64_t> timedContentsStamp() const { return 0; }

protected:
    // The presented value of a scalar key path with the given model value.
    double presentedScalar(std::string_view keyPath, double model, nv::TimePoint now) const;

private:
    struct RunningAnimation {
        std::string key;
        std::shared_ptr<CAAnimation> animation;
        nv::TimePoint start;
    };

    template <typename T>
    T presented(std::string_view keyPath, const T& model, nv::TimePoint now) const;
    bool isLive(const RunningAnimation& running, nv::TimePoint now) const;
    void pruneFinished(nv::TimePoint now);
    void detachSublayer(CALayer* layer);

    CGRect m_bounds;
    CGPoint m_position;
    CGPoint m_anchorPoint{0.5, 0.5};
    CGAffineTransform m_transform;
    float m_opacity = 1;
    bool m_hidden = false;
    bool m_masksToBounds = false;
    std::optional<UIColor> m_backgroundColor;
    CGFloat m_borderWidth = 0;
    std::optional<UIColor> m_borderColor = UIColor::blackColor();
    CGFloat m_cornerRadius = 0;
    std::optional<UIColor> m_shadowColor = UIColor::blackColor();
    float m_shadowOpacity = 0;
    CGSize m_shadowOffset{0, -3};
    CGFloat m_shadowRadius = 3;

    std::vector<std::shared_ptr<CALayer>> m_sublayers;
    CALayer* m_superlayer = nullptr;
    UIView* m_delegate = nullptr;
    std::vector<RunningAnimation> m_animations;
    unsigned long m_nextAnimationNumber = 0;
};
