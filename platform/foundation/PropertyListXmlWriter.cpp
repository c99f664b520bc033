#include "platform/foundation/PropertyListSerialization.h"
#include "platform/foundation/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace nv::plist {
namespace {

constexpr std::string_view kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                     "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                     "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                     "<plist version=\"1.0\">\n";

// Seconds from the Unix epoch to the platform's reference date, 2001-01-01.
constexpr double kReferenceDateUnixSeconds = 978307200;

// Base64 lines of data get shorter as the indentation grows, which stops growing
// after eight levels: a tab counts as eight columns of a 76-column line.
constexpr int kMaximumDataIndent = 8;
constexpr int kDataColumns = 76;

// XML 1.0 carries tab, line feed, carriage return and every character from U+0020
// on except U+FFFE and U+FFFF (surrogates never decode from UTF-8).
bool xmlCarries(long code)
{
    return code == '\t' || code == '\n' || code == '\r' || (code >= 0x20 && code != 0xfffe && code != 0xffff);
}

// Whether any of eight bytes (read as one word) may need more than a copy: a control
// character, a byte of a multi-byte UTF-8 sequence, '&', '<' or '>'. Exact for words
// of plain ASCII, which are the bulk of any text; a word it flags is looked at byte
// by byte.
bool mayNeedEscaping(std::uint64_t word)
{
    constexpr std::uint64_t ones = 0x0101010101010101, highBits = 0x8080808080808080;
    const auto hasZeroByte = [](std::uint64_t w) { return (w - ones) & ~w & highBits; };
    const std::uint64_t belowSpace = (word - 0x20 * ones) & ~word & highBits;
    return (word & highBits) | belowSpace | hasZeroByte(word ^ ('&' * ones)) | hasZeroByte(word ^ ('<' * ones))
        | hasZeroByte(word ^ ('>' * ones));
}

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

class XmlWriter {
public:
    explicit XmlWriter(std::string& out) : m_out(out) {}

    void write(const Value& value, int depth)
    {
        indent(depth);
        switch (value.type()) {
        case Type::String:
            element("string", *value.string());
            break;
        case Type::Integer:
            number("integer", *value.integer());
            break;
        case Type::Real:
            real(*value.real());
            break;
        case Type::Boolean:
            m_out += *value.boolean() ? "<true/>\n" : "<false/>\n";
            break;
        case Type::Data:
            data(value.data()->bytes, depth);
            break;
        case Type::Date:
            date(value.date()->secondsSinceReferenceDate);
            break;
        case Type::Array:
            array(*value.array(), depth);
            break;
        case Type::Dictionary:
            dictionary(*value.dictionary(), depth);
            break;
        }
    }

private:
    void indent(int depth) { m_out.append(static_cast<size_t>(depth), '\t'); }

    // The text as XML character data: '&', '<' and '>' as references, carriage
    // returns as "&#13;" (a reader turns a raw one into a line feed), and U+FFFD in
    // place of each character that XML 1.0 cannot carry (a control character other
    // than tab and line feed, NUL included; U+FFFE; U+FFFF) and of each byte that is
    // not part of valid UTF-8, so that the rest of the file stays readable. Runs of
    // plain ASCII, the bulk of any text, are copied whole.
    void characters(std::string_view text)
    {
        size_t kept = 0; // text before this is written
        for (size_t at = 0; at < text.size();) {
            for (std::uint64_t word; at + 8 <= text.size(); at += 8) {
                std::memcpy(&word, text.data() + at, 8);
                if (mayNeedEscaping(word))
                    break;
            }
            if (at == text.size())
                break;
            const auto byte = static_cast<unsigned char>(text[at]);
            if (byte >= 0x20 && byte < 0x80 && byte != '&' && byte != '<' && byte != '>') {
                ++at;
                continue;
            }
            const size_t start = at;
            std::string_view replacement;
            switch (byte) {
            case '&': replacement = "&amp;"; ++at; break;
            case '<': replacement = "&lt;"; ++at; break;
            case '>': replacement = "&gt;"; ++at; break;
            case '\r': replacement = "&#13;"; ++at; break;
            case '\t':
            case '\n': ++at; continue;
            default:
                if (xmlCarries(text::decodeUtf8(text, at)))
                    continue;
                replacement = "\uFFFD";
            }
            m_out.append(text, kept, start - kept).append(replacement);
            kept = at;
        }
        m_out.append(text, kept);
    }

    void element(std::string_view name, std::string_view text)
    {
        m_out.append("<").append(name).append(">");
        characters(text);
        m_out.append("</").append(name).append(">\n");
    }

