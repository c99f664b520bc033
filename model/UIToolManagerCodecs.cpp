/*
 * Converts between stored text and colours or images. Both readers of the comma form go through
 * one parser and differ in scale and result type, so they agree on which texts are malformed. The
 * hex pair works in integer bytes, and the image pair passes through PNG or raw bytes and Base64.
 * Bad input gives a fallback value, not an error, and no state is kept between calls.
 */
#include "model/UIToolManager.h"

#include "platform/foundation/Base64.h"
#include "platform/foundation/Text.h"

#include <cmath>

namespace {

// The four parts of a colour text in single precision; nullopt unless the text splits
// into exactly four parts at ",".
std::optional<std::array<float, 4>> colorParts(const std::optional<std::string>& colorStr)
{
    if (!colorStr)
        return std::nullopt;
    // "1,2,3" gives three parts and is refused as a whole; no default is filled in for a missing
    // alpha.
    const auto parts = nv::text::split(*colorStr, ',');
    if (parts.size() != 4)
        return std::nullopt;
    std::array<float, 4> values;
    for (size_t i = 0; i < 4; ++i)
        values[i] = nv::text::toFloat(parts[i]);
    return values;
}

// White space and line breaks in the Unicode sense: the space separators, the line
// and paragraph separators, the ASCII controls tab to carriage return, and next line.
bool isBlankOrLineBreak(char16_t c)
{
    return (c >= u'\t' && c <= u'\r') || c == u' ' || c == u'\u0085' || c == u'\u00A0' || c == u'\u1680'
        || (c >= u'\u2000' && c <= u'\u200A') || c == u'\u2028' || c == u'\u2029' || c == u'\u202F'
        || c == u'\u205F' || c == u'\u3000';
}

// The result is a view into the caller's text, so that text must outlive it.
std::u16string_view trimBlanksAndLineBreaks(std::u16string_view text)
{
    while (!text.empty() && isBlankOrLineBreak(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlankOrLineBreak(text.back()))
        text.remove_suffix(1);
    return text;
}

// Lower-case letters give -1 here, so colorWithHex raises them to upper case first.
int hexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// The value of two upper-case hexadecimal digits; 0 unless both are digits.
unsigned hexPair(char16_t high, char16_t low)
{
    const int h = hexDigit(high), l = hexDigit(low);
    return h < 0 || l < 0 ? 0 : unsigned(h * 16 + l);
}

} // namespace

UIColor UIToolManager::getUIColorFromColorStr(const std::optional<std::string>& colorStr)
{
    const auto parts = colorParts(colorStr);
    if (!parts)
        return UIColor::blackColor();
    // The colour channels are scaled down from 0-255, but the fourth number is already a 0-1 alpha
    // and passes unchanged. Nothing is clamped here.
    return UIColor::colorWithRed(double((*parts)[0]) / 255, double((*parts)[1]) / 255, double((*parts)[2]) / 255,
                                 double((*parts)[3]));
}

std::array<double, 4> UIToolManager::getRGBAFromColorStr(const std::optional<std::string>& colorStr)
{
    const auto parts = colorParts(colorStr);
    if (!parts)
        return {0, 0, 0, 1};
    return {double((*parts)[0]), double((*parts)[1]), double((*parts)[2]), double((*parts)[3])};
}

std::string UIToolManager::hexadecimalFromUIColor(const UIColor& color)
{
    // Rounds to the nearest step, halves away from zero: 0.5 * 255 = 127.5 becomes 128, written
    // "80". Components must lie in 0 to 1 to fill just two digits. Alpha has no place in the
    // result.
    auto component = [](double value) {
        return static_cast<unsigned long>(std::lroundf(static_cast<float>(value) * 255.0f));
    };
    return nv::text::format("%02lX%02lX%02lX", component(color.red), component(color.green), component(color.blue));
}

UIColor UIToolManager::colorWithHex(std::string_view hex)
{
    const std::u16string whole = nv::text::toUtf16(hex);
    std::u16string text(trimBlanksAndLineBreaks(whole));
    for (char16_t& c : text)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
    // Six units fit bare digits and seven leave room for "#". Seven without "#" also pass, and the
    // last one is then not read.
    if (text.size() < 6 || text.size() > 7)
        return UIColor::clearColor();
    std::u16string_view digits = text;
    if (digits.front() == u'#')
        digits.remove_prefix(1);
    // "#F6DB9" has six units but five digits once "#" is gone, so the length needs this second
    // check before the indexing below.
    if (digits.size() < 6)
        return UIColor::clearColor();
    // "F6" is 15 * 16 + 6 = 246, giving a red of 246 / 255.
    return UIColor::colorWithRed(hexPair(digits[0], digits[1]) / 255.0, hexPair(digits[2], digits[3]) / 255.0,
                                 hexPair(digits[4], digits[5]) / 255.0, 1);
}

std::optional<std::string> UIToolManager::imageToBase64String(const UIImage& image)
{
    auto png = UIImagePNGRepresentation(image);
    if (!png)
        return std::nullopt;
    return nv::base64::encode(*png, nv::base64::LineBreaks::Every64Characters);
}

std::shared_ptr<const UIImage> UIToolManager::base64ToImage(const std::optional<std::string>& base64)
{
    if (!base64)
        return nullptr;
    auto bytes = nv::base64::decode(*base64);
    // Text that decodes to no bytes counts as no image and does not reach the image reader.
    if (!bytes || bytes->empty())
        return nullptr;
    return UIImage::imageWithData(*bytes);
}
