#pragma once
// A search bar: a grey background (UISearchBarBackground) holding a rounded search
// field whose own background is an image view (UITextFieldImageBackgroundView), as
// the views that apps and extensions find by class name. Typing into the field
// tells the delegate "searchBar:textDidChange:".

#include "platform/ui/UIImageView.h"
#include "platform/ui/text/UITextField.h"

#include <memory>
#include <optional>
#include <string>

class UISearchBar;

namespace sel {
inline constinit objc::TypedSelector<void(UISearchBar*, std::string)> searchBar_textDidChange{"searchBar:textDidChange:"};
} // namespace sel

class UISearchBarBackground : public UIImageView {
    NV_OBJC_CLASS(UISearchBarBackground, UIImageView)
};

class UITextFieldImageBackgroundView : public UIImageView {
    NV_OBJC_CLASS(UITextFieldImageBackgroundView, UIImageView)
};

// The search bar's field: a magnifier and the text over its image background.
class UISearchBarTextField : public UITextField {
    NV_OBJC_CLASS(UISearchBarTextField, UITextField)
public:
    static void registerMethods(objc::Class* cls);

    UISearchBarTextField();
    const std::shared_ptr<UITextFieldImageBackgroundView>& backgroundView() const { return m_background; }

    CGRect textRect() const override;
    void drawLayerContents(cairo_t* cr, const CGRect& bounds) const override;

private:
    std::shared_ptr<UITextFieldImageBackgroundView> m_background;
};

class UISearchBar : public UIView {
    NV_OBJC_CLASS(UISearchBar, UIView)
public:
    static void registerMethods(objc::Class* cls);

    static constexpr CGFloat kHeight = 56;

    UISearchBar();

    const std::shared_ptr<UISearchBarBackground>& backgroundView() const { return m_background; }
    const std::shared_ptr<UISearchBarTextField>& searchTextField() const { return m_field; }
    const std::string& text() const { return m_field->text(); }
    void setPlaceholder(std::optional<std::string> placeholder) { m_field->setPlaceholder(std::move(placeholder)); }

    std::shared_ptr<objc::Object> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<objc::Object>& delegate) { m_delegate = delegate; }

private:
    std::shared_ptr<UISearchBarBackground> m_background;
    std::shared_ptr<UISearchBarTextField> m_field;
    std::weak_ptr<objc::Object> m_delegate;
};
