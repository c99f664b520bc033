#pragma once
// A button: a control showing a title (and optionally an image) whose text and
// colour depend on its state. A state without its own title or colour shows the
// normal state's. The title label fills the button; its text (and the image) sit
// where the content alignment says, in the middle by default.

#include "platform/graphics/UIImage.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

enum class UIButtonType : long { Custom = 0, System = 1 };

class UIButton : public UIControl {
    NV_OBJC_CLASS(UIButton, UIControl)
public:
    static void registerMethods(objc::Class* cls);

    // buttonWithType: a button with a zero frame.
    static std::shared_ptr<UIButton> buttonWithType(UIButtonType type);

    UIButton();

    UIButtonType buttonType() const { return m_type; }

    void setTitle(std::optional<std::string> title, unsigned long state);
    std::optional<std::string> titleForState(unsigned long state) const;
    void setTitleColor(std::optional<UIColor> color, unsigned long state);
    std::optional<UIColor> titleColorForState(unsigned long state) const;
    void setImage(std::shared_ptr<const UIImage> image, unsigned long state);
    std::shared_ptr<const UIImage> imageForState(unsigned long state) const;

    std::optional<std::string> currentTitle() const { return titleForState(state()); }
    std::optional<UIColor> currentTitleColor() const { return titleColorForState(state()); }

    const std::shared_ptr<UILabel>& titleLabel() const { return m_titleLabel; }
    const std::shared_ptr<UIImageView>& imageView() const { return m_imageView; }

protected:
    void stateDidChange() override;

private:
    void layoutContent();

    UIButtonType m_type = UIButtonType::Custom;
    std::map<unsigned long, std::string> m_titles;
    std::map<unsigned long, UIColor> m_titleColors;
    std::map<unsigned long, std::shared_ptr<const UIImage>> m_images;
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UIImageView> m_imageView;
};
