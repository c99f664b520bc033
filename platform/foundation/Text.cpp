/*
 * Converts stored text to numbers, flags and UTF-16 and back, with a few string helpers beside
 * them. Number reading is one chain: leadingNumber cuts out the part that is a number, parse
 * converts it and settles sign and overflow, and truncated clamps the double for the integer
 * forms. The UTF-16 functions walk their text through decodeUtf8, which moves the index on by at
 * least one byte per call, so their loops end on malformed input too.
 */
#include "platform/foundation/Text.h"

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>

namespace nv::text {
namespace {

// Unlike std::isspace, this ignores the locale and accepts negative char values, which bytes from
// 0x80 on have where char is signed.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view skipLeadingSpace(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    return text.substr(i);
}

// The leading decimal number of the text (after white space), without its sign;
// empty when there is none. `negative` reports the sign.
std::string_view leadingNumber(std::string_view text, bool& negative)
{
    text = skipLeadingSpace(text);
    negative = false;
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const size_t start = i;
    size_t digits = 0;
    while (i < text.size() && isDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        size_t j = i + 1;
        size_t fraction = 0;
        while (j < text.size() && isDigit(text[j]))
            ++j, ++fraction;
        // The point counts only with a digit on either side: "5." and ".5" are numbers, a lone "."
        // is not.
        if (digits + fraction > 0) {
            i = j;
            digits += fraction;
        }
    }
    if (digits == 0)
        return {};
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        size_t exponentDigits = 0;
        while (j < text.size() && isDigit(text[j]))
            ++j, ++exponentDigits;
        // An exponent without digits is left out, so "12em" yields "12" and "1e+" yields "1".
        if (exponentDigits > 0)
            i = j;
    }
    // The sign stays out because from_chars does not accept a leading '+'; parse applies the minus
    // afterwards.
    return text.substr(start, i - start);
}

template <typename Float>
Float parse(std::string_view text)
{
    bool negative = false;
    std::string_view number = leadingNumber(text, negative);
    if (number.empty())
        return 0;
    Float value = 0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc::result_out_of_range) {
        // from_chars leaves the value alone on overflow and underflow alike; tell them
        // apart by the exponent's sign (an underflow has a negative exponent).
        auto e = number.find_first_of("eE");
        bool tiny = e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-';
        value = tiny ? Float(0) : std::numeric_limits<Float>::infinity();
    }
    return negative ? -value : value;
}

