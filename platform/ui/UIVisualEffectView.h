#pragma once
// Visual-effect views: a blur of what lies behind the view, lightened or darkened by
// its style, or nothing at all without an effect. Content goes in contentView.

#include "platform/objc/NSObject.h"
#include "platform/ui/UIView.h"

#include <memory>

enum class UIBlurEffectStyle : long { ExtraLight = 0, Light = 1, Dark = 2, Regular = 4, Prominent = 5 };

class UIVisualEffect : public NSObject {
    NV_OBJC_CLASS(UIVisualEffect, NSObject)
};

class UIBlurEffect : public UIVisualEffect {
    NV_OBJC_CLASS(UIBlurEffect, UIVisualEffect)
public:
    static std::shared_ptr<UIBlurEffect> effectWithStyle(UIBlurEffectStyle style);
    static std::shared_ptr<UIBlurEffect> effectWithStyle(long style)
    {
        return effectWithStyle(static_cast<UIBlurEffectStyle>(style));
    }
    UIBlurEffectStyle style() const { return m_style; }

private:
    UIBlurEffectStyle m_style = UIBlurEffectStyle::Light;
};

class UIVisualEffectView : public UIView {
    NV_OBJC_CLASS(UIVisualEffectView, UIView)
public:
    static void registerMethods(objc::Class* cls);

    // initWithEffect: (a null effect shows nothing).
    static std::shared_ptr<UIVisualEffectView> createWithEffect(std::shared_ptr<UIVisualEffect> effect,
                                                                const CGRect& frame = CGRectZero);

    const std::shared_ptr<UIVisualEffect>& effect() const { return m_effect; }
    void setEffect(std::shared_ptr<UIVisualEffect> effect) { m_effect = std::move(effect); }
    // Where content goes; it fills the view.
    std::shared_ptr<UIView> contentView();

    void drawLayerContents(cairo_t* cr, const CGRect& bounds) const override;

private:
    std::shared_ptr<UIVisualEffect> m_effect;
    std::shared_ptr<UIView> m_contentView;
};
