/*
 * Draws a blurred, tinted backdrop and keeps one content view stretched over the bounds. The
 * effect is read at draw time: drawLayerContents takes the style from m_effect, turns it into a
 * grey level and opacity, and paints that over the blur. Content lives in a subview made on first
 * request and resized at each layout.
 */
#include "platform/ui/UIVisualEffectView.h"

#include "platform/graphics/Drawing.h"

namespace {

// How far the background is blurred, in points (standard deviation).
constexpr double kBlurSigma = 15;

struct Tint {
    double white;
    double alpha;
};

Tint tintOf(UIBlurEffectStyle style)
{
    switch (style) {
    case UIBlurEffectStyle::ExtraLight:
        return {0.97, 0.6};
    case UIBlurEffectStyle::Dark:
        return {0.11, 0.73};
    case UIBlurEffectStyle::Light:
        return {1.0, 0.3};
    // Regular and Prominent have no case of their own, so both get this tint, as does an unlisted
    // number cast in through the long overload.
    default:
        return {0.97, 0.45};
    }
}

} // namespace

std::shared_ptr<UIBlurEffect> UIBlurEffect::effectWithStyle(UIBlurEffectStyle style)
{
    auto effect = objc::make<UIBlurEffect>();
    effect->m_style = style;
    return effect;
}

void UIVisualEffectView::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::layoutSubviews, [](objc::Object* self, SEL) {
        auto* view = static_cast<UIVisualEffectView*>(self);
        // Sizing comes before the super call, so the superclass's layout step already sees the
        // content view at its new size.
        view->contentView()->setFrame(view->bounds());
        objc::sendSuper(UIVisualEffectView::objcClass(), self, sel::layoutSubviews);
    });
}

std::shared_ptr<UIVisualEffectView> UIVisualEffectView::createWithEffect(std::shared_ptr<UIVisualEffect> effect,
                                                                         const CGRect& frame)
{
    auto view = UIView::create<UIVisualEffectView>(frame);
    if (view) {
        view->setEffect(std::move(effect));
        view->contentView();
    }
    return view;
}

std::shared_ptr<UIView> UIVisualEffectView::contentView()
{
    if (!m_contentView) {
        m_contentView = UIView::create(bounds());
        addSubview(m_contentView);
    }
    return m_contentView;
}

void UIVisualEffectView::drawLayerContents(cairo_t* cr, const CGRect& bounds) const
{
    // A null effect and one that is not a blur both fail this cast, leaving the layer undrawn.
    auto* blur = dynamic_cast<const UIBlurEffect*>(m_effect.get());
    if (!blur)
        return;
    nv::draw::blurBackdrop(cr, bounds, kBlurSigma);
    Tint tint = tintOf(blur->style());
    cairo_set_source_rgba(cr, tint.white, tint.white, tint.white, tint.alpha);
    cairo_rectangle(cr, bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height);
    cairo_fill(cr);
}
