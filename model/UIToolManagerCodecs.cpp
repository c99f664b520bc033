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
    const auto parts = nv::text::split(*colorStr, ',');
    if (parts.size() != 4)
        return std::nullopt;
    std::array<float, 4> values;
    for (size_t i = 0; i < 4; ++i)
        values[i] = nv::text::toFloat(parts[i]);
    return values;
}

// The value of the leading hexadecimal digits of a pair of characters; 0 when the
// pair does not start with one.
unsigned hexPair(std::u16string_view pair)
{
    unsigned value = 0;
    for (char16_t c : pair) {
        unsigned digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            break;
        value = value * 16 + digit;
    }
    return value;
}

} // namespace

UIColor UIToolManager::getUIColorFromColorStr(const std::optional<std::string>& colorStr)
{
    const auto parts = colorParts(colorStr);
    if (!parts)
        return UIColor::blackColor();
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
    auto component = [](double value) {
        return static_cast<unsigned long>(std::lroundf(static_cast<float>(value) * 255.0f));
    };
    return nv::text::format("%02lX%02lX%02lX", component(color.red), component(color.green), component(color.blue));
}

UIColor UIToolManager::colorWithHex(std::string_view hex)
{
    std::u16string text = nv::text::toUtf16(nv::text::trim(hex));
    for (char16_t& c : text)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
    if (text.size() < 6 || text.size() > 7)
        return UIColor::clearColor();
    std::u16string_view digits = text;
    if (digits.front() == u'#')
        digits.remove_prefix(1);
    if (digits.size() < 6)
        return UIColor::clearColor();
    return UIColor::colorWithRed(hexPair(digits.substr(0, 2)) / 255.0, hexPair(digits.substr(2, 2)) / 255.0,
                                 hexPair(digits.substr(4, 2)) / 255.0, 1);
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
    if (!bytes || bytes->empty())
        return nullptr;
    return UIImage::imageWithData(*bytes);
}
