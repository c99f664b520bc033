/*
 * Reads the view hierarchy of a layer's visible windows in two ways. One walk prints each view,
 * hidden ones included, as an indented line; the other gathers only texts that can be seen, with
 * their rectangles on the screen. Both visit a view before its subviews, take windows in the
 * reverse of the order visibleWindowsIn gives, and get their text from shownText.
 */
#include "platform/device/control/ViewInspection.h"

#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/text/UITextField.h"
#include "platform/ui/UIWindow.h"

#include <cstdio>

namespace nv::device::control {
namespace {

// %g drops trailing zeros and keeps six significant digits: 390.0 prints as 390, 0.5 as 0.5.
std::string number(CGFloat value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// Escapes quotes, backslashes and newlines, so a text cannot end its field early or split its
// view's line in two: a"b becomes "a\"b".
std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out.push_back('\\');
        if (c == '\n')
            out += "\\n";
        else
            out.push_back(c);
    }
    return out + "\"";
}

bool seen(const UIView& view)
{
    return !view.isHidden() && view.alpha() >= 0.01;
}

CGRect onScreen(const UIView& view)
{
    // A null target converts to window coordinates; the window's origin then moves the result to
    // the screen. A view at (10, 20) in a window at (0, 100) lands at (10, 120).
    CGRect rect = view.convertRectToView(view.bounds(), nullptr);
    if (auto window = view.window()) {
        rect.origin.x += window->frame().origin.x;
        rect.origin.y += window->frame().origin.y;
    }
    return rect;
}

void describe(const UIView& view, int depth, std::string& out)
{
    const CGRect f = view.frame();
    // Two spaces a level, so depth alone shows which view is the parent.
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += class_getName(view.isa());
    out += " frame={{" + number(f.origin.x) + ", " + number(f.origin.y) + "}, {" + number(f.size.width) + ", "
        + number(f.size.height) + "}}";
    out += " alpha=" + number(view.alpha());
    out += view.isHidden() ? " hidden=YES" : " hidden=NO";
    if (auto text = shownText(view))
        out += " text=" + quoted(*text);
    if (view.restorationIdentifier())
        out += " restorationIdentifier=" + quoted(*view.restorationIdentifier());
    if (view.accessibilityIdentifier())
        out += " accessibilityIdentifier=" + quoted(*view.accessibilityIdentifier());
    out += "\n";
    for (const auto& subview : view.subviews())
        describe(*subview, depth + 1, out);
}

void collectTexts(const UIView& view, std::vector<ShownText>& out)
{
    // Returning here drops the whole subtree, since subviews of a hidden or nearly transparent
    // view do not show either. Alpha is tested view by view, not multiplied down the tree.
    if (!seen(view))
        return;
    if (auto text = shownText(view); text && !text->empty())
        out.push_back({onScreen(view), *text});
    for (const auto& subview : view.subviews())
        collectTexts(*subview, out);
}

} // namespace

std::optional<std::string> shownText(const UIView& view)
{
    // The casts match subclasses too. A view of another kind, or a secure field, gives nullopt,
    // which differs from an empty text: describe prints text="" for the latter, while collectTexts
    // skips both.
    if (auto* button = dynamic_cast<const UIButton*>(&view))
        return button->currentTitle();
    if (auto* label = dynamic_cast<const UILabel*>(&view))
        return label->text();
    // A secure field shows dots, never its text.
    if (auto* field = dynamic_cast<const UITextField*>(&view); field && !field->isSecureTextEntry())
        return field->text();
    return std::nullopt;
}

std::string describeViews(WindowLayer layer)
{
    std::string out;
    auto windows = visibleWindowsIn(layer);
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        describe(**it, 0, out);
    return out;
}

std::vector<ShownText> visibleTexts(WindowLayer layer)
{
    std::vector<ShownText> texts;
    auto windows = visibleWindowsIn(layer);
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        collectTexts(**it, texts);
    return texts;
}

} // namespace nv::device::control
