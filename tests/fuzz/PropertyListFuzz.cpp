// Property-list bytes, XML or binary, as any file of the device may hold them. What
// parses must survive being written as XML and read back: the second writing equals
// the first (the first may replace characters XML cannot carry). XML read as a file
// arrives, in pieces of 1 to 61 bytes (the input's first byte says how many), must read
// exactly as the whole text does.

#include "platform/foundation/PropertyListSerialization.h"
#include "platform/foundation/PropertyListXmlReader.h"
#include "tests/fuzz/FuzzTarget.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string_view>

namespace {

std::string outcome(const nv::Result<nv::plist::Value>& parsed)
{
    return parsed ? nv::plist::toXml(*parsed) : "error: " + parsed.error().message;
}

void expectTheSameInPieces(std::span<const std::uint8_t> bytes, const nv::Result<nv::plist::Value>& whole)
{
    if (bytes.empty() || nv::plist::isBinary(bytes))
        return;
    const std::string_view xml(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const size_t piece = bytes[0] % 61 + 1;
    size_t at = std::min(piece, xml.size());
    const nv::plist::TextSource rest = [&](char* into, size_t room) -> nv::Result<size_t> {
        const size_t given = std::min({piece, room, xml.size() - at});
        std::memcpy(into, xml.data() + at, given);
        at += given;
        return given;
    };
    if (outcome(nv::plist::readXml(xml.substr(0, at), rest)) != outcome(whole))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span bytes(data, size);
    auto value = nv::plist::parse(bytes);
    expectTheSameInPieces(bytes, value);
    if (!value)
        return 0;
    const std::string first = nv::plist::toXml(*value);
    auto again = nv::plist::parse(std::span(reinterpret_cast<const std::uint8_t*>(first.data()), first.size()));
    if (!again || nv::plist::toXml(*again) != first)
        std::abort();
    return 0;
}
