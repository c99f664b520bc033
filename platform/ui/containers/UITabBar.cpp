/*
 * Draws a row of equal tab buttons over a blur, with a near-white strip below. setTabs rebuilds
 * the buttons and keeps the handler; a tap reports its index but leaves the colours alone, so the
 * owner answers by calling setSelectedIndex. The frames are worked out at layout time from the
 * bar's current size.
 */
#include "platform/ui/containers/UITabBar.h"

namespace {

constexpr UIColor kStripColor{248 / 255.0, 248 / 255.0, 248 / 255.0, 0.94};

} // namespace

void UITabBar::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::initWithFrame, [](objc::Object* self, SEL, CGRect frame) {
        id result = objc::sendSuper(UITabBar::objcClass(), self, sel::initWithFrame, frame);
        auto* bar = static_cast<UITabBar*>(self);
        // The backgrounds go in first, so the buttons setTabs adds later lie in front of them.
        bar->addSubview(bar->m_effect);
        bar->addSubview(bar->m_strip);
        return result;
    });
    cls->addMethod(sel::layoutSubviews, [](objc::Object* self, SEL) {
        objc::sendSuper(UITabBar::objcClass(), self, sel::layoutSubviews);
        static_cast<UITabBar*>(self)->layoutBar();
    });
}

UITabBar::UITabBar()
    : m_effect(UIVisualEffectView::createWithEffect(UIBlurEffect::effectWithStyle(UIBlurEffectStyle::Prominent)))
    , m_strip(UIView::create())
{
    m_strip->setBackgroundColor(kStripColor);
}

void UITabBar::setTabs(const std::vector<std::string>& titles, std::function<void(long)> selected)
{
    for (const auto& button : m_buttons)
        button->removeFromSuperview();
    m_buttons.clear();
    m_onSelect = std::move(selected);
    for (size_t i = 0; i < titles.size(); ++i) {
        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        button->setTitle(titles[i], UIControlStateNormal);
        button->titleLabel()->setFont(UIFont::systemFontOfSize(10));
        auto index = static_cast<long>(i);
        // The handler is read at tap time and run from a copy, so replacing m_onSelect meanwhile
        // does not end the one running.
        button->addAction([this, index](UIControl&) {
            if (auto handler = m_onSelect)
                handler(index);
        }, UIControlEventTouchUpInside);
        addSubview(button);
        m_buttons.push_back(button);
    }
    // New buttons need their colour; the index carries over, and one past the last tab leaves them
    // all grey.
    setSelectedIndex(m_selected);
    setNeedsLayout();
}

void UITabBar::setSelectedIndex(long index)
{
    m_selected = index;
    for (size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setTitleColor(static_cast<long>(i) == index ? UIColor::systemBlueColor() : UIColor::systemGrayColor(),
                                    UIControlStateNormal);
}

void UITabBar::layoutBar()
{
    CGRect b = bounds();
    m_effect->setFrame(CGRectMake(0, 0, b.size.width, kContentHeight));
    // A bar 84 points high gets a strip of 34; one of 50 or less gets none.
    m_strip->setFrame(CGRectMake(0, kContentHeight, b.size.width, std::max(0.0, b.size.height - kContentHeight)));
    if (m_buttons.empty())
        return;
    CGFloat width = b.size.width / static_cast<CGFloat>(m_buttons.size());
    for (size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setFrame(CGRectMake(width * static_cast<CGFloat>(i), 0, width, kContentHeight));
}
