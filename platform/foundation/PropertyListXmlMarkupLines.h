#pragma once
// Where plain character data ends in an XML text: which 64-byte lines hold a '<', a
// '&' or a carriage return. A file is noted piece by piece as it is read, while each
// piece is still in the processor's cache, so that the reader then passes over
// megabytes of plain text (a picture's Base64) without reading them a second time.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace nv::plist {

class XmlMarkupLines {
public:
    // Notes the next piece of the text; pieces come in order, of any length.
    void note(std::string_view piece);

    // The place of the first '<', '&' or carriage return in `text` at or after `from`,
    // or text.size() when there is none. `text` is what was noted, whole.
    std::size_t next(std::string_view text, std::size_t from) const;

private:
    void mark(std::size_t at) { m_lines[at / 4096] |= std::uint64_t(1) << (at / 64 % 64); }

    std::vector<std::uint64_t> m_lines; // one bit a line
    std::size_t m_noted = 0;
};

} // namespace nv::plist
