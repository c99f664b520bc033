/*
 * Holds a line of UTF-8 text that is edited only at its end, and draws it with a caret. Typing
 * arrives as insertText and deleteBackward messages, which registerMethods routes to insert and
 * deleteLastCharacter; when these alter the text they send EditingChanged. Focus changes go
 * through the superclass first and are then reported to the control's actions and, after them, to
 * the delegate. Drawing takes its area from textRect, which subclasses override to make room for
 * their own content.
 */
#include "platform/ui/text/UITextField.h"

#include "platform/graphics/TextLayout.h"
#include "platform/ui/text/Keyboard.h"

namespace {

// The cast is unchecked: it relies on the handlers below being registered for this class, so self
// is a UITextField or a subclass.
UITextField* asField(objc::Object* self)
{
    return static_cast<UITextField*>(self);
}

constexpr UIColor kRoundedBorderColor{0, 0, 0, 0.2};

// Bytes of the last UTF-8 character of the text.
size_t lastCharacterLength(const std::string& text)
{
    // Steps back over continuation bytes (10xxxxxx) to the lead byte: for "é", stored as C3 A9, A9
    // is passed and C3 stops the loop at 2. Empty text gives 0.
    size_t n = 1;
    while (n < text.size() && (static_cast<unsigned char>(text[text.size() - n]) & 0xC0) == 0x80)
        ++n;
    return std::min(n, text.size());
}

// What a secure field shows: one bullet a character.
std::string bullets(const std::string& text)
{
    std::string shown;
    // Continuation bytes are skipped, so a character of three bytes still shows as one bullet.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            shown += "\u2022";
    return shown;
}

} // namespace

void UITextField::registerMethods(objc::Class* cls)
{
    // A disabled field refuses the focus.
    cls->addMethod(sel::canBecomeFirstResponder, [](objc::Object* self, SEL) { return asField(self)->isEnabled(); });
    cls->addMethod(sel::becomeFirstResponder, [](objc::Object* self, SEL) {
        // Read before the superclass call, which changes it. Focusing a field that already has the
        // focus thus reports no second begin of editing.
        bool wasFirst = asField(self)->isFirstResponder();
        bool became = objc::sendSuper(UITextField::objcClass(), self, sel::becomeFirstResponder);
        if (became && !wasFirst) {
            asField(self)->sendActionsForControlEvents(UIControlEventEditingDidBegin);
            asField(self)->notifyDelegate(sel::textFieldDidBeginEditing);
        }
        return became;
    });
    cls->addMethod(sel::resignFirstResponder, [](objc::Object* self, SEL) {
        // As with gaining focus, the end of editing is reported only if the field really had it
        // and gave it up.
        bool wasFirst = asField(self)->isFirstResponder();
        bool resigned = objc::sendSuper(UITextField::objcClass(), self, sel::resignFirstResponder);
        if (resigned && wasFirst) {
            asField(self)->sendActionsForControlEvents(UIControlEventEditingDidEnd);
            asField(self)->notifyDelegate(sel::textFieldDidEndEditing);
        }
        return resigned;
    });
    cls->addMethod(sel::insertText, [](objc::Object* self, SEL, std::string text) { asField(self)->insert(text); });
    cls->addMethod(sel::deleteBackward, [](objc::Object* self, SEL) { asField(self)->deleteLastCharacter(); });
    cls->addMethod(sel::hasText, [](objc::Object* self, SEL) { return !asField(self)->m_text.empty(); });
}

UITextField::UITextField()
{
    // A tap that ends on the field focuses it.
    addAction([](UIControl& control) { control.becomeFirstResponder(); }, UIControlEventTouchUpInside);
}

// Sends no EditingChanged, so text set from code doesn't reach listeners such as the search bar's
// delegate.
void UITextField::setText(std::string text)
{
    m_text = std::move(text);
}

void UITextField::setBorderStyle(UITextBorderStyle style)
{
    m_borderStyle = style;
    if (style == UITextBorderStyle::RoundedRect) {
        setBackgroundColor(UIColor::whiteColor());
        layer()->setCornerRadius(5);
        layer()->setBorderWidth(0.5);
        layer()->setBorderColor(kRoundedBorderColor);
    } else if (style == UITextBorderStyle::Line || style == UITextBorderStyle::Bezel) {
        layer()->setBorderWidth(1);
        layer()->setBorderColor(UIColor::blackColor());
    }
}

void UITextField::insert(const std::string& text)
{
    // Only a lone line break is the return key; one inside longer text is appended like any other
    // character. Return leaves the text alone, and the delegate's answer is not used.
    if (text == "\n") {
        auto delegate = m_delegate.lock();
        if (delegate && objc::respondsToSelector(delegate.get(), sel::textFieldShouldReturn.sel()))
            objc::send(delegate, sel::textFieldShouldReturn, this);
        sendActionsForControlEvents(UIControlEventEditingDidEndOnExit);
        return;
    }
    m_text += text;
    sendActionsForControlEvents(UIControlEventEditingChanged);
}

void UITextField::deleteLastCharacter()
{
    if (m_text.empty())
        return;
    // Removes a whole character, not a byte, so the text stays valid UTF-8.
    m_text.erase(m_text.size() - lastCharacterLength(m_text));
    sendActionsForControlEvents(UIControlEventEditingChanged);
}

void UITextField::notifyDelegate(const objc::TypedSelector<void(UITextField*)>& selector)
{
    auto delegate = m_delegate.lock();
    if (delegate && objc::respondsToSelector(delegate.get(), selector.sel()))
        objc::send(delegate, selector, this);
}

CGRect UITextField::textRect() const
{
    CGRect b = bounds();
    CGFloat inset = m_borderStyle == UITextBorderStyle::None ? 0 : kTextInset;
    return CGRectMake(b.origin.x + inset, b.origin.y, std::max(0.0, b.size.width - 2 * inset), b.size.height);
}

void UITextField::drawLayerContents(cairo_t* cr, const CGRect&) const
{
    CGRect rect = textRect();
    bool empty = m_text.empty();
    // The placeholder is shown as it is even in a secure field; bullets replace typed text only.
    std::string shown = empty ? m_placeholder.value_or("") : m_secure ? bullets(m_text) : m_text;
    UIColor colour = empty ? UIColor::placeholderTextColor() : m_textColor;
    if (!shown.empty()) {
        cairo_set_source_rgba(cr, colour.red, colour.green, colour.blue, colour.alpha);
        nv::typeset::drawText(cr, shown, m_font, rect, NSTextAlignment::Left, 1);
    }
    // In an empty field the caret stands at the start, before the placeholder. Otherwise it
    // follows the text but is held at the right edge: with the area at x 28, 268 wide, text 300
    // wide puts it at 28 + 268 + 1 = 297.
    if (isFirstResponder()) {
        // The caret after the text.
        CGFloat x = rect.origin.x + (empty ? 0 : std::min(rect.size.width, nv::typeset::lineWidth(shown, m_font))) + 1;
        CGFloat height = nv::typeset::lineHeight(m_font);
        UIColor caret = UIColor::systemBlueColor();
        cairo_set_source_rgba(cr, caret.red, caret.green, caret.blue, caret.alpha);
        cairo_rectangle(cr, x, CGRectGetMidY(rect) - height / 2, 2, height);
        cairo_fill(cr);
    }
}
