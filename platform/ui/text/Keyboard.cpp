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
    // One key press per character; a line break is the return key, after which the
    // focus may have moved, and a backspace character the delete key.
    size_t at = 0;
    while (at < text.size()) {
        size_t length = 1;
        while (at + length < text.size() && (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80)
            ++length;
        auto responder = keyInput();
        if (!responder)
            return keyboardDown();
        if (text[at] == '\b')
            objc::send(responder, sel::deleteBackward);
        else
            objc::send(responder, sel::insertText, std::string(text.substr(at, length)));
        at += length;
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
