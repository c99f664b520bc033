#include "platform/foundation/PropertyListXmlText.h"

#include "platform/foundation/Text.h"

namespace nv::plist {
namespace {

constexpr size_t npos = std::string_view::npos;
constexpr std::string_view kCarriageReturn = "&#13;";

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

std::string escapeCarriageReturns(std::string xml)
{
    if (xml.find('\r') == std::string::npos)
        return xml;
    std::string escaped;
    escaped.reserve(xml.size() + xml.size() / 8);
    for (char c : xml) {
        if (c == '\r')
            escaped += kCarriageReturn;
        else
            escaped += c;
    }
    return escaped;
}

std::optional<std::string> resolveCarriageReturns(std::string_view xml)
{
    size_t at = xml.find(kCarriageReturn);
    if (at == npos)
        return std::nullopt;
    constexpr std::string_view cdataStart = "<![CDATA[", cdataEnd = "]]>";
    std::string out;
    out.reserve(xml.size());
    size_t kept = 0; // xml before this is in `out`
    size_t cdata = xml.find(cdataStart);
    for (; at != npos; at = xml.find(kCarriageReturn, at)) {
        if (cdata < at) {
            // A section starts before the reference: step over it, and look at the
            // reference again unless the section held it.
            const size_t end = xml.find(cdataEnd, cdata + cdataStart.size());
            if (end == npos)
                break;
            if (end + cdataEnd.size() > at)
                at = end + cdataEnd.size();
            cdata = xml.find(cdataStart, end + cdataEnd.size());
            continue;
        }
        out.append(xml, kept, at - kept).push_back('\r');
        at += kCarriageReturn.size();
        kept = at;
    }
    return out.append(xml, kept);
}

} // namespace nv::plist
