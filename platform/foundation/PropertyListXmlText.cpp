#include "platform/foundation/PropertyListXmlText.h"

#include "platform/foundation/Text.h"

namespace nv::plist {
namespace {

// XML 1.0 carries tab, line feed, carriage return and every character from U+0020
// on except U+FFFE and U+FFFF (surrogates never decode from UTF-8).
bool xmlCarries(long code)
{
    return code == '\t' || code == '\n' || code == '\r' || (code >= 0x20 && code != 0xfffe && code != 0xffff);
}

} // namespace

std::string xmlCharacters(std::string_view text)
{
    std::string out;
    size_t kept = 0; // text before this is in `out`
    for (size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x20 && byte < 0x80) {
            ++at;
            continue;
        }
        const size_t start = at;
        if (xmlCarries(text::decodeUtf8(text, at)))
            continue;
        out.append(text, kept, start - kept).append("\uFFFD");
        kept = at;
    }
    if (kept == 0)
        return std::string(text);
    return out.append(text, kept);
}

} // namespace nv::plist
