#pragma once
// The keyboard: what is typed goes to the first responder, when it takes key input
// (answers "insertText:" and "deleteBackward"). Keys pressed while no such responder
// is first go nowhere, as on a phone whose keyboard is down.

#include "platform/foundation/Result.h"
#include "platform/objc/TypedSelector.h"

#include <string>
#include <string_view>

namespace sel {
inline constinit objc::TypedSelector<void(std::string)> insertText{"insertText:"};
inline constinit objc::TypedSelector<void()> deleteBackward{"deleteBackward"};
inline constinit objc::TypedSelector<bool()> hasText{"hasText"};
} // namespace sel

namespace nv::ui::keyboard {

// Whether the keyboard is up: the first responder takes key input.
bool isVisible();

// Types the text into the first responder one character at a time ("\n" is the
// return key, "\b" the delete key); an error when the keyboard is down.
Result<void> typeText(std::string_view text);
// Deletes the last character before the insertion point, `count` times.
Result<void> deleteBackward(int count = 1);

} // namespace nv::ui::keyboard
