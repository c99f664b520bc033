/*
 * Turns a stored value into text; the caller's fallback applies only to a null pointer, not to an
 * empty string.
 */
#include "model/StoredText.h"

namespace nivora {

std::string storedText(const nv::plist::Value* value, std::string_view absent)
{
    if (!value)
        return std::string(absent);
    if (const std::string* text = value->string())
        return *text;
    return nv::plist::description(*value);
}

} // namespace nivora