    void number(std::string_view name, std::int64_t value)
    {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        m_out.append("<").append(name).append(">").append(digits, end).append("</").append(name).append(">\n");
    }

    void real(double value)
    {
        m_out += "<real>";
        if (std::isnan(value))
            m_out += "nan";
        else if (std::isinf(value))
            m_out += value > 0 ? "+infinity" : "-infinity";
        else if (value == 0)
            m_out += "0.0";
        else {
            char digits[32];
            const int length = std::snprintf(digits, sizeof digits, "%.17g", value);
            m_out.append(digits, static_cast<size_t>(length));
        }
        m_out += "</real>\n";
    }

    void date(double secondsSinceReferenceDate)
    {
        const double unix = std::trunc(secondsSinceReferenceDate) + kReferenceDateUnixSeconds;
        const auto seconds = static_cast<time_t>(std::clamp(unix, -62135596800.0, 253402300799.0));
        std::tm utc{};
        gmtime_r(&seconds, &utc);
        char text[96]; // room for any int fields, though the clamp keeps years at four digits
        const int length = std::snprintf(text, sizeof text, "<date>%04d-%02d-%02dT%02d:%02d:%02dZ</date>\n",
            utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
        m_out.append(text, static_cast<size_t>(length));
    }

    void data(const Bytes& bytes, int depth)
    {
        const int lineIndent = std::min(depth, kMaximumDataIndent);
        const size_t lineLength = static_cast<size_t>(kDataColumns - 8 * lineIndent);
        m_out += "<data>\n";
        size_t column = 0;
        auto put = [&](char c) {
            if (column == 0)
                indent(lineIndent);
            m_out += c;
            if (++column == lineLength) {
                m_out += '\n';
                column = 0;
            }
        };
        size_t at = 0;
        for (; at + 3 <= bytes.size(); at += 3) {
            const unsigned group = bytes[at] << 16 | bytes[at + 1] << 8 | bytes[at + 2];
            put(kBase64Alphabet[group >> 18]);
            put(kBase64Alphabet[group >> 12 & 63]);
            put(kBase64Alphabet[group >> 6 & 63]);
            put(kBase64Alphabet[group & 63]);
        }
        if (const size_t left = bytes.size() - at; left > 0) {
            const unsigned group = bytes[at] << 16 | (left == 2 ? bytes[at + 1] << 8 : 0);
            put(kBase64Alphabet[group >> 18]);
            put(kBase64Alphabet[group >> 12 & 63]);
            put(left == 2 ? kBase64Alphabet[group >> 6 & 63] : '=');
            put('=');
        }
        if (column != 0)
            m_out += '\n';
        indent(depth);
        m_out += "</data>\n";
    }

    void array(const Array& items, int depth)
    {
        if (items.empty()) {
            m_out += "<array/>\n";
            return;
        }
        m_out += "<array>\n";
        for (const Value& item : items)
            write(item, depth + 1);
        indent(depth);
        m_out += "</array>\n";
    }

    void dictionary(const Dictionary& entries, int depth)
    {
        if (entries.empty()) {
            m_out += "<dict/>\n";
            return;
        }
        m_out += "<dict>\n";
        for (const auto& entry : entries) {
            indent(depth + 1);
            element("key", entry.key);
            write(entry.value, depth + 1);
        }
        indent(depth);
        m_out += "</dict>\n";
    }

    std::string& m_out;
};

// A rough size of the written form, so that a large library is written without
// growing the text again and again.
size_t estimatedSize(const Value& value)
{
    switch (value.type()) {
    case Type::String:
        return value.string()->size() + 24;
    case Type::Data:
        return value.data()->bytes.size() * 4 / 3 + value.data()->bytes.size() / 48 * 10 + 32;
    case Type::Array: {
        size_t size = 24;
        for (const Value& item : *value.array())
            size += estimatedSize(item) + 4;
        return size;
    }
    case Type::Dictionary: {
        size_t size = 24;
        for (const auto& entry : *value.dictionary())
            size += entry.key.size() + 20 + estimatedSize(entry.value);
        return size;
    }
    default:
        return 48;
    }
}

} // namespace

// Laid out as standard writers lay it out (tabs, Base64 lines of 76 columns less
// the indentation), so that a file rewritten by other tools keeps its bytes.
std::string toXml(const Value& value)
{
    std::string out;
    out.reserve(kHeader.size() + estimatedSize(value) + 16);
    out += kHeader;
    XmlWriter(out).write(value, 0);
    out += "</plist>\n";
    return out;
}

} // namespace nv::plist