template <typename Int>
Int truncated(double value)
{
    if (std::isnan(value))
        return 0;
    // The 64-bit maximum rounds up to 2^63 as a double, which no longer fits the type, so the
    // comparison must include equality to keep that value from the cast.
    if (value >= static_cast<double>(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    if (value <= static_cast<double>(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    return static_cast<Int>(value);
}

} // namespace

double toDouble(std::string_view text) { return parse<double>(text); }
float toFloat(std::string_view text) { return parse<float>(text); }
// Going through double makes fraction and exponent count: "1.9e1" gives 19, where an integer parse
// would stop at 1.
std::int32_t toInt(std::string_view text) { return truncated<std::int32_t>(toDouble(text)); }
std::int64_t toInteger(std::string_view text) { return truncatedInteger(toDouble(text)); }
std::int64_t truncatedInteger(double value) { return truncated<std::int64_t>(value); }

bool toBool(std::string_view text)
{
    text = skipLeadingSpace(text);
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    while (i < text.size() && text[i] == '0')
        ++i;
    if (i == text.size())
        return false;
    char c = text[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

std::string fromNumber(double value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";
    // The shortest form of a double takes at most 24 characters, as in "-2.2250738585072014e-308",
    // so the conversion cannot run out of room. No terminator is written, hence the string is
    // built up to `end`.
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

std::string fromInteger(std::int64_t value) { return std::to_string(value); }
std::string fromBool(bool value) { return value ? "1" : "0"; }

// Needs i below text.size(), as the lead byte is read unchecked. A failure consumes just one byte,
// so in C3 41 the "A" after the broken lead is still decoded.
long decodeUtf8(std::string_view text, size_t& i)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    // 0xC0 and 0xC1 could only begin overlong forms and 0xF5 upwards only codes past U+10FFFF, so
    // they get length 0, like stray continuation bytes.
    const size_t length = lead >= 0xc2 && lead <= 0xdf ? 2 : lead >= 0xe0 && lead <= 0xef ? 3 : lead >= 0xf0 && lead <= 0xf4 ? 4 : 0;
    if (length == 0 || i + length > text.size()) {
        ++i;
        return -1;
    }
    // The mask keeps the lead's payload bits. E2 82 AC starts with 2, grows to 0x82 and ends as
    // 0x20AC.
    long code = lead & (0x7f >> length);
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80) {
            ++i;
            return -1;
        }
        code = (code << 6) | (byte(i + k) & 0x3f);
    }
    // Indexed by sequence length: E0 80 80 decodes to 0, below the 0x800 that three bytes must
    // reach, and is rejected as overlong.
    const long smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
        ++i;
        return -1;
    }
    i += length;
    return code;
}

size_t utf16Length(std::string_view text)
{
    size_t units = 0;
    for (size_t i = 0; i < text.size();) {
        long code = decodeUtf8(text, i);
        units += code > 0xffff ? 2 : 1;
    }
    return units;
}

bool utf16LengthReaches(std::string_view text, size_t units)
{
    size_t counted = 0;
    for (size_t i = 0; i < text.size() && counted < units;)
        counted += decodeUtf8(text, i) > 0xffff ? 2 : 1;
    // The count can pass `units` by one when the last character takes two.
    return counted >= units;
}

std::u16string toUtf16(std::string_view text)
{
    std::u16string units;
    // No sequence yields more units than it has bytes, so this reservation is enough.
    units.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        long code = decodeUtf8(text, i);
        if (code < 0) {
            units.push_back(u'\xfffd');
        } else if (code > 0xffff) {
            // The remaining 20 bits are split in two halves: U+1F600 leaves 0xF600, giving 0xD83D
            // and 0xDE00.
            code -= 0x10000;
            units.push_back(static_cast<char16_t>(0xd800 + (code >> 10)));
            units.push_back(static_cast<char16_t>(0xdc00 + (code & 0x3ff)));
        } else {
            units.push_back(static_cast<char16_t>(code));
        }
    }
    return units;
}

void appendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xc0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xe0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3f));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    }
}

std::vector<std::string> split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t end = text.find(separator, start);
        // The part is stored before the end test, so a trailing separator leaves a final empty
        // part: "a," gives "a" and "".
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

std::string percentEscaped(std::string_view text, std::string_view alsoPlain, HexCase hexCase)
{
    const char* hex = hexCase == HexCase::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string escaped;
    // Unsigned bytes keep c >> 4 within the 16 hex digits for values from 0x80 on.
    for (unsigned char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || (c != 0 && alsoPlain.find(static_cast<char>(c)) != std::string_view::npos);
        if (plain) {
            escaped.push_back(static_cast<char>(c));
        } else {
            escaped.push_back('%');
            escaped.push_back(hex[c >> 4]);
            escaped.push_back(hex[c & 0xf]);
        }
    }
    return escaped;
}

// The result is a view into the caller's text and lives no longer than it.
std::string_view trim(std::string_view text)
{
    text = skipLeadingSpace(text);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string format(const char* pattern, ...)
{
    va_list arguments;
    va_start(arguments, pattern);
    va_list copy;
    va_copy(copy, arguments);
    // Measuring uses up the copy, which leaves `arguments` unread for the second pass.
    int length = std::vsnprintf(nullptr, 0, pattern, copy);
    va_end(copy);
    std::string result;
    // A negative length reports a formatting error; like an empty result, it gives "".
    if (length > 0) {
        result.resize(static_cast<size_t>(length));
        // The extra byte lets the terminator land on the string's own.
        std::vsnprintf(result.data(), result.size() + 1, pattern, arguments);
    }
    va_end(arguments);
    return result;
}

} // namespace nv::text
