#pragma once
// A single-line text field. A tap focuses it (it becomes the first responder and
// the keyboard types into it); typed text is appended at the end and deleted from
// the end. It shows its text, or its placeholder in grey while empty, and a caret
// while focused. Editing events go to its targets (began, changed, ended) and the
// optional delegate methods to its delegate; the return key asks the delegate's
// "textFieldShouldReturn:" and otherwise only ends with "editing did end on exit".

#include "platform/graphics/UIFont.h"
#include "platform/ui/UIControl.h"

#include <memory>
#include <optional>
#include <string>

class UITextField;

enum class UITextBorderStyle : long { None = 0, Line = 1, Bezel = 2, RoundedRect = 3 };

enum : unsigned long {
    UIControlEventEditingDidBegin = 1ul << 16,
    UIControlEventEditingChanged = 1ul << 17,
    UIControlEventEditingDidEnd = 1ul << 18,
    UIControlEventEditingDidEndOnExit = 1ul << 19,
};

namespace sel {
// Optional delegate methods.
inline constinit objc::TypedSelector<void(UITextField*)> textFieldDidBeginEditing{"textFieldDidBeginEditing:"};
inline constinit objc::TypedSelector<void(UITextField*)> textFieldDidEndEditing{"textFieldDidEndEditing:"};
inline constinit objc::TypedSelector<bool(UITextField*)> textFieldShouldReturn{"textFieldShouldReturn:"};
} // namespace sel

class UITextField : public UIControl {
    NV_OBJC_CLASS(UITextField, UIControl)
public:
    static void registerMethods(objc::Class* cls);

    // Space between the edge and the text.
    static constexpr CGFloat kTextInset = 7;

    UITextField();

    const std::string& text() const { return m_text; }
    void setText(std::string text);
    const std::optional<std::string>& placeholder() const { return m_placeholder; }
    void setPlaceholder(std::optional<std::string> placeholder) { m_placeholder = std::move(placeholder); }
    const UIFont& font() const { return m_font; }
    void setFont(const UIFont& font) { m_font = font; }
    const UIColor& textColor() const { return m_textColor; }
    void setTextColor(std::optional<UIColor> color) { m_textColor = color.value_or(UIColor::blackColor()); }
    UITextBorderStyle borderStyle() const { return m_borderStyle; }
    void setBorderStyle(UITextBorderStyle style);
    bool isSecureTextEntry() const { return m_secure; }
    void setSecureTextEntry(bool secure) { m_secure = secure; }

    std::shared_ptr<objc::Object> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<objc::Object>& delegate) { m_delegate = delegate; }

    bool isEditing() const { return isFirstResponder(); }

    // Where the text is drawn, in the field's coordinates.
    virtual CGRect textRect() const;
    void drawLayerContents(cairo_t* cr, const CGRect& bounds) const override;

private:
    void insert(const std::string& text);
    void deleteLastCharacter();
    void notifyDelegate(const objc::TypedSelector<void(UITextField*)>& selector);

    std::string m_text;
    std::optional<std::string> m_placeholder;
    UIFont m_font = UIFont::systemFontOfSize(17);
    UIColor m_textColor = UIColor::blackColor();
    UITextBorderStyle m_borderStyle = UITextBorderStyle::None;
    bool m_secure = false;
    std::weak_ptr<objc::Object> m_delegate;
};
