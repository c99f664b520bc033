// Property-list bytes, XML or binary, as any file of the device may hold them. What
// parses must survive being written as XML and read back: the second writing equals
// the first (the first may replace characters XML cannot carry).

#include "platform/foundation/PropertyListSerialization.h"
#include "tests/fuzz/FuzzTarget.h"

#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto value = nv::plist::parse(std::span(data, size));
    if (!value)
        return 0;
    const std::string first = nv::plist::toXml(*value);
    auto again = nv::plist::parse(std::span(reinterpret_cast<const std::uint8_t*>(first.data()), first.size()));
    if (!again || nv::plist::toXml(*again) != first)
        std::abort();
    return 0;
}
