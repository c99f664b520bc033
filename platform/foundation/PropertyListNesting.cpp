#include "platform/foundation/PropertyListNesting.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace nv::plist {
namespace {

constexpr size_t npos = std::string_view::npos;

bool startsWith(std::string_view text, size_t at, std::string_view word)
{
    return text.compare(at, word.size(), word) == 0;
}

// Just past the first `end` at or after `from`, or npos. With `skipQuoted`, text
// between double quotes never ends the search (the parser reads processing
// instructions, the document type and attributes that way).
size_t pastEnd(std::string_view text, size_t from, std::string_view end, bool skipQuoted)
{
    for (size_t at = from; at < text.size(); ++at) {
        if (startsWith(text, at, end))
            return at + end.size();
        if (skipQuoted && text[at] == '"') {
            at = text.find('"', at + 1);
            if (at == npos)
                return npos;
        }
    }
    return npos;
}

// The first of `stops` at or after `from`, stepping over double-quoted text; npos
// when there is none or a quote is left open.
size_t findOutsideQuotes(std::string_view text, size_t from, std::string_view stops)
{
    for (size_t at = from; at < text.size(); ++at) {
        if (text[at] == '"') {
            at = text.find('"', at + 1);
            if (at == npos)
                return npos;
        } else if (stops.find(text[at]) != npos) {
            return at;
        }
    }
    return npos;
}

// Just past a document type declaration whose name starts at `from`: at its first
// '>', or, with an internal subset, at the "]>" that ends the subset.
size_t pastDocumentType(std::string_view text, size_t from)
{
    const size_t stop = findOutsideQuotes(text, from, "[>");
    if (stop == npos)
        return npos;
    return text[stop] == '>' ? stop + 1 : pastEnd(text, stop + 1, "]>", true);
}

// Just past the markup starting with "<!" at `at`: a comment, a CDATA section or the
// document type. npos for any other such markup, which the parser rejects.
size_t pastDeclaration(std::string_view text, size_t at)
{
    if (startsWith(text, at, "<!--"))
        return pastEnd(text, at + 4, "-->", false);
    if (startsWith(text, at, "<![CDATA["))
        return pastEnd(text, at + 9, "]]>", false);
    if (startsWith(text, at, "<!DOCTYPE"))
        return pastDocumentType(text, at + 9);
    return npos;
}

bool endsTagName(char c) { return c == ' ' || c == '>' || c == '\n' || c == '\t' || c == '\r' || c == '<'; }

// A start or end tag: its name as the parser takes it ("array", "/dict"; the '/'
// of an empty-element tag is not part of it) and whether it is an empty element.
struct Tag {
    std::string_view name;
    bool empty = false;
    size_t end = npos; // just past the '>'; npos when the tag is not closed
};

Tag readTag(std::string_view text, size_t nameStart)
{
    Tag tag;
    size_t nameEnd = nameStart;
    while (nameEnd < text.size() && !endsTagName(text[nameEnd]))
        ++nameEnd;
    const size_t close = nameEnd < text.size() && text[nameEnd] == '>' ? nameEnd : findOutsideQuotes(text, nameEnd, "<>");
    if (close == npos || text[close] != '>')
        return tag;
    tag.name = text.substr(nameStart, nameEnd - nameStart);
    tag.empty = text[close - 1] == '/';
    if (tag.empty && close - 1 < nameEnd)
        tag.name = text.substr(nameStart, close - 1 - nameStart);
    tag.end = close + 1;
    return tag;
}

std::uint64_t readBigEndian(std::span<const std::uint8_t> bytes, size_t at, size_t width)
{
    std::uint64_t value = 0;
    for (size_t i = 0; i < width; ++i)
        value = (value << 8) | bytes[at + i];
    return value;
}

} // namespace

