/*
 * Draws a navigation bar from a group of background views, a centred title, a back button and at
 * most one view on each side. The setters for translucency and images all end in updateBackground,
 * which works out afresh what is visible. Contents take another path: showItems only stores the
 * two items and requests a layout, and layoutBar reads them in the next layout pass, as it does
 * after a change in the top item. There the side views come first, because the back button depends
 * on the left one and the title's room on both.
 */
#include "platform/ui/containers/UINavigationBar.h"

#include "platform/graphics/TextLayout.h"
#include "platform/ui/DeviceProfile.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr UIColor kOpaqueBarColor{249 / 255.0, 249 / 255.0, 249 / 255.0, 1};
constexpr UIColor kHairlineColor{0, 0, 0, 0.3};
constexpr CGFloat kHairlineThickness = 0.5;
constexpr CGFloat kBackButtonLeft = 8;
// The text of a back button whose page has no short title.
constexpr const char* kBackTitle = "返回";
// Compared with the string's size in bytes, so six characters of three bytes just fit, a seventh
// makes 21 and is too long, and so is a Latin title of 19 letters.
constexpr size_t kLongestBackTitle = 18; // bytes of UTF-8, about six Chinese characters

} // namespace

void UINavigationBarBackButton::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::layoutSubviews, [](objc::Object* self, SEL) {
        // The superclass lays out first and the label's frame is then replaced, so the order
        // matters. A button 60 wide gives the label 38 points from x = 22; the max keeps the width
        // from going negative in a button narrower than the chevron.
        objc::sendSuper(UINavigationBarBackButton::objcClass(), self, sel::layoutSubviews);
        auto* button = static_cast<UINavigationBarBackButton*>(self);
        CGRect b = button->bounds();
        button->titleLabel()->setFrame(CGRectMake(kChevronWidth, 0, std::max(0.0, b.size.width - kChevronWidth), b.size.height));
    });
}

void UINavigationBarBackButton::drawLayerContents(cairo_t* cr, const CGRect& bounds) const
{
    // Using the current title colour makes the chevron fade together with the text while the
    // button is pressed.
    UIColor c = currentTitleColor().value_or(UIColor::systemBlueColor());
    CGFloat mid = CGRectGetMidY(bounds);
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // In a button 44 high the middle is 22, so the stroke runs from (14, 12) to the tip at (4, 22)
    // and back to (14, 32). With half the line width added it ends at 15.5, clear of the label at
    // 22.
    cairo_move_to(cr, 14, mid - 10);
    cairo_line_to(cr, 4, mid);
    cairo_line_to(cr, 14, mid + 10);
    cairo_stroke(cr);
}

CGFloat UINavigationBar::statusBarAreaHeight()
{
    // Only two results are possible: a profile with a status bar of 47 points also gives 44.
    return nv::device::currentProfile().statusBarHeight > 20 ? 44 : 20;
}

void UINavigationBar::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::initWithFrame, [](objc::Object* self, SEL, CGRect frame) {
        id result = objc::sendSuper(UINavigationBar::objcClass(), self, sel::initWithFrame, frame);
        auto* bar = static_cast<UINavigationBar*>(self);
        // Later subviews are drawn above earlier ones, so the background has to be added first.
        bar->addSubview(bar->m_background);
        bar->addSubview(bar->m_titleLabel);
        bar->addSubview(bar->m_backButton);
        return result;
    });
    cls->addMethod(sel::layoutSubviews, [](objc::Object* self, SEL) {
        objc::sendSuper(UINavigationBar::objcClass(), self, sel::layoutSubviews);
        static_cast<UINavigationBar*>(self)->layoutBar();
    });
}

