#include "platform/foundation/PropertyListXmlReader.h"

#include "platform/foundation/Base64.h"
#include "platform/foundation/ByteScan.h"
#include "platform/foundation/PropertyListSerialization.h"
#include "platform/foundation/Text.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace nv::plist {
namespace {

constexpr size_t npos = std::string_view::npos;

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day)
{
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// What ends a run of plain character data.
constexpr auto endsPlainText = [](auto c) { return (c == '<') | (c == '&') | (c == '\r'); };

// A streamed text's window starts small, as most files are, and doubles as needed;
// it asks for at most a piece at a time, small enough to stay in the processor's
// cache from the read to the reader.
constexpr size_t kFirstWindow = 4 << 10;
constexpr size_t kPiece = 128 << 10;

// A recursive-descent reader. Each container costs one level of recursion, bounded by
// the nesting limit, so hostile input cannot exhaust the stack.
//
// The reader sees a window of the text, m_xml, read from m_at. A text in memory is
// one window. A streamed text is read into a buffer a piece at a time, when the
// window runs out (more()): what was read past is dropped and the rest moved to the
// front. A place in the window is therefore kept as an offset from m_at across
// more(), and names are copied out of it.
class XmlReader {
public:
    explicit XmlReader(std::string_view xml) : m_xml(xml) {}
    XmlReader(std::string_view start, const TextSource& rest)
        : m_source(&rest), m_capacity(std::max(start.size(), kFirstWindow)),
          m_buffer(std::make_unique_for_overwrite<char[]>(m_capacity))
    {
        if (!start.empty())
            std::memcpy(m_buffer.get(), start.data(), start.size());
        m_xml = {m_buffer.get(), start.size()};
    }

    Result<Value> document()
    {
        if (startsWith("\xEF\xBB\xBF"))
            m_at += 3;
        if (!skipMisc())
            return failure();
        std::string name;
        bool empty = false;
        if (!openTag(name, empty))
            return failure();
        std::optional<Value> root;
        if (name == "plist") {
            if (empty)
                return fail("the plist element holds no value");
            if (!skipMisc() || !openTag(name, empty))
                return failure();
            root = value(name, empty, 1);
            if (!root || !skipMisc() || !closeTag("plist"))
                return failure();
        } else {
            root = value(name, empty, 1);
            if (!root)
                return failure();
        }
        if (!skipMisc())
            return failure();
        if (have(1))
            return fail("text after the end of the property list");
        if (m_readError)
            return *m_readError;
        return std::move(*root);
    }

private:
    // A failed read ended the text early: that is the error, not what it left.
    Error failure() const
    {
        if (m_readError)
            return *m_readError;
        return Error{ErrorKind::Malformed, "malformed XML property list: " + m_problem};
    }

    Error fail(std::string problem)
    {
        if (m_problem.empty())
            m_problem = std::move(problem);
        return failure();
    }

    bool problem(std::string text)
    {
        if (m_problem.empty())
            m_problem = std::move(text);
        return false;
    }

    // Reads the next piece of a streamed text into the window, keeping the window
    // from m_at on; false at the text's end (or a read error).
    bool more()
    {
        if (!m_source || m_ended)
            return false;
        const size_t kept = m_xml.size() - m_at;
        // What is kept fills more than half the window: a larger one leaves room to
        // read into.
        if (kept > m_capacity / 2) {
            m_capacity *= 2;
            auto larger = std::make_unique_for_overwrite<char[]>(m_capacity);
            std::memcpy(larger.get(), m_xml.data() + m_at, kept);
            m_buffer = std::move(larger);
        } else if (m_at > 0) {
            std::memmove(m_buffer.get(), m_xml.data() + m_at, kept);
        }
        m_at = 0;
        m_xml = {m_buffer.get(), kept};
        auto read = (*m_source)(m_buffer.get() + kept, std::min(kPiece, m_capacity - kept));
        if (!read)
            m_readError = std::move(read).error();
        if (!read || *read == 0) {
            m_ended = true;
            return false;
        }
        m_xml = {m_buffer.get(), kept + *read};
        return true;
    }

    // Whether `count` more bytes are in the window from m_at, reading on as needed.
    bool have(size_t count)
    {
        while (m_xml.size() - m_at < count)
            if (!more())
                return false;
        return true;
    }

    bool startsWith(std::string_view prefix) { return have(prefix.size()) && m_xml.compare(m_at, prefix.size(), prefix) == 0; }

    // The offset from m_at of the first `text` at or after offset `from`, reading on
    // as needed; npos when the text ends first.
    size_t find(std::string_view text, size_t from)
    {
        while (true) {
            const size_t found = m_xml.find(text, m_at + from);
            if (found != npos)
                return found - m_at;
            const size_t searched = m_xml.size() - m_at;
            // A match may begin in the last bytes and end in the next piece.
            from = std::max(from, searched >= text.size() ? searched - text.size() + 1 : 0);
            if (!more())
                return npos;
        }
    }

    // The offset from m_at of the first byte that ends plain character data, at or
    // after offset `from`, reading on as needed; npos when the text ends first. Each
    // byte is looked at once, while the piece it came in is still in the cache.
    size_t endOfPlainText(size_t from)
    {
        while (true) {
            const std::string_view rest = m_xml.substr(m_at + from);
            const size_t run = bytescan::runBefore(rest, endsPlainText);
            if (run < rest.size())
                return from + run;
            from += rest.size();
            if (!more())
                return npos;
        }
    }

    // Moves past `end`, searched from the current place; false when it never comes.
    bool skipPast(std::string_view end, const char* what)
    {
        const size_t found = find(end, 0);
        if (found == npos)
            return problem(std::string("an unterminated ") + what);
        m_at += found + end.size();
        return true;
    }

    // White space, comments and processing instructions; outside the root element
    // also the document type.
    bool skipMisc(bool outsideRoot = true)
    {
        while (true) {
            while (have(1) && isSpace(m_xml[m_at]))
                ++m_at;
            if (startsWith("<!--")) {
                if (!skipPast("-->", "comment"))
                    return false;
            } else if (startsWith("<?")) {
                if (!skipPast("?>", "processing instruction"))
                    return false;
            } else if (outsideRoot && startsWith("<!DOCTYPE")) {
                if (!skipDoctype())
                    return false;
            } else {
                return true;
            }
        }
    }

    bool skipDoctype()
    {
        // The document type may hold an internal subset in brackets, whose
        // declarations have '>' of their own; quoted text ends nothing.
        bool inSubset = false;
        for (m_at += 9; have(1); ++m_at) {
            const char c = m_xml[m_at];
            if (c == '"' || c == '\'') {
                const size_t close = find({&c, 1}, 1);
                if (close == npos)
                    break;
                m_at += close;
            } else if (c == '[' || c == ']') {
                inSubset = c == '[';
            } else if (c == '>' && !inSubset) {
                ++m_at;
                return true;
            }
        }
        return problem("an unterminated document type");
    }

    // "<name attributes>" or "<name attributes/>".
    bool openTag(std::string& name, bool& empty)
    {
        if (!have(1) || m_xml[m_at] != '<' || startsWith("</"))
            return problem("an element was expected");
        ++m_at;
        size_t length = 0;
        while (have(length + 1) && !isSpace(m_xml[m_at + length]) && m_xml[m_at + length] != '>'
               && m_xml[m_at + length] != '/')
            ++length;
        name.assign(m_xml, m_at, length);
        m_at += length;
        if (name.empty())
            return problem("an element without a name");
        char previous = name.back();
        for (; have(1); ++m_at) {
            const char c = m_xml[m_at];
            if (c == '"' || c == '\'') {
                const size_t close = find({&c, 1}, 1);
                if (close == npos)
                    break;
                m_at += close;
            } else if (c == '>') {
                empty = previous == '/';
                ++m_at;
                return true;
            }
            previous = c;
        }
        return problem("an unterminated tag <" + name + ">");
    }

    bool closeTag(std::string_view name)
    {
        if (!have(2 + name.size()) || m_xml.compare(m_at, 2, "</") != 0 || m_xml.compare(m_at + 2, name.size(), name) != 0)
            return problem("</" + std::string(name) + "> was expected");
        m_at += 2 + name.size();
        while (have(1) && isSpace(m_xml[m_at]))
            ++m_at;
        if (!have(1) || m_xml[m_at] != '>')
            return problem("</" + std::string(name) + "> was expected");
        ++m_at;
        return true;
    }

    // Up to the next tag: only white space, comments and processing instructions may
    // stand between the elements of a container.
    bool skipBetweenElements()
    {
        if (!skipMisc(false))
            return false;
        if (have(1) && m_xml[m_at] == '<')
            return true;
        return problem(have(1) ? "text between elements" : "the end came inside a container");
    }

    // Appends character data with line ends made line feeds, as XML readers do: a
    // carriage return, alone or before a line feed, reads as one line feed (the text
    // of CDATA sections; leafText reads other character data the same way).
    static void appendCharacters(std::string& out, std::string_view text)
    {
        size_t kept = 0;
        for (size_t at = text.find('\r'); at != npos; at = text.find('\r', at + 1)) {
            out.append(text, kept, at - kept).push_back('\n');
            kept = at + 1 < text.size() && text[at + 1] == '\n' ? at + 2 : at + 1;
        }
        out.append(text, kept);
    }

    bool appendReference(std::string& out)
    {
        // Texts with line breaks hold one of these a line (a picture's Base64 as the
        // panel stores it): taken at once.
        if (startsWith("&#13;")) {
            out.push_back('\r');
            m_at += 5;
            return true;
        }
        // The longest reference, "&#x10FFFF;" with leading zeros, ends within 13 bytes.
        constexpr size_t kLongestReference = 13;
        have(kLongestReference); // or what is left of the text
        const size_t end = m_xml.substr(m_at, kLongestReference).find(';');
        if (end == npos)
            return problem("an unterminated character reference");
        const std::string name(m_xml.substr(m_at + 1, end - 1));
        m_at += end + 1;
        if (name == "amp") out += '&';
        else if (name == "lt") out += '<';
        else if (name == "gt") out += '>';
        else if (name == "quot") out += '"';
        else if (name == "apos") out += '\'';
        else if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x';
            const std::string_view digits = std::string_view(name).substr(hex ? 2 : 1);
            unsigned long code = 0;
            const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
            if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size() || code == 0
                || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                return problem("a bad character reference &" + name + ";");
            text::appendUtf8(out, static_cast<char32_t>(code));
        } else {
            return problem("an unknown entity &" + name + ";");
        }
        return true;
    }

    // The text content of a leaf element up to its closing tag: character data,
    // references, CDATA sections and comments. A run of plain character data (a
    // picture's Base64) is found whole in the window and copied once.
    bool leafText(std::string_view name, std::string& out)
    {
        bool reserved = false;
        while (true) {
            const size_t stop = endOfPlainText(0);
            if (stop == npos)
                return problem("an unterminated <" + std::string(name) + ">");
            if (!reserved && m_xml[m_at + stop] != '<') {
                // A text of many runs (a picture's Base64 as the panel stores it, a
                // reference at each line's end) would grow a run at a time. Its
                // references and line ends only shorten it, so what stands before
                // the next tag is room enough for all of it.
                if (const size_t tag = find("<", stop); tag != npos)
                    out.reserve(out.size() + tag);
                reserved = true;
            }
            out.append(m_xml, m_at, stop);
            m_at += stop;
            if (m_xml[m_at] == '\r') {
                // Alone or before a line feed, it reads as one line feed.
                out.push_back('\n');
                m_at += startsWith("\r\n") ? 2 : 1;
            } else if (m_xml[m_at] == '&') {
                if (!appendReference(out))
                    return false;
            } else if (startsWith("<![CDATA[")) {
                const size_t end = find("]]>", 9);
                if (end == npos)
                    return problem("an unterminated CDATA section");
                appendCharacters(out, m_xml.substr(m_at + 9, end - 9));
                m_at += end + 3;
            } else if (startsWith("<!--")) {
                if (!skipPast("-->", "comment"))
                    return false;
            } else {
                // Texts of references alone (five bytes or more for one character)
                // give back most of that room.
                if (reserved && out.capacity() > 2 * out.size())
                    out.shrink_to_fit();
                return closeTag(name);
            }
        }
    }

    std::optional<Value> value(std::string_view name, bool empty, int depth)
    {
        if (name == "dict" || name == "array") {
            if (depth > kMaximumNesting) {
                problem("nested deeper than " + std::to_string(kMaximumNesting) + " levels");
                return std::nullopt;
            }
            if (empty)
                return name == "dict" ? Value(Dictionary()) : Value(Array());
            return name == "dict" ? dictionary(depth) : array(depth);
        }
        if (name == "true" || name == "false") {
            if (!empty) {
                std::string text;
                if (!leafText(name, text))
                    return std::nullopt;
            }
            return Value(name == "true");
        }
        std::string text;
        if (!empty && !leafText(name, text))
            return std::nullopt;
        // Made in place: from a temporary, GCC 12 at -O3 falsely warns that freeing it
        // frees memory never allocated.
        if (name == "string")
            return std::optional<Value>(std::in_place, std::move(text));
        if (name == "integer")
            return integer(text);
        if (name == "real")
            return real(text);
        if (name == "data")
            return data(text);
        if (name == "date")
            return date(text);
        problem("an unknown element <" + std::string(name) + ">");
        return std::nullopt;
    }

    std::optional<Value> array(int depth)
    {
        Array items;
        while (true) {
            if (!skipBetweenElements())
                return std::nullopt;
            if (startsWith("</"))
                return closeTag("array") ? std::optional<Value>(std::move(items)) : std::nullopt;
            std::string name;
            bool empty = false;
            if (!openTag(name, empty))
                return std::nullopt;
            auto item = value(name, empty, depth + 1);
            if (!item)
                return std::nullopt;
            items.push_back(std::move(*item));
        }
    }

    std::optional<Value> dictionary(int depth)
    {
        Dictionary entries;
        while (true) {
            if (!skipBetweenElements())
                return std::nullopt;
            if (startsWith("</"))
                return closeTag("dict") ? std::optional<Value>(std::move(entries)) : std::nullopt;
            std::string name;
            bool empty = false;
            if (!openTag(name, empty))
                return std::nullopt;
            if (name != "key") {
                problem("a dictionary value without a key");
                return std::nullopt;
            }
            std::string key;
            if (!empty && !leafText("key", key))
                return std::nullopt;
            if (!skipBetweenElements())
                return std::nullopt;
            if (startsWith("</")) {
                problem("the key \"" + key + "\" has no value");
                return std::nullopt;
            }
            if (!openTag(name, empty))
                return std::nullopt;
            auto item = value(name, empty, depth + 1);
            if (!item)
                return std::nullopt;
            entries.set(key, std::move(*item));
        }
    }

    std::optional<Value> integer(std::string_view text)
    {
        text = text::trim(text);
        const bool negative = !text.empty() && text.front() == '-';
        if (!text.empty() && (text.front() == '-' || text.front() == '+'))
            text.remove_prefix(1);
        const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
        if (hex)
            text.remove_prefix(2);
        std::uint64_t magnitude = 0;
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude, hex ? 16 : 10);
        const std::uint64_t limit = negative ? std::uint64_t(1) << 63 : std::numeric_limits<std::uint64_t>::max();
        if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || magnitude > limit) {
            problem("a bad integer");
            return std::nullopt;
        }
        // Values above the signed range keep their bits, as unsigned integers do in
        // the binary form.
        return Value(static_cast<std::int64_t>(negative ? std::uint64_t(0) - magnitude : magnitude));
    }

    std::optional<Value> real(std::string_view text)
    {
        text = text::trim(text);
        if (!text.empty() && text.front() == '+')
            text.remove_prefix(1);
        double number = 0;
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) {
            problem("a bad real number");
            return std::nullopt;
        }
        return Value(number);
    }

    std::optional<Value> data(std::string_view text)
    {
        auto bytes = base64::decode(text);
        if (!bytes) {
            problem("bad Base64 data");
            return std::nullopt;
        }
        return Value(Data{std::move(*bytes)});
    }

    // "YYYY-MM-DDTHH:MM:SSZ", in seconds since the reference date.
    std::optional<Value> date(std::string_view text)
    {
        text = text::trim(text);
        int fields[6] = {};
        constexpr char separators[] = "--T::Z";
        size_t at = 0;
        for (int field = 0; field < 6; ++field) {
            const size_t width = field == 0 ? 4 : 2;
            const auto [ptr, ec] = std::from_chars(text.data() + at, text.data() + std::min(text.size(), at + width), fields[field]);
            if (ec != std::errc() || ptr != text.data() + at + width || at + width >= text.size()
                || text[at + width] != separators[field]) {
                problem("a bad date");
                return std::nullopt;
            }
            at += width + 1;
        }
        if (at != text.size() || fields[1] < 1 || fields[1] > 12 || fields[2] < 1 || fields[2] > 31 || fields[3] > 23
            || fields[4] > 59 || fields[5] > 60) {
            problem("a bad date");
            return std::nullopt;
        }
        constexpr std::int64_t kReferenceDay = 11323; // 2001-01-01
        const std::int64_t days = daysFromCivil(fields[0], static_cast<unsigned>(fields[1]), static_cast<unsigned>(fields[2]));
        const std::int64_t seconds = (days - kReferenceDay) * 86400 + fields[3] * 3600 + fields[4] * 60 + fields[5];
        return Value(Date{static_cast<double>(seconds)});
    }

    std::string_view m_xml;
    size_t m_at = 0;
    std::string m_problem;
    // For a streamed text: where the rest comes from, the buffer holding the window,
    // and how the text ended.
    const TextSource* m_source = nullptr;
    size_t m_capacity = 0;
    std::unique_ptr<char[]> m_buffer;
    bool m_ended = false;
    std::optional<Error> m_readError;
};

} // namespace

Result<Value> parseXml(std::string_view xml)
{
    return XmlReader(xml).document();
}

Result<Value> readXml(std::string_view start, const TextSource& rest)
{
    return XmlReader(start, rest).document();
}

} // namespace nv::plist
