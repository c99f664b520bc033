#pragma once
// The bar at the top of a navigation controller: 44 points of title and buttons
// below the status bar, over a background that reaches up under the status bar (88
// points in all, or 64 with a 20-point status bar). The background is a blur
// (UIVisualEffectView) while the bar is translucent and has no background image,
// opaque when it is not translucent, and the image when one is set; a hairline (or
// the shadow image) runs along its bottom edge. An empty background image and an
// empty shadow image leave nothing drawn at all.
//
// The bar shows the top item's title in the middle, its right item on the right,
// and on the left its left item or else a back button titled after the item below.

#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIVisualEffectView.h"
#include "platform/ui/containers/UINavigationItem.h"

#include <functional>
#include <memory>

enum class UIBarMetrics : long { Default = 0, Compact = 1 };

// The bar's background, reaching under the status bar.
class UIBarBackground : public UIView {
    NV_OBJC_CLASS(UIBarBackground, UIView)
};

// The back button: a chevron and the title of the page it leads back to.
class UINavigationBarBackButton : public UIButton {
    NV_OBJC_CLASS(UINavigationBarBackButton, UIButton)
public:
    static void registerMethods(objc::Class* cls);
    static constexpr CGFloat kChevronWidth = 22;

    void drawLayerContents(cairo_t* cr, const CGRect& bounds) const override;
};

class UINavigationBar : public UIView {
    NV_OBJC_CLASS(UINavigationBar, UIView)
public:
    static void registerMethods(objc::Class* cls);

    static constexpr CGFloat kContentHeight = 44;
    static constexpr CGFloat kItemMargin = 16;
    // How far the status bar reaches down on the current device: 44 points with a
    // tall status bar, else 20.
    static CGFloat statusBarAreaHeight();

    UINavigationBar();

    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool translucent);
    // A null image takes the image away; an empty image draws nothing.
    void setBackgroundImage(std::shared_ptr<const UIImage> image, UIBarMetrics metrics);
    std::shared_ptr<const UIImage> backgroundImageForBarMetrics(UIBarMetrics metrics) const;
    void setShadowImage(std::shared_ptr<const UIImage> image);
    const std::shared_ptr<const UIImage>& shadowImage() const { return m_shadowImage; }

    // What is shown: the top item and the one below it (whose page the back button
    // returns to), set by the navigation controller.
    void showItems(std::shared_ptr<UINavigationItem> top, std::shared_ptr<UINavigationItem> back);
    std::shared_ptr<UINavigationItem> topItem() const { return m_topItem; }
    std::shared_ptr<UINavigationItem> backItem() const { return m_backItem; }
    // What a tap on the back button does; set by the navigation controller.
    void setBackAction(std::function<void()> action) { m_backAction = std::move(action); }

    const std::shared_ptr<UIBarBackground>& backgroundView() const { return m_background; }
    const std::shared_ptr<UIVisualEffectView>& backgroundEffectView() const { return m_effect; }
    const std::shared_ptr<UIImageView>& shadowView() const { return m_shadow; }
    const std::shared_ptr<UILabel>& titleLabel() const { return m_titleLabel; }
    const std::shared_ptr<UINavigationBarBackButton>& backButton() const { return m_backButton; }

private:
    void layoutBar();
    void updateBackground();
    std::shared_ptr<UIView> viewForItem(const std::shared_ptr<UIBarButtonItem>& item);

    bool m_translucent = true;
    std::shared_ptr<const UIImage> m_backgroundImage;
    std::shared_ptr<const UIImage> m_shadowImage;
    std::shared_ptr<UIBarBackground> m_background;
    std::shared_ptr<UIVisualEffectView> m_effect;
    std::shared_ptr<UIImageView> m_backgroundImageView;
    std::shared_ptr<UIImageView> m_shadow;
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UINavigationBarBackButton> m_backButton;
    std::shared_ptr<UIView> m_leftView;
    std::shared_ptr<UIView> m_rightView;
    std::shared_ptr<UINavigationItem> m_topItem;
    std::shared_ptr<UINavigationItem> m_backItem;
    std::function<void()> m_backAction;
};
