/*
 * Turns a property-list value into its printed text by one recursive walk over the tree. The walk
 * carries the indentation depth and whether the value sits inside a container, since strings and
 * dates are printed bare at the top but may be quoted when nested. Scalars go to small formatting
 * helpers, and containers put each element on a line of its own.
 */
#include "platform/foundation/PropertyList.h"

#include "platform/foundation/Text.h"

#include <cctype>
#include <cmath>
#include <ctime>

namespace nv::plist {
namespace {

// Strings inside arrays and dictionaries are quoted unless they are a plain word.
bool needsQuotes(std::string_view text)
{
    // An empty string would otherwise vanish from the output; quoted, it shows as a pair of
    // quotes.
    if (text.empty())
        return true;
    // The unsigned type matters: isalnum is undefined for negative values other than EOF. Bytes
    // from 0x80 up count as plain, so UTF-8 letters alone force no quotes, while "a-b" is quoted
    // for its hyphen.
    for (unsigned char c : text)
        if (!(std::isalnum(c) || c == '_' || c == '.' || c == '$' || c == '/' || c >= 0x80))
            return true;
    return false;
}

std::string quoted(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out.push_back('\\');
        if (c == '\n')
            out += "\\n";
        else
            out.push_back(c);
    }
    out.push_back('"');
    return out;
}

// Rounds down, not towards zero, so moments before the reference date land in the right second:
// -0.5 becomes -1 and prints as 2000-12-31 23:59:59.
std::string dateText(const Date& date)
{
    // 978307200 seconds lie between the Unix epoch and the reference date.
    std::time_t seconds = static_cast<std::time_t>(std::floor(date.secondsSinceReferenceDate)) + 978307200;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char buffer[64];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S +0000", &utc);
    return buffer;
}

std::string dataText(const Data& data)
{
    static const char hex[] = "0123456789abcdef";
    auto bytesText = [&](size_t from, size_t to) {
        std::string out;
        for (size_t i = from; i < to; ++i) {
            out.push_back(hex[data.bytes[i] >> 4]);
            out.push_back(hex[data.bytes[i] & 0xf]);
        }
        return out;
    };
    const size_t n = data.bytes.size();
    // Up to 24 bytes are shown in full; from 25 on only the first and last 8 appear, while the
    // length still tells the full size.
    std::string bytes = n <= 24 ? bytesText(0, n) : bytesText(0, 8) + " ... " + bytesText(n - 8, n);
    return "{length = " + std::to_string(n) + ", bytes = 0x" + bytes + "}";
}

std::string describe(const Value& value, int indent, bool nested)
{
    // The closing bracket lines up with the line that opened the container, and elements go one
    // step of four spaces deeper.
    const std::string pad(static_cast<size_t>(indent) * 4, ' ');
    const std::string inner(static_cast<size_t>(indent + 1) * 4, ' ');
    switch (value.type()) {
    case Type::String:
        return nested && needsQuotes(*value.string()) ? quoted(*value.string()) : *value.string();
    case Type::Integer:
        return text::fromInteger(*value.integer());
    case Type::Real:
        return text::fromNumber(*value.real());
    case Type::Boolean:
        return text::fromBool(*value.boolean());
    case Type::Data:
        return dataText(*value.data());
    case Type::Date:
        return nested ? quoted(dateText(*value.date())) : dateText(*value.date());
    case Type::Array: {
        std::string out = "(\n";
        const Array& array = *value.array();
        for (size_t i = 0; i < array.size(); ++i) {
            out += inner + describe(array[i], indent + 1, true);
            // Commas only separate array elements, so the last has none; dictionary entries below
            // each end in a semicolon.
            out += i + 1 < array.size() ? ",\n" : "\n";
        }
        return out + pad + ")";
    }
    case Type::Dictionary: {
        std::string out = "{\n";
        for (const auto& entry : *value.dictionary()) {
            const std::string key = needsQuotes(entry.key) ? quoted(entry.key) : entry.key;
            out += inner + key + " = " + describe(entry.value, indent + 1, true) + ";\n";
        }
        return out + pad + "}";
    }
    }
    return {};
}

} // namespace

std::string description(const Value& value) { return describe(value, 0, false); }

} // namespace nv::plist