bool xmlNestingWithin(std::span<const std::uint8_t> xml, int limit)
{
    std::string_view text(reinterpret_cast<const char*>(xml.data()), xml.size());
    // XML text never holds a NUL, and the parser would read a tag name only up to it.
    if (text.find('\0') != npos)
        return false;
    std::string open; // 'a' per open array, 'd' per open dictionary, outermost first
    for (size_t at = text.find('<'); at != npos; at = text.find('<', at)) {
        const char kind = at + 1 < text.size() ? text[at + 1] : '\0';
        if (kind == '!')
            at = pastDeclaration(text, at);
        else if (kind == '?')
            at = pastEnd(text, at + 2, "?>", true);
        else {
            const Tag tag = readTag(text, at + 1);
            at = tag.end;
            if (tag.name == "array" || tag.name == "dict") {
                if (!tag.empty)
                    open.push_back(tag.name[0]);
            } else if (tag.name == "/array" || tag.name == "/dict") {
                if (open.empty() || open.back() != tag.name[1])
                    return false;
                open.pop_back();
            }
        }
        if (at == npos || open.size() > static_cast<size_t>(limit))
            return false;
    }
    return true;
}

bool binaryNestingWithin(std::span<const std::uint8_t> binary, int limit)
{
    // Trailer: 6 unused bytes, offset size, reference size, object count, top object,
    // offset table position (the last three big-endian 64-bit).
    if (binary.size() < 8 + 32)
        return false;
    const size_t trailer = binary.size() - 32;
    const size_t offsetSize = binary[trailer + 6];
    const size_t refSize = binary[trailer + 7];
    const std::uint64_t objectCount = readBigEndian(binary, trailer + 8, 8);
    const std::uint64_t top = readBigEndian(binary, trailer + 16, 8);
    const std::uint64_t table = readBigEndian(binary, trailer + 24, 8);
    if (offsetSize < 1 || offsetSize > 8 || refSize < 1 || refSize > 8 || top >= objectCount
        || table > trailer || objectCount > (trailer - table) / offsetSize)
        return false;

    // The references an object holds: [first, first + count * refSize).
    struct Refs {
        size_t first = 0;
        std::uint64_t count = 0;
    };
    auto refsOf = [&](std::uint64_t object, Refs& refs) -> bool {
        const std::uint64_t offset = readBigEndian(binary, table + object * offsetSize, offsetSize);
        if (offset >= table)
            return false;
        const std::uint8_t marker = binary[offset];
        const int kind = marker >> 4;
        if (kind != 0xA && kind != 0xC && kind != 0xD) {
            refs = {};
            return true;
        }
        std::uint64_t count = marker & 0x0f;
        size_t next = offset + 1;
        if (count == 0x0f) {
            if (next >= table || (binary[next] >> 4) != 0x1)
                return false;
            const size_t width = size_t(1) << (binary[next] & 0x0f);
            if (width > 8 || next + 1 + width > table)
                return false;
            count = readBigEndian(binary, next + 1, width);
            next += 1 + width;
        }
        if (kind == 0xD)
            count *= 2; // keys, then values
        if (count > (table - next) / refSize)
            return false;
        refs = {next, count};
        return true;
    };

    // Depth-first walk with an explicit stack; depth[o] is the nesting below o.
    enum : std::uint8_t { Unvisited, Open, Done };
    std::vector<std::uint8_t> state(objectCount, Unvisited);
    std::vector<int> depth(objectCount, 0);
    struct Frame {
        std::uint64_t object;
        Refs refs;
        std::uint64_t nextChild = 0;
    };
    std::vector<Frame> stack;
    Refs rootRefs;
    if (!refsOf(top, rootRefs))
        return false;
    stack.push_back({top, rootRefs});
    state[top] = Open;
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.nextChild == frame.refs.count) {
            depth[frame.object] += frame.refs.count > 0 ? 1 : 0;
            if (depth[frame.object] > limit)
                return false;
            state[frame.object] = Done;
            const int finished = depth[frame.object];
            stack.pop_back();
            if (!stack.empty())
                depth[stack.back().object] = std::max(depth[stack.back().object], finished);
            continue;
        }
        const std::uint64_t child = readBigEndian(binary, frame.refs.first + frame.nextChild * refSize, refSize);
        ++frame.nextChild;
        if (child >= objectCount || state[child] == Open)
            return false;
        if (state[child] == Done) {
            depth[frame.object] = std::max(depth[frame.object], depth[child]);
            continue;
        }
        Refs refs;
        if (!refsOf(child, refs))
            return false;
        state[child] = Open;
        stack.push_back({child, refs});
    }
    return true;
}

} // namespace nv::plist
