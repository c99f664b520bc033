#include "platform/ui/text/Keyboard.h"

#include "platform/objc/Message.h"
#include "platform/ui/UIResponder.h"

namespace nv::ui::keyboard {
namespace {

std::shared_ptr<UIResponder> keyInput()
{
    auto responder = UIResponder::currentFirstResponder();
    if (responder && objc::respondsToSelector(responder.get(), sel::insertText.sel())
        && objc::respondsToSelector(responder.get(), sel::deleteBackward.sel()))
        return responder;
    return nullptr;
}

Error keyboardDown()
{
    return Error{"keyboard: nothing that takes typing is focused"};
}

} // namespace

bool isVisible()
{
    return keyInput() != nullptr;
}

Result<void> typeText(std::string_view text)
{
    auto responder = keyInput();
    if (!responder)
        return keyboardDown();
    // A line break is its own key press, as the return key is.
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string_view piece = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!piece.empty())
            objc::send(responder, sel::insertText, std::string(piece));
        if (end == std::string_view::npos)
            break;
        objc::send(responder, sel::insertText, std::string("\n"));
        start = end + 1;
        responder = keyInput(); // return may have moved the focus
        if (!responder)
            return start >= text.size() ? Result<void>{} : Result<void>(keyboardDown());
    }
    return {};
}

Result<void> deleteBackward(int count)
{
    auto responder = keyInput();
    if (!responder)
        return keyboardDown();
    for (int i = 0; i < count; ++i)
        objc::send(responder, sel::deleteBackward);
    return {};
}

} // namespace nv::ui::keyboard
