/*
 * Keeps titles, title colours and images by control state and shows those of the current state
 * through a label and an image view. The setters change a map and then call stateDidChange, which
 * copies the current values into the two subviews. Layout gives both the button's bounds and turns
 * the content alignment into theirs. The constructor makes the subviews, but initWithFrame adds
 * them to the button, so it must run before they can show.
 */
#include "platform/ui/UIButton.h"

namespace {

// The state is matched as a whole, not bit by bit: highlighted and disabled together do not find
// an entry for highlighted alone, but fall back to normal. Null when normal has no entry either.
template <typename Map>
auto lookup(const Map& map, unsigned long state) -> const typename Map::mapped_type*
{
    if (auto it = map.find(state); it != map.end())
        return &it->second;
    if (auto it = map.find(UIControlStateNormal); it != map.end())
        return &it->second;
    return nullptr;
}

} // namespace

void UIButton::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::initWithFrame, [](objc::Object* self, SEL, CGRect frame) {
        id result = objc::sendSuper(UIButton::objcClass(), self, sel::initWithFrame, frame);
        auto* button = static_cast<UIButton*>(self);
        // The image view is added first, so the title lies in front of it.
        button->addSubview(button->m_imageView);
        button->addSubview(button->m_titleLabel);
        return result;
    });
    cls->addMethod(sel::layoutSubviews, [](objc::Object* self, SEL) {
        static_cast<UIButton*>(self)->layoutContent();
        objc::sendSuper(UIButton::objcClass(), self, sel::layoutSubviews);
    });
}

std::shared_ptr<UIButton> UIButton::buttonWithType(UIButtonType type)
{
    auto button = UIView::create<UIButton>();
    if (button) {
        button->m_type = type;
        // The constructor filled the label while the type was still Custom; the standard title
        // colour depends on the type, so it is worked out again.
        button->stateDidChange();
    }
    return button;
}

UIButton::UIButton()
    : m_titleLabel(objc::make<UILabel>())
    , m_imageView(objc::make<UIImageView>())
{
    m_titleLabel->setFont(UIFont::systemFontOfSize(15));
    m_titleLabel->setTextAlignment(NSTextAlignment::Center);
    m_imageView->setContentMode(UIViewContentMode::Center);
    m_imageView->setHidden(true);
    m_titleLabel->setHidden(true);
    stateDidChange();
}

void UIButton::setTitle(std::optional<std::string> title, unsigned long state)
{
    // No title removes the entry, so the state shows the normal one again. A title without
    // characters stays as an entry and hides the label instead.
    if (title)
        m_titles[state] = std::move(*title);
    else
        m_titles.erase(state);
    stateDidChange();
    setNeedsLayout();
}

std::optional<std::string> UIButton::titleForState(unsigned long state) const
{
    const std::string* title = lookup(m_titles, state);
    return title ? std::optional<std::string>(*title) : std::nullopt;
}

void UIButton::setTitleColor(std::optional<UIColor> color, unsigned long state)
{
    if (color)
        m_titleColors[state] = *color;
    else
        m_titleColors.erase(state);
    stateDidChange();
}

std::optional<UIColor> UIButton::titleColorForState(unsigned long state) const
{
    // A colour that was set, for this state or for normal, is used as it is; the dimming below
    // applies to the standard colours only.
    if (const UIColor* color = lookup(m_titleColors, state))
        return *color;
    UIColor standard = m_type == UIButtonType::System ? UIColor::systemBlueColor() : UIColor::whiteColor();
    // Tested before highlighted, so a System button in both states gets 0.35, not 0.2.
    if (state & UIControlStateDisabled)
        return standard.colorWithAlphaComponent(0.35);
    if (m_type == UIButtonType::System && (state & UIControlStateHighlighted))
        return standard.colorWithAlphaComponent(0.2);
    return standard;
}

void UIButton::setImage(std::shared_ptr<const UIImage> image, unsigned long state)
{
    if (image)
        m_images[state] = std::move(image);
    else
        m_images.erase(state);
    stateDidChange();
    setNeedsLayout();
}

std::shared_ptr<const UIImage> UIButton::imageForState(unsigned long state) const
{
    const auto* image = lookup(m_images, state);
    return image ? *image : nullptr;
}

void UIButton::stateDidChange()
{
    // Both subviews are written in full each time, so nothing of the former state stays behind.
    auto title = currentTitle();
    m_titleLabel->setText(title.value_or(""));
    m_titleLabel->setTextColor(currentTitleColor());
    m_titleLabel->setHidden(!title || title->empty());
    auto image = imageForState(state());
    m_imageView->setImage(image);
    m_imageView->setHidden(!image);
}

void UIButton::layoutContent()
{
    // Both subviews cover the whole button; the alignment acts inside each of them, not on their
    // frames.
    m_imageView->setFrame(bounds());
    m_titleLabel->setFrame(bounds());
    switch (contentHorizontalAlignment()) {
    case UIControlContentHorizontalAlignment::Left:
        m_titleLabel->setTextAlignment(NSTextAlignment::Left);
        m_imageView->setContentMode(UIViewContentMode::Left);
        break;
    case UIControlContentHorizontalAlignment::Right:
        m_titleLabel->setTextAlignment(NSTextAlignment::Right);
        m_imageView->setContentMode(UIViewContentMode::Right);
        break;
    // Fill is handled as Center here, so nothing is stretched.
    case UIControlContentHorizontalAlignment::Center:
    case UIControlContentHorizontalAlignment::Fill:
        m_titleLabel->setTextAlignment(NSTextAlignment::Center);
        m_imageView->setContentMode(UIViewContentMode::Center);
        break;
    }
}