UINavigationBar::UINavigationBar()
    : m_background(UIView::create<UIBarBackground>())
    , m_effect(UIVisualEffectView::createWithEffect(UIBlurEffect::effectWithStyle(UIBlurEffectStyle::Prominent)))
    , m_backgroundImageView(UIView::create<UIImageView>())
    , m_shadow(UIView::create<UIImageView>())
    , m_titleLabel(UIView::create<UILabel>())
    , m_backButton(UIView::create<UINavigationBarBackButton>())
{
    // The background reaches beyond the bar and must not take touches. Inside it the blur lies
    // lowest, then the image, then the shadow line.
    m_background->setUserInteractionEnabled(false);
    m_background->addSubview(m_effect);
    m_background->addSubview(m_backgroundImageView);
    m_background->addSubview(m_shadow);
    m_backgroundImageView->setContentMode(UIViewContentMode::ScaleToFill);
    m_titleLabel->setFont(UIFont::boldSystemFontOfSize(17));
    m_titleLabel->setTextAlignment(NSTextAlignment::Center);
    m_backButton->setTitleColor(UIColor::systemBlueColor(), UIControlStateNormal);
    m_backButton->setTitleColor(UIColor::systemBlueColor().colorWithAlphaComponent(0.2), UIControlStateHighlighted);
    m_backButton->titleLabel()->setFont(UIFont::systemFontOfSize(17));
    m_backButton->titleLabel()->setTextAlignment(NSTextAlignment::Left);
    m_backButton->setHidden(true);
    // The action is copied before the call, so it may replace the stored one while it runs without
    // destroying the function being executed.
    m_backButton->addAction([this](UIControl&) {
        if (auto action = m_backAction)
            action();
    }, UIControlEventTouchUpInside);
    updateBackground();
}

void UINavigationBar::setTranslucent(bool translucent)
{
    m_translucent = translucent;
    updateBackground();
}

void UINavigationBar::setBackgroundImage(std::shared_ptr<const UIImage> image, UIBarMetrics)
{
    // The metrics argument is not used: one image serves every bar size, and the getter returns it
    // for any metrics.
    m_backgroundImage = std::move(image);
    updateBackground();
}

std::shared_ptr<const UIImage> UINavigationBar::backgroundImageForBarMetrics(UIBarMetrics) const
{
    return m_backgroundImage;
}

void UINavigationBar::setShadowImage(std::shared_ptr<const UIImage> image)
{
    m_shadowImage = std::move(image);
    updateBackground();
}

void UINavigationBar::updateBackground()
{
    bool image = m_backgroundImage != nullptr;
    // A set image switches off both blur and opaque colour, even when it is empty; the image view
    // is then hidden as well, which leaves the background clear. Without an image exactly one of
    // blur and colour shows.
    m_effect->setHidden(image || !m_translucent);
    m_background->setBackgroundColor(!image && !m_translucent ? std::optional<UIColor>(kOpaqueBarColor) : std::nullopt);
    m_backgroundImageView->setImage(m_backgroundImage);
    // The null test comes first, so isEmpty is not called on a missing image.
    m_backgroundImageView->setHidden(!image || m_backgroundImage->isEmpty());
    if (m_shadowImage) {
        m_shadow->setImage(m_shadowImage);
        m_shadow->setBackgroundColor(std::nullopt);
        m_shadow->setHidden(m_shadowImage->isEmpty());
    } else {
        m_shadow->setImage(nullptr);
        m_shadow->setBackgroundColor(kHairlineColor);
        m_shadow->setHidden(false);
    }
}

void UINavigationBar::showItems(std::shared_ptr<UINavigationItem> top, std::shared_ptr<UINavigationItem> back)
{
    // An item that is no longer on top must stop asking this bar for layout. If the same item is
    // shown again, its handler is simply set anew below.
    if (m_topItem && m_topItem != top)
        m_topItem->setChangeHandler(nullptr);
    m_topItem = std::move(top);
    m_backItem = std::move(back);
    if (m_topItem)
        m_topItem->setChangeHandler([this] { setNeedsLayout(); });
    setNeedsLayout();
}

std::shared_ptr<UIView> UINavigationBar::viewForItem(const std::shared_ptr<UIBarButtonItem>& item)
{
    if (!item)
        return nullptr;
    if (item->customView())
        return item->customView();
    auto button = UIButton::buttonWithType(UIButtonType::System);
    button->setTitle(item->title(), UIControlStateNormal);
    button->titleLabel()->setFont(item->style() == UIBarButtonItemStyle::Done ? UIFont::boldSystemFontOfSize(17)
                                                                            : UIFont::systemFontOfSize(17));
    // Rounded up so that the text is not cut: a line of 33.2 points gets a button of 34.
    CGFloat width = std::ceil(nv::typeset::lineWidth(item->title(), button->titleLabel()->font()));
    button->setFrame(CGRectMake(0, 0, width, kContentHeight));
    // The button holds its item weakly, so a button that outlives the item does nothing when
    // tapped.
    std::weak_ptr<UIBarButtonItem> weakItem = item;
    button->addAction([weakItem](UIControl&) {
        if (auto item = weakItem.lock())
            item->sendAction();
    }, UIControlEventTouchUpInside);
    return button;
}

