#pragma once
// Whether a text is a UUID in the canonical upper-case form: 36 characters,
// hexadecimal digits 0-9 and A-F in groups of 8-4-4-4-12 separated by "-".

#include <string_view>

namespace nv::test {

inline bool isCanonicalUpperCaseUUID(std::string_view text)
{
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

} // namespace nv::test
