#include "platform/foundation/PropertyListSerialization.h"
#include "platform/foundation/ByteScan.h"
#include "platform/foundation/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <vector>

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

// Whether a byte may need more than a copy: a control character, a byte of a
// multi-byte UTF-8 sequence, '&', '<' or '>'. Called with one byte or with sixteen
// (bytescan::runBefore).
constexpr auto mayNeedEscaping = [](auto byte) {
    // Read as signed, the bytes from 0x80 on fall below 0x20 too; '<' (0x3C) and
    // '>' (0x3E) are the bytes that are '>' with bit 1 set.
    return (bytescan::asSigned(byte) < 0x20) | (byte == '&') | ((byte | 2) == '>');
};

// Runs of plain text at least this long go to the output as they are, straight from
// the value, rather than through the gathering buffer.
constexpr size_t kDirectRun = 16 * 1024;
// The gathered text is handed on once it reaches this size.
constexpr size_t kPieceSize = 256 * 1024;

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Writes the XML text into a gathering buffer that it hands on in pieces, and long
// runs of plain text straight from the value.
class XmlWriter {
public:
    explicit XmlWriter(const std::function<bool(std::string_view)>& emit) : m_emit(emit) {}

    void write(const Value& value, int depth)
    {
        if (m_out.size() >= kPieceSize)
            flush();
        if (m_stopped)
            return;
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

    void append(std::string_view text) { m_out += text; }

    // Hands on what is gathered; once `emit` has said stop, nothing more.
    void flush()
    {
        if (!m_out.empty() && !m_stopped)
            m_stopped = !m_emit(m_out);
        m_out.clear();
    }

private:
    void indent(int depth) { m_out.append(static_cast<size_t>(depth), '\t'); }

    void plainText(std::string_view text)
    {
        if (text.size() < kDirectRun) {
            m_out += text;
            return;
        }
        flush();
        if (!m_stopped)
            m_stopped = !m_emit(text);
    }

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
            at += bytescan::runBefore(text.substr(at), mayNeedEscaping);
            if (at == text.size())
                break;
            const size_t start = at;
            std::string_view replacement;
            switch (text[at]) {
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
            plainText(text.substr(kept, start - kept));
            m_out += replacement;
            kept = at;
        }
        plainText(text.substr(kept));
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
        const std::vector<const Dictionary::Entry*> written = entriesAsWritten(entries);
        for (const Dictionary::Entry* entry : written) {
            indent(depth + 1);
            element("key", entry->key);
            write(entry->value, depth + 1);
        }
        indent(depth);
        m_out += "</dict>\n";
    }

    // Keys that differ only in what XML cannot carry are written alike, and a reader
    // keeps one entry of each key: its first place with its last value. The entries
    // are written that way, so the file reads back to what was written.
    static std::vector<const Dictionary::Entry*> entriesAsWritten(const Dictionary& entries)
    {
        std::vector<const Dictionary::Entry*> written;
        written.reserve(entries.size());
        const bool plainKeys = std::all_of(entries.begin(), entries.end(), [](const Dictionary::Entry& entry) {
            return std::all_of(entry.key.begin(), entry.key.end(), [](char c) {
                return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x80;
            });
        });
        if (plainKeys) {
            for (const auto& entry : entries)
                written.push_back(&entry);
            return written;
        }
        std::map<std::string, size_t> placeOfKey; // as carried, to its place in `written`
        for (const auto& entry : entries) {
            auto [place, added] = placeOfKey.try_emplace(carriedText(entry.key), written.size());
            if (added)
                written.push_back(&entry);
            else
                written[place->second] = &entry;
        }
        return written;
    }

    // The text with U+FFFD for each character XML cannot carry, as characters()
    // writes it before escaping.
    static std::string carriedText(std::string_view text)
    {
        std::string carried;
        carried.reserve(text.size());
        for (size_t at = 0; at < text.size();) {
            const size_t start = at;
            if (xmlCarries(text::decodeUtf8(text, at)))
                carried.append(text.substr(start, at - start));
            else
                carried += "\uFFFD";
        }
        return carried;
    }

    const std::function<bool(std::string_view)>& m_emit;
    std::string m_out;
    bool m_stopped = false;
};

} // namespace

// Laid out as standard writers lay it out (tabs, Base64 lines of 76 columns less
// the indentation), so that a file rewritten by other tools keeps its bytes.
void writeXml(const Value& value, const std::function<bool(std::string_view piece)>& emit)
{
    XmlWriter writer(emit);
    writer.append(kHeader);
    writer.write(value, 0);
    writer.append("</plist>\n");
    writer.flush();
}

std::string toXml(const Value& value)
{
    std::string out;
    writeXml(value, [&out](std::string_view piece) {
        out += piece;
        return true;
    });
    return out;
}

} // namespace nv::plist
