#include "platform/foundation/PropertyListXmlMarkupLines.h"

#include "platform/foundation/ByteScan.h"

#include <algorithm>
#include <bit>

namespace nv::plist {
namespace {

constexpr std::size_t kLine = 64;

constexpr auto endsPlainText = [](auto c) { return (c == '<') | (c == '&') | (c == '\r'); };

} // namespace

void XmlMarkupLines::note(std::string_view piece)
{
    m_lines.resize((m_noted + piece.size() + kLine * 64 - 1) / (kLine * 64), 0);
    std::size_t at = 0;
    // The part of a line that an earlier piece began, byte by byte; then whole
    // lines; then the start of a line that the next piece goes on with.
    for (; at < piece.size() && (m_noted + at) % kLine != 0; ++at)
        if (endsPlainText(static_cast<unsigned char>(piece[at])))
            mark(m_noted + at);
    for (; at + kLine <= piece.size(); at += kLine)
        if (bytescan::anyOf64(piece.data() + at, endsPlainText))
            mark(m_noted + at);
    for (; at < piece.size(); ++at)
        if (endsPlainText(static_cast<unsigned char>(piece[at])))
            mark(m_noted + at);
    m_noted += piece.size();
}

std::size_t XmlMarkupLines::next(std::string_view text, std::size_t from) const
{
    for (std::size_t line = from / kLine;; ++line) {
        // The next marked line at or after `line`.
        std::size_t word = line / 64;
        if (word >= m_lines.size())
            return text.size();
        std::uint64_t marks = m_lines[word] & (~std::uint64_t(0) << (line % 64));
        while (marks == 0) {
            if (++word == m_lines.size())
                return text.size();
            marks = m_lines[word];
        }
        line = word * 64 + static_cast<std::size_t>(std::countr_zero(marks));
        // The mark may stand before `from` in its line.
        const std::size_t start = std::max(from, line * kLine);
        const std::size_t end = std::min(text.size(), (line + 1) * kLine);
        const std::size_t found = start + bytescan::runBefore(text.substr(start, end - start), endsPlainText);
        if (found < end)
            return found;
    }
}

} // namespace nv::plist