void UINavigationBar::layoutBar()
{
    CGRect b = bounds();
    CGFloat above = statusBarAreaHeight();
    // With a status bar area of 44 and a bar 44 high, the background starts at -44 and is 88 high.
    // The views inside it use its own bounds, which start at zero.
    m_background->setFrame(CGRectMake(0, -above, b.size.width, b.size.height + above));
    CGRect background = m_background->bounds();
    m_effect->setFrame(background);
    m_backgroundImageView->setFrame(background);
    // The line starts where the background ends, so it lies just below it and would vanish if the
    // background clipped its subviews.
    m_shadow->setFrame(CGRectMake(0, background.size.height, background.size.width, kHairlineThickness));

    // Items: each kept while it is the same view, replaced otherwise.
    auto place = [&](std::shared_ptr<UIView>& slot, const std::shared_ptr<UIBarButtonItem>& item) {
        std::shared_ptr<UIView> wanted = item && item->customView() ? item->customView() : nullptr;
        bool keep = slot && ((wanted && slot == wanted) || (!wanted && item && !item->customView() && slot->superview()));
        if (!keep) {
            // A custom view may have been moved to another parent in the meantime, so it is taken
            // out only if it is still in this bar.
            if (slot && slot->superview().get() == this)
                slot->removeFromSuperview();
            slot = viewForItem(item);
            if (slot)
                addSubview(slot);
        }
    };
    auto left = m_topItem ? m_topItem->leftBarButtonItem() : nullptr;
    auto right = m_topItem ? m_topItem->rightBarButtonItem() : nullptr;
    place(m_leftView, left);
    place(m_rightView, right);

    CGFloat leftEnd = 0;
    if (m_leftView) {
        // The item keeps its own size and is centred in height: a view 60 by 30 is placed at (16,
        // 7), and leftEnd becomes 76.
        CGSize size = m_leftView->frame().size;
        m_leftView->setFrame(CGRectMake(kItemMargin, (kContentHeight - size.height) / 2, size.width, size.height));
        leftEnd = kItemMargin + size.width;
    }
    // A left item takes the back button's place, and the top item can also hide it.
    bool back = !m_leftView && m_backItem && !(m_topItem && m_topItem->hidesBackButton());
    m_backButton->setHidden(!back);
    if (back) {
        // The short title is preferred to the page's own title; if the chosen one is empty or too
        // long, the general text is used.
        std::string title = m_backItem->backButtonTitle().value_or(m_backItem->title());
        if (title.empty() || title.size() > kLongestBackTitle)
            title = kBackTitle;
        m_backButton->setTitle(title, UIControlStateNormal);
        CGFloat width = UINavigationBarBackButton::kChevronWidth
            + std::ceil(nv::typeset::lineWidth(title, m_backButton->titleLabel()->font()));
        m_backButton->setFrame(CGRectMake(kBackButtonLeft, 0, width, kContentHeight));
        leftEnd = kBackButtonLeft + width;
    }
    CGFloat rightStart = b.size.width;
    if (m_rightView) {
        CGSize size = m_rightView->frame().size;
        m_rightView->setFrame(
            CGRectMake(b.size.width - kItemMargin - size.width, (kContentHeight - size.height) / 2, size.width, size.height));
        rightStart = b.size.width - kItemMargin - size.width;
    }

    // The title in the middle of the bar, as wide as the items on both sides leave.
    m_titleLabel->setText(m_topItem ? m_topItem->title() : "");
    // The wider side counts for both, so that the title stays centred. In a bar 375 wide with
    // leftEnd 76 and 40 taken on the right, side is 84 and the title gets at most 207 points. The
    // outer max gives zero width when the sides leave no room.
    CGFloat side = std::max(leftEnd, b.size.width - rightStart) + 8;
    CGFloat width = std::max(0.0, std::min(std::ceil(nv::typeset::lineWidth(m_titleLabel->text(), m_titleLabel->font())),
                                           b.size.width - 2 * side));
    m_titleLabel->setFrame(CGRectMake((b.size.width - width) / 2, 0, width, kContentHeight));
}
